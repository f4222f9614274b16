#pragma once
// The About window TForm2: program name, version, author and two links.
#include <windows.h>

#include "sys/handles.h"
#include "ui/controls.h"

namespace sonaro {

class TForm2 {
public:
    HWND Handle = nullptr;

    TControl Button1, Panel1, Label1, Label2, Label3, Label9, Image1, Image2, Image3, Image4, Label4, Label5;

    bool Create(HINSTANCE instance);
    void FormShow();
    void Button1Click();
    bool WMSysCommand(WPARAM command);
    void Label3Click();
    void Label9Click();
    // Hides the window (the options window hides About this way).
    void Hide();

    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam);

private:
    UniqueIcon icon_, smallIcon_;
};

extern TForm2* Form2;

}  // namespace sonaro
