#pragma once
// The application object: the hidden application window that owns the program's windows and
// carries its taskbar button and title, the message loop, the termination request, the modal
// message box and the standard error box.
#include <windows.h>

#include <string>
#include <string_view>

namespace sonaro {

class ProgramError;

class TApplication {
public:
    // Makes the application window (once) and clears an earlier termination request; false
    // (with the system's error code) when the window cannot be made.
    bool Initialize(HINSTANCE instance);
    HINSTANCE Instance() const { return instance_; }
    // The application window: hidden, owner of the forms, the program's taskbar button.
    HWND Handle() const { return handle_; }

    const std::wstring& Title() const { return title_; }
    void SetTitle(std::wstring_view title);

    // Whether the main window may be shown by the platform on its own (as on restore).
    bool ShowMainForm = true;
    HWND MainForm = nullptr;

    // Sees every key message of the program's windows before their dialog navigation does;
    // returns true for a message it has used up.
    bool (*KeyFilter)(const MSG& msg) = nullptr;

    void Run();
    void Terminate();
    bool Terminated() const { return terminated_; }

    // Modal to the window the user works in (see ModalOwner).
    int MessageBox(std::wstring_view text, UINT flags);
    // The standard error box: the message with a full stop added, the title as caption,
    // an error icon and OK.
    void ShowException(const ProgramError& error);
    // For catch blocks around message handlers: shows what was raised; the program runs on.
    void HandleException() noexcept;

    void Destroy();

private:
    // The window a message box is modal to: the program's window that is shown, else the
    // hidden application window.
    HWND ModalOwner() const;
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

    HINSTANCE instance_ = nullptr;
    HWND handle_ = nullptr;
    std::wstring title_;
    bool terminated_ = false;
};

extern TApplication Application;

// Runs a message handler so that an error it raises ends only that handler.
template <typename F>
LRESULT Guarded(F&& handler, LRESULT onError = 0) noexcept {
    try {
        return handler();
    } catch (...) {
        Application.HandleException();
        return onError;
    }
}

}  // namespace sonaro
