// A window the program cannot run without (the application window, or the main window Form1)
// that the system refuses to make: the program shows the standard error box with the system's
// reason and ends with a non-zero exit code, instead of sitting in its message loop unseen.
// The program's entry runs in a child copy of this test program, whose window seam refuses the
// window; this side finds the box as a user would see it.
#include "test_support.h"  // windows.h first

#include <string>

#include "app/program_entry.h"
#include "e2e_support.h"

namespace sonaro::testing {
namespace {

constexpr wchar_t kRefuseVariable[] = L"SONARO_TEST_REFUSE_WINDOW";  // "<class> <error code>"

std::wstring RefusedClass;
DWORD RefusedError = 0;

HWND WINAPI RefuseOneWindowClass(DWORD exStyle, LPCWSTR className, LPCWSTR name, DWORD style, int x, int y, int width,
                                 int height, HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    if (!IS_INTRESOURCE(className) && RefusedClass == className) {
        SetLastError(RefusedError);
        return nullptr;
    }
    return CreateWindowExW(exStyle, className, name, style, x, y, width, height, parent, menu, instance, param);
}

// The child's side: started by the test below with the variable set, skipped otherwise.
TEST(StartFailureChild, RunsTheProgramWithOneWindowRefused) {
    wchar_t value[64];
    const DWORD n = GetEnvironmentVariableW(kRefuseVariable, value, 64);
    if (n == 0 || n >= 64) GTEST_SKIP() << "runs as the child of StartFailure tests";
    const std::wstring setting(value, n);
    const size_t blank = setting.find(L' ');
    RefusedClass = setting.substr(0, blank);
    RefusedError = static_cast<DWORD>(std::stoul(setting.substr(blank + 1)));
    seams::Windows.CreateWindowEx = RefuseOneWindowClass;
    ExitProcess(static_cast<UINT>(RunProgram(GetModuleHandleW(nullptr))));
}

// The box's text: the system's wording of the error, with the full stop the box adds.
std::wstring ReasonOf(DWORD error) {
    wchar_t text[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 512,
                             nullptr);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ')) --n;
    std::wstring reason(text, n);
    if (!reason.empty() && reason.back() != L'.') reason += L'.';
    return reason;
}

TEST(StartFailure, AWindowThatCannotBeMadeEndsTheProgramWithTheSystemsReason) {
    const struct {
        const wchar_t* windowClass;
        DWORD error;
    } cases[] = {
        {L"TApplication", ERROR_NOT_ENOUGH_MEMORY},
        {L"TForm1", ERROR_NO_SYSTEM_RESOURCES},
    };
    wchar_t self[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    for (const auto& c : cases) {
        SCOPED_TRACE(Narrow(c.windowClass));
        ASSERT_FALSE(ReasonOf(c.error).empty());
        SonaroProcess child(self, {L"GTEST_FILTER=StartFailureChild.*",
                                   std::wstring(kRefuseVariable) + L"=" + c.windowClass + L" " +
                                       std::to_wstring(c.error)});
        const HWND box = child.WaitMessageBox(15000);
        ASSERT_NE(box, nullptr) << "the error box shows";
        EXPECT_EQ(MessageBoxText(box), ReasonOf(c.error));
        EXPECT_EQ(WindowText(box), L"Сонаро");
        EXPECT_EQ(child.VisibleWindows(), std::vector<HWND>{box}) << "nothing else of the program shows";
        EXPECT_TRUE(child.Running()) << "the box waits for the user";
        PressOk(box);
        EXPECT_EQ(child.WaitExit(15000), c.error);
    }
}

}  // namespace
}  // namespace sonaro::testing
