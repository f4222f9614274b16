#pragma once
// What the program's two top-level windows share: their window class, the procedure that
// hands every message to the form object (inside Guarded, so an error raised by a handler
// ends only that handler), and their fonts.
#include <windows.h>

#include "app/application.h"
#include "sys/handles.h"

namespace sonaro {

// Registers a form class once, with the common controls and the container class it uses.
bool RegisterFormClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure);

// A font of the given face at the forms' designed height of 11 pixels.
UniqueFont MakeFont(const wchar_t* face, BYTE charset);

// Window procedure of a form class: Form has a Handle member and LRESULT WndProc(UINT, WPARAM, LPARAM).
template <typename Form>
LRESULT CALLBACK FormWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        auto* created = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->Handle = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!form) return DefWindowProcW(hwnd, msg, wParam, lParam);
    const LRESULT result = Guarded([&] { return form->WndProc(msg, wParam, lParam); });
    if (msg == WM_NCDESTROY) {
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        form->Handle = nullptr;
    }
    return result;
}

}  // namespace sonaro
