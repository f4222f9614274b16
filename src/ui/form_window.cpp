/*
 * Registers the forms' window class, after loading the common controls it needs and the container
 * class, and makes the forms' fonts.
 */
#include "ui/form_window.h"

#include <commctrl.h>

#include "ui/controls.h"

namespace sonaro {

bool RegisterFormClass(HINSTANCE instance, const wchar_t* className, WNDPROC procedure) {
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_TAB_CLASSES | ICC_HOTKEY_CLASS | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    RegisterContainerClass(instance);
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = className;
    // A class registered before still counts as success, so this can be called again.
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

UniqueFont MakeFont(const wchar_t* face, BYTE charset) {
    LOGFONTW lf{};
    // A negative height asks for the character height rather than the cell height.
    lf.lfHeight = -Scaled(11);
    lf.lfCharSet = charset;
    lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    return UniqueFont(CreateFontIndirectW(&lf));
}

}  // namespace sonaro
