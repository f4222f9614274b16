#pragma once
// Scoped owners for drawing: a window's device context, an object selected into one, and the
// GDI objects the program makes, so that an early return can neither leak one nor leave a
// bitmap or font selected.
#include <windows.h>

#include <utility>

#include "sys/handles.h"

namespace sonaro {

// The device context of a window (the screen's for nullptr), released when it goes.
class WindowDC {
public:
    explicit WindowDC(HWND window = nullptr) : window_(window), dc_(GetDC(window)) {}
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;
    ~WindowDC() {
        if (dc_) ReleaseDC(window_, dc_);
    }
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// An object selected into a device context; the one it replaced comes back when it goes.
class Selection {
public:
    Selection() = default;
    Selection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(dc && object ? SelectObject(dc, object) : nullptr) {}
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    Selection(Selection&& other) noexcept
        : dc_(std::exchange(other.dc_, nullptr)), previous_(std::exchange(other.previous_, nullptr)) {}
    Selection& operator=(Selection&& other) noexcept {
        if (this != &other) {
            Restore();
            dc_ = std::exchange(other.dc_, nullptr);
            previous_ = std::exchange(other.previous_, nullptr);
        }
        return *this;
    }
    ~Selection() { Restore(); }

private:
    void Restore() {
        if (dc_ && previous_) SelectObject(dc_, previous_);
        dc_ = nullptr;
        previous_ = nullptr;
    }
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};

struct MemoryDCTraits {
    using Handle = HDC;
    static Handle Null() { return nullptr; }
    static void Close(Handle h) { ::DeleteDC(h); }
};

using UniqueMemoryDC = UniqueResource<MemoryDCTraits>;
using UniqueBitmap = UniqueResource<GdiObjectTraits<HBITMAP>>;

// The screen's dots per inch as the program's thread sees it now; 96 when it cannot be read.
inline int ScreenDpiNow() {
    const WindowDC screen;
    const int dpi = screen ? GetDeviceCaps(screen.get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

}  // namespace sonaro
