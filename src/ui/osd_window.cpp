/*
 * Draws the display's panel into a 32-bit top-down DIB section held in a memory device context,
 * then hands it to a layered, topmost, click-through popup with UpdateLayeredWindow. Show picks
 * the working monitor and lays the panel out at that monitor's DPI. It reuses or rebuilds the
 * canvas, fonts and pictures, paints background, picture, message or bar and figure, and name,
 * then turns the pixels into premultiplied alpha with rounded corners. A timer then drives Tick,
 * which presents the same bitmap at a new opacity until the rules return no further delay, and
 * Hide then hides the window and frees the canvas. The window procedure finds the object through
 * the pointer stored in the window's user data at WM_NCCREATE.
 */
#include "ui/osd_window.h"

#include <cmath>

#include "../res/resource.h"
#include "app/application.h"
#include "sound/volume_math.h"
#include "sys/decimal_text.h"
#include "sys/handles.h"
#include "sys/seams.h"
#include "ui/dpi.h"
#include "ui/language_files.h"

namespace sonaro {

namespace {

constexpr wchar_t kOsdClass[] = L"SonaroOsd";
// One timer id: SetTimer with the same id replaces the pending timer, so each Show or Tick leaves
// a single countdown.
constexpr UINT_PTR kFadeTimer = 1;
// Layered for per-pixel alpha, topmost, kept off the taskbar as a tool window, never activated,
// and transparent to the mouse so clicks reach the windows beneath.
constexpr DWORD kOsdExStyle = WS_EX_LAYERED | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;

// The muted variants dim the bar's fill and the figure when the band is Muted.
constexpr COLORREF kPanel = RGB(32, 32, 34);
constexpr COLORREF kTrack = RGB(78, 78, 82);
constexpr COLORREF kFill = RGB(86, 166, 246), kFillMuted = RGB(120, 120, 124);
constexpr COLORREF kText = RGB(244, 244, 244), kTextMuted = RGB(140, 140, 144);
constexpr COLORREF kNameText = RGB(210, 210, 214);

// The monitor the user works on: the foreground window's, else the cursor's.
HMONITOR WorkingMonitor() {
    // The foreground window wins; the cursor decides only when there is none.
    // MONITOR_DEFAULTTONEAREST makes both calls return a monitor even for a window or point off
    // every screen.
    if (const HWND foreground = GetForegroundWindow()) return MonitorFromWindow(foreground, MONITOR_DEFAULTTONEAREST);
    POINT cursor{};
    GetCursorPos(&cursor);
    return MonitorFromPoint(cursor, MONITOR_DEFAULTTONEAREST);
}

// The interface font of the system at a monitor's scaling, enlarged by percent.
HFONT InterfaceFont(int dpi, int percent, LONG weight) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    LOGFONTW font{};
    // If the system metrics cannot be read, a 12-pixel Segoe UI is used; the negative height asks
    // for character height rather than cell height.
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        font = metrics.lfMessageFont;
    } else {
        font.lfHeight = -12;
        lstrcpyW(font.lfFaceName, L"Segoe UI");
    }
    // The metrics are for the system's scaling.
    font.lfHeight = MulDiv(MulDiv(font.lfHeight, dpi, ScreenDpiNow()), percent, 100);
    font.lfWeight = weight;
    font.lfQuality = ANTIALIASED_QUALITY;
    return CreateFontIndirectW(&font);
}

// Fills only the first width pixels of the part: ExtTextOutW with ETO_OPAQUE and no text paints a
// rectangle, so the bar's fill can be narrower than its track.
void FillPart(HDC dc, const PanelRect& part, int width, COLORREF colour) {
    RECT r{part.left, part.top, part.left + width, part.top + part.height};
    SetBkColor(dc, colour);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &r, nullptr, 0, nullptr);
}

void Text(HDC dc, HFONT font, COLORREF colour, const PanelRect& part, const std::wstring& text, UINT format) {
    const Selection selected(dc, font);
    SetTextColor(dc, colour);
    RECT r{part.left, part.top, part.left + part.width, part.top + part.height};
    // DT_NOPREFIX keeps an ampersand in a device name from turning into an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// A text that may take more than one line, broken between words and centred in its part as a
// whole; what does not fit is cut at the part's bottom.
void WrappedText(HDC dc, HFONT font, COLORREF colour, const PanelRect& part, const std::wstring& text, UINT side) {
    const Selection selected(dc, font);
    SetTextColor(dc, colour);
    const UINT kFormat = side | DT_WORDBREAK | DT_EDITCONTROL | DT_NOPREFIX;
    // The first pass only measures: with DT_CALCRECT, DrawTextW sets measured.bottom to the
    // wrapped text's height at the part's width and draws nothing.
    RECT measured{0, 0, part.width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured, kFormat | DT_CALCRECT);
    // Example: a part 40 high and text 30 high start 5 pixels down; text taller than the part
    // starts at its top, and the second pass clips at the bottom with an ellipsis.
    const int top = part.top + (measured.bottom < part.height ? (part.height - measured.bottom) / 2 : 0);
    RECT r{part.left, top, part.left + part.width, part.top + part.height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, kFormat | DT_END_ELLIPSIS);
}

// Alpha of the rounded panel: full inside, a smooth edge on the corners, nothing outside.
// The pixels become premultiplied, as the layered window wants them.
void CutCorners(uint32_t* pixels, int width, int height, int radius) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // cx and cy clamp the pixel into the rectangle inset by radius; a pixel in the border
            // band gets a centre on that inset edge. Example with radius 8: pixel (0,0) has centre
            // (8,8), distance 10.6, d = 8 - 10.6 + 0.5 below zero, so coverage 0; pixel (2,2) has
            // distance 7.78, d = 0.72, coverage 184.
            const int cx = x < radius ? radius : x >= width - radius ? width - radius : x;
            const int cy = y < radius ? radius : y >= height - radius ? height - radius : y;
            uint32_t coverage = 255;
            if (cx != x || cy != y) {
                // How far the pixel's centre lies inside the corner's circle.
                const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
                double d = radius - std::sqrt(dx * dx + dy * dy) + 0.5;
                // Clamping to 0..1 gives a one-pixel ramp of coverage across the circle's edge.
                d = d < 0 ? 0 : d > 1 ? 1 : d;
                coverage = static_cast<uint32_t>(d * 255 + 0.5);
            }
            uint32_t& p = pixels[y * width + x];
            // Each colour channel is scaled by coverage, making the pixel premultiplied; the
            // incoming alpha byte is ignored and replaced for every pixel, inner ones getting 255.
            const uint32_t r = ((p >> 16) & 0xFF) * coverage / 255, g = ((p >> 8) & 0xFF) * coverage / 255,
                           b = (p & 0xFF) * coverage / 255;
            p = coverage << 24 | r << 16 | g << 8 | b;
        }
    }
}

}  // namespace

// High, and any value outside the listed bands, falls through to the sound-on picture.
int LevelPictureId(LevelBand band) {
    switch (band) {
    case LevelBand::Muted: return IDI_SOUND_OFF;
    case LevelBand::Zero: return IDI_LEVEL_ZERO;
    case LevelBand::Low: return IDI_LEVEL_LOW;
    case LevelBand::Middle: return IDI_LEVEL_MIDDLE;
    case LevelBand::High: break;
    }
    return IDI_SOUND_ON;
}

bool OsdWindow::MakeWindow() {
    // An existing window is reused for every later Show.
    if (handle_) return true;
    // A function-local static registers the class once per process; if that fails, every later
    // call returns false without trying again.
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = Proc;
        wc.hInstance = Application.Instance();
        wc.lpszClassName = kOsdClass;
        return RegisterClassExW(&wc) != 0;
    }();
    if (!registered) return false;
    // Created at zero size: Present sets position and size through UpdateLayeredWindow. this goes
    // as the creation parameter that Proc stores at WM_NCCREATE.
    handle_ = CreateWindowExW(kOsdExStyle, kOsdClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                              Application.Instance(), this);
    return handle_ != nullptr;
}

void OsdWindow::Show(const OsdContent& content) {
    QUERY_USER_NOTIFICATION_STATE state{};
    // If the notification state cannot be read, the display is shown anyway; only a successful
    // query can stop it.
    if (SUCCEEDED(seams::UserState.Query(&state)) && !OsdAllowedInState(static_cast<int>(state))) return;
    // Made, placed and drawn at the monitor's own scaling.
    PerMonitorScaling perMonitor;
    if (!MakeWindow()) return;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    const HMONITOR working = WorkingMonitor();
    if (!GetMonitorInfoW(working, &monitor)) return;
    const int dpi = MonitorDpi(working);
    const RECT& work = monitor.rcWork;
    // The last argument makes room for the name line only when there is a device name.
    const OsdLayout layout = LayoutOsd(work.left, work.top, work.right, work.bottom, dpi, !content.deviceName.empty());

    // Without a canvas nothing is drawn and the method returns.
    if (!PrepareCanvas(layout.panel.width, layout.panel.height)) return;
    // Fonts follow the DPI; the band pictures follow the picture's pixel size from the layout.
    PrepareScaling(dpi, layout.picture.width);
    const HDC dc = memory_.get();
    const bool muted = content.band == LevelBand::Muted;

    FillPart(dc, {0, 0, layout.panel.width, layout.panel.height}, layout.panel.width, kPanel);
    // The message picture is loaded again only when its identifier changes or it was dropped,
    // which PrepareScaling does on a new size; pictureId 0 stores none.
    if (content.pictureId != messagePictureId_ || !messagePicture_) {
        messagePicture_.reset(content.pictureId ? static_cast<HICON>(LoadImageW(
                                                      Application.Instance(), MAKEINTRESOURCEW(content.pictureId),
                                                      IMAGE_ICON, pictureSize_, pictureSize_, 0))
                                                : nullptr);
        messagePictureId_ = content.pictureId;
    }
    // A nonzero pictureId takes over from the band's picture; the band indexes pictures_, so its
    // value must stay below kLevelBandCount.
    const HICON picture =
        content.pictureId ? messagePicture_.get() : pictures_[static_cast<int>(content.band)].get();
    if (picture) {
        DrawIconEx(dc, layout.picture.left, layout.picture.top, picture, layout.picture.width, layout.picture.height, 0,
                   nullptr, DI_NORMAL);
    }
    // Text is drawn over the filled panel without painting its own background.
    SetBkMode(dc, TRANSPARENT);
    // A language written right to left reads its texts from the right edge of their rows.
    const UINT side = RightToLeftChosen() ? DT_RIGHT | DT_RTLREADING : DT_LEFT;
    if (!content.message.empty()) {
        // The message takes the row beside the picture, where the bar and the figure stand.
        const PanelRect row{layout.bar.left, layout.picture.top,
                            layout.figure.left + layout.figure.width - layout.bar.left, layout.picture.height};
        // In the name's font: the figure's would cut "Микрофон выключен" in the row.
        // A longer message takes two lines there.
        WrappedText(dc, nameFont_.get(), kText, row, content.message, side);
    } else if (content.levelShown) {
        FillPart(dc, layout.bar, layout.bar.width, kTrack);
        // The track is drawn at full width first, then the fill over it at BarFill's width for
        // volume out of maxVolume; muted keeps the fill's length and greys it.
        FillPart(dc, layout.bar, BarFill(layout.bar.width, content.volume, content.maxVolume),
                 muted ? kFillMuted : kFill);
        Text(dc, figureFont_.get(), muted ? kTextMuted : kText, layout.figure,
             DecimalText(VolumePercent(content.volume, content.maxVolume)) + L"%", DT_RIGHT);
    }
    if (!content.deviceName.empty()) {
        Text(dc, nameFont_.get(), kNameText, layout.name, content.deviceName, side | DT_END_ELLIPSIS);
    }
    // Flushes pending GDI drawing into the DIB's bits before CutCorners reads them directly.
    GdiFlush();
    CutCorners(static_cast<uint32_t*>(bits_), layout.panel.width, layout.panel.height, layout.corner);

    // Present reads place_ and size_, so they are set before it.
    place_ = {layout.panel.left, layout.panel.top};
    content_ = content;
    // Tick measures elapsed time from here, so each new Show restarts the hold.
    shownAt_ = GetTickCount();
    Present(OsdOpacityAfter(0));
    // The window is shown through SetWindowPos only the first time; later calls only update the
    // layered bitmap.
    if (!shown_) {
        SetWindowPos(handle_, HWND_TOPMOST, place_.x, place_.y, size_.cx, size_.cy,
                     SWP_NOACTIVATE | SWP_SHOWWINDOW);
        shown_ = true;
    }
    // Re-arming replaces any pending tick, so commands in quick succession keep pushing the fade
    // back.
    SetTimer(handle_, kFadeTimer, OsdNextTickAfter(0), nullptr);
}

bool OsdWindow::PrepareCanvas(int width, int height) {
    // The canvas is kept while the panel's size stays the same; otherwise the old bitmap and
    // context are freed before new ones are made.
    if (memory_ && size_.cx == width && size_.cy == height) return true;
    ReleasePicture();
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // bits_ gives direct access to the DIB section's pixels for CutCorners.
    memory_.reset(CreateCompatibleDC(WindowDC().get()));
    bitmap_.reset(CreateDIBSection(memory_.get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    // Any failure frees whatever was made and leaves size_ zero, so the next call tries again.
    if (!memory_ || !bitmap_ || !bits_) {
        ReleasePicture();
        return false;
    }
    selectedBitmap_ = Selection(memory_.get(), bitmap_.get());
    size_ = {width, height};
    return true;
}

void OsdWindow::PrepareScaling(int dpi, int pictureSize) {
    // Fonts are rebuilt only on a DPI change: 130 percent semibold for the figure, 100 percent
    // normal for the name and messages.
    if (dpi != drawnDpi_) {
        figureFont_.reset(InterfaceFont(dpi, 130, FW_SEMIBOLD));
        nameFont_.reset(InterfaceFont(dpi, 100, FW_NORMAL));
        drawnDpi_ = dpi;
    }
    // Every band picture is loaded again at the new size, and the message picture is dropped so
    // Show loads it at that size too.
    if (pictureSize != pictureSize_) {
        for (int band = 0; band < kLevelBandCount; ++band) {
            pictures_[band].reset(static_cast<HICON>(
                LoadImageW(Application.Instance(), MAKEINTRESOURCEW(LevelPictureId(static_cast<LevelBand>(band))),
                           IMAGE_ICON, pictureSize, pictureSize, 0)));
        }
        pictureSize_ = pictureSize;
        messagePicture_.reset();
    }
}

void OsdWindow::Present(uint8_t opacity) {
    // opacity_ lets Tick skip a present when the fade value has not changed.
    opacity_ = opacity;
    POINT origin{0, 0};
    // The constant opacity multiplies the per-pixel alpha, which is why the pixels are
    // premultiplied; each step of the fade presents the same bitmap again.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA};
    UpdateLayeredWindow(handle_, nullptr, &place_, &size_, memory_.get(), &origin, 0, &blend, ULW_ALPHA);
}

void OsdWindow::Tick() {
    // The unsigned subtraction gives the right elapsed time across the wrap of GetTickCount's
    // 32-bit count.
    const DWORD elapsed = GetTickCount() - shownAt_;
    const uint32_t next = OsdNextTickAfter(elapsed);
    // A next delay of zero from the rules ends the fade.
    if (next == 0) {
        Hide();
        return;
    }
    const uint8_t opacity = OsdOpacityAfter(elapsed);
    if (opacity != opacity_) Present(opacity);
    SetTimer(handle_, kFadeTimer, next, nullptr);
}

void OsdWindow::Hide() {
    // Before MakeWindow there is nothing to hide.
    if (!handle_) return;
    KillTimer(handle_, kFadeTimer);
    if (shown_) ShowWindow(handle_, SW_HIDE);
    shown_ = false;
    // The canvas is freed; the next Show makes it again.
    ReleasePicture();
}

void OsdWindow::ReleasePicture() {
    // The bitmap leaves the device context before either goes.
    selectedBitmap_ = Selection();
    bitmap_.reset();
    memory_.reset();
    bits_ = nullptr;
    size_ = {};
}

void OsdWindow::Destroy() {
    // Hide stops the timer and frees the canvas first; DestroyWindow then sends WM_NCDESTROY,
    // where Proc clears handle_ and shown_ as well.
    Hide();
    if (handle_) DestroyWindow(handle_);
    handle_ = nullptr;
}

LRESULT CALLBACK OsdWindow::Proc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
    // WM_NCCREATE carries the creation parameter; the object pointer is stored in the user data so
    // later messages find it, and messages before it see a null self.
    if (msg == WM_NCCREATE) {
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    }
    auto* self = reinterpret_cast<OsdWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    switch (msg) {
    case WM_TIMER:
        if (self && wParam == kFadeTimer) self->Tick();
        return 0;
    // Clicks never activate the panel, and HTTRANSPARENT passes the mouse to whatever lies
    // beneath.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_NCDESTROY:
        // The window is gone: the object forgets its handle, so Hide and Destroy no longer touch
        // it.
        if (self) {
            self->handle_ = nullptr;
            self->shown_ = false;
        }
        break;
    default:
        break;
    }
    return DefWindowProcW(window, msg, wParam, lParam);
}

}  // namespace sonaro
