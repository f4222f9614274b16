// The hardened start: once the search for libraries is restricted to the system folder, a
// library dropped beside the program is not found by name, by the program or by the system's
// libraries on its behalf. Checked in a child copy of this test program, so that the
// restriction does not reach the other tests; the library beside it marks its own loading.
#include "test_support.h"  // windows.h first

#include <string>

#include "app/program_entry.h"
#include "e2e_support.h"

namespace sonaro::testing {
namespace {

constexpr wchar_t kChildVariable[] = L"SONARO_TEST_LIBRARY_SEARCH";
constexpr wchar_t kPlanted[] = L"planted_library.dll";  // built beside this test program

std::wstring Self() {
    wchar_t self[MAX_PATH];
    return std::wstring(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
}

std::wstring Beside(const wchar_t* name) {
    const std::wstring self = Self();
    return self.substr(0, self.find_last_of(L'\\') + 1) + name;
}

bool Marked() { return GetFileAttributesW(Beside(L"planted_library.dll.loaded").c_str()) != INVALID_FILE_ATTRIBUTES; }

// The child's side: started by the test below with the variable set, skipped otherwise.
TEST(LibrarySearchChild, ALibraryBesideTheProgramIsNotFoundByName) {
    if (GetEnvironmentVariableW(kChildVariable, nullptr, 0) == 0) GTEST_SKIP() << "runs as the child of LibrarySearch";
    ASSERT_FALSE(Marked());

    RestrictLibrarySearchToSystemFolder();
    EXPECT_EQ(LoadLibraryW(kPlanted), nullptr);
    EXPECT_EQ(GetLastError(), DWORD{ERROR_MOD_NOT_FOUND});
    EXPECT_FALSE(Marked()) << "the library beside the program was loaded";
    // System libraries are still found by name.
    EXPECT_NE(LoadLibraryW(L"wtsapi32.dll"), nullptr);

    // It is there to be found when the program's folder is asked for by name.
    LoadLibraryExW(kPlanted, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR);
    EXPECT_TRUE(Marked());
}

TEST(LibrarySearch, TheRestrictedSearchSkipsTheProgramsFolder) {
    const std::wstring mark = Beside(L"planted_library.dll.loaded");
    DeleteFileW(mark.c_str());
    ASSERT_NE(GetFileAttributesW(Beside(kPlanted).c_str()), INVALID_FILE_ATTRIBUTES) << "built beside the tests";
    SonaroProcess child(Self(),
                        {L"GTEST_FILTER=LibrarySearchChild.*", std::wstring(kChildVariable) + L"=1"});
    EXPECT_EQ(child.WaitExit(30000), 0u) << "the child's checks failed";
    DeleteFileW(mark.c_str());
}

// The program's own start: imports are resolved before its entry restricts the search, so the
// libraries that are not known ones on every Windows are not imported but loaded by full path
// when first needed. Copies of the marker library beside a copy of sonaro.exe, under their
// names and those of the libraries they pull in, must never run, through start-up, the tray,
// the mixer and the end.
TEST(LibrarySearch, LibrariesPlantedBesideTheProgramAreNeverLoaded) {
    const wchar_t* names[] = {L"winmm.dll", L"shell32.dll", L"shlwapi.dll", L"shcore.dll"};
    SonaroInstall install;
    const std::wstring folder = install.Exe().substr(0, install.Exe().find_last_of(L'\\') + 1);
    for (const wchar_t* name : names) {
        ASSERT_TRUE(CopyFileW(Beside(kPlanted).c_str(), (folder + name).c_str(), FALSE)) << Narrow(name);
    }
    install.WriteSettings("[HotKeys]\r\nHotKeyVolumeDown=49192\r\n[Options]\r\nShowHint=1\r\n");
    {
        TaskbarObserver taskbar;
        SonaroProcess sonaro(install.Exe());
        const HWND main = WaitForIcon(sonaro, taskbar, 15000).main;
        ASSERT_NE(main, nullptr) << "started, with its icon";
        const size_t mark = taskbar.Notifications.size();
        const ATOM down = GlobalFindAtomW(L"HotKeyVolumeDown");
        ASSERT_NE(down, 0);
        PostMessageW(main, WM_HOTKEY, down, 0);  // the mixer (Wine's starts at the top)
        EXPECT_TRUE(taskbar.WaitFor(main, NIM_MODIFY, 15000, mark));
        PostMessageW(main, WM_COMMAND, 203, 0);  // the menu's Mute: the mixer's mute switch
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(sonaro.WaitExit(15000), 0u);
    }
    for (const wchar_t* name : names) {
        const std::wstring mark = folder + name + L".loaded";
        EXPECT_EQ(GetFileAttributesW(mark.c_str()), INVALID_FILE_ATTRIBUTES) << Narrow(name) << " was loaded";
        DeleteFileW(mark.c_str());
        DeleteFileW((folder + name).c_str());
    }
}

}  // namespace
}  // namespace sonaro::testing
