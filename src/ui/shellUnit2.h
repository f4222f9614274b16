#pragma once
// The About window TForm2: program name, version, author and two links. Created hidden at
// start-up and kept for the whole run; closing it only hides it.
#include <windows.h>
#include <commctrl.h>

#include "sys/handles.h"
#include "ui/about_texts.h"
#include "ui/controls.h"

namespace sonaro {

class TForm2 {
public:
    HWND Handle = nullptr;

    TControl Button1, Panel1, Label1, Label2, Label3, Label9, Image1, Image2, Image3, Image4, Label4, Label5;
    // The tool tip window that shows the hints of the labels and pictures.
    HWND HintWindow = nullptr;

    bool Create(HINSTANCE instance);

    // Sets one caption or hint; labels take the size of their new text.
    void SetText(AboutTarget target, const wchar_t* text);

    void FormShow();
    void Button1Click();
    bool WMSysCommand(WPARAM command);
    void Label3Click();
    void Label9Click();
    // Hides the window (the options window hides About this way).
    void Hide();

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    void CreateControls();
    TTTOOLINFOW HintTool(const TControl& control) const;
    void AddHintTool(const TControl& control);
    void SetHint(TControl& control, const wchar_t* text);

    UniqueIcon icon_, smallIcon_;
    UniqueIcon pictures_[4];
    UniqueFont formFont_, labelFont_;
};

extern TForm2* Form2;

}  // namespace sonaro
