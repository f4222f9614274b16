// Stands in for the outside programs the tray starts (the tests copy it under their names):
// appends "<own file name>|<current directory>|<show command>" as one UTF-8 line to the file
// that SONARO_LAUNCH_LOG names, then ends.
#include <windows.h>

#include <string>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int show) {
    wchar_t log[MAX_PATH];
    const DWORD logLength = GetEnvironmentVariableW(L"SONARO_LAUNCH_LOG", log, MAX_PATH);
    if (logLength == 0 || logLength >= MAX_PATH) return 1;

    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, module, MAX_PATH);
    const std::wstring path(module);
    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);

    const std::wstring line =
        path.substr(path.find_last_of(L'\\') + 1) + L"|" + directory + L"|" + std::to_wstring(show) + L"\n";
    std::string bytes(static_cast<size_t>(line.size() * 4), '\0');
    const int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(),
                                      static_cast<int>(bytes.size()), nullptr, nullptr);
    const HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                    nullptr, OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 2;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(n), &written, nullptr);
    CloseHandle(file);
    return 0;
}
