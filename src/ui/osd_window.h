#pragma once
// The on-screen display: a small rounded panel near the bottom of the monitor the user works
// on, with the speaker's picture, the level as a bar and its figure in per cent, and the name
// of a newly chosen output device. It never takes the focus or the mouse, holds while commands
// keep coming and fades out after the last one; its timer exists only while it is shown.
#include <windows.h>

#include <cstdint>
#include <string>

#include "sys/gdi.h"
#include "sys/handles.h"
#include "ui/osd_rules.h"

namespace sonaro {

// The program's picture for a band of the level (resource identifier): the display and the tray
// icon show the same five.
int LevelPictureId(LevelBand band);

struct OsdContent {
    LevelBand band = LevelBand::High;  // Muted: the muted picture, the level dimmed
    uint32_t volume = 0, maxVolume = 0;
    std::wstring deviceName;  // empty: no name line
    // A message in place of the level's bar and figure, with a picture of its own (a resource
    // identifier) in place of the level's: the microphone's state.
    std::wstring message;
    int pictureId = 0;
    bool levelShown = true;   // false: the picture and the name line only (a program without sound)
};

class OsdWindow {
public:
    OsdWindow() = default;
    ~OsdWindow() { Destroy(); }
    OsdWindow(const OsdWindow&) = delete;
    OsdWindow& operator=(const OsdWindow&) = delete;

    // Shows the content, or shows it anew, and starts the hold time again. Nothing happens
    // while a full-screen Direct3D program or a presentation runs.
    void Show(const OsdContent& content);
    // Hides the panel at once and stops its timer.
    void Hide();
    void Destroy();

    HWND Handle() const { return handle_; }
    bool Shown() const { return shown_; }
    // What it showed last.
    const OsdContent& Content() const { return content_; }

private:
    static LRESULT CALLBACK Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam);
    bool MakeWindow();
    void Tick();
    void Present(uint8_t opacity);
    void ReleasePicture();

    HWND handle_ = nullptr;
    bool shown_ = false;
    OsdContent content_;
    DWORD shownAt_ = 0;
    uint8_t opacity_ = 0;
    // The drawn panel, kept while it is shown (the fade only changes its opacity).
    UniqueMemoryDC memory_;
    UniqueBitmap bitmap_;
    Selection selectedBitmap_;  // last: it goes first
    void* bits_ = nullptr;
    POINT place_{};
    SIZE size_{};
    // Fonts and pictures at the scaling last drawn, kept for the next command: a run of
    // commands redraws the panel without making them anew each time.
    bool PrepareCanvas(int width, int height);
    void PrepareScaling(int dpi, int pictureSize);
    int drawnDpi_ = 0;
    int pictureSize_ = 0;
    UniqueFont figureFont_, nameFont_;
    UniqueIcon pictures_[kLevelBandCount];
    UniqueIcon messagePicture_;  // the last message's picture, at pictureSize_
    int messagePictureId_ = 0;
};

}  // namespace sonaro
