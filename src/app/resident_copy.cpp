#include "app/resident_copy.h"

#include <exdisp.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include <string>

#include "app/paths.h"
#include "sys/com_ptr.h"
#include "sys/seams.h"

namespace sonaro {

namespace seams {

// The desktop's own shell view runs the file, as if the user had started it from the desktop:
// the new process is the shell's child, outside this process's job and with the desktop
// user's ordinary rights. This is the way Windows' shell documents its automation objects for.
HRESULT WINAPI ExecuteFromDesktopOfSystem(LPCWSTR file, LPCWSTR folder) {
    const auto allocString = SystemFunction<BSTR(WINAPI*)(const OLECHAR*)>(OleAut32Function("SysAllocString"));
    const auto freeString = SystemFunction<void(WINAPI*)(BSTR)>(OleAut32Function("SysFreeString"));
    if (!allocString || !freeString) return E_NOTIMPL;
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    HRESULT hr = S_OK;
    {
        ComPtr<IShellWindows> windows;
        ComPtr<IDispatch> desktop;
        ComPtr<IServiceProvider> services;
        ComPtr<IShellBrowser> browser;
        ComPtr<IShellView> view;
        ComPtr<IDispatch> background;
        ComPtr<IShellFolderViewDual> folderView;
        ComPtr<IDispatch> application;
        ComPtr<IShellDispatch2> shell;
        VARIANT none{};  // VT_EMPTY
        long desktopWindow = 0;
        hr = CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.put_void());
        if (SUCCEEDED(hr)) {
            hr = windows->FindWindowSW(&none, &none, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, desktop.put());
            if (hr == S_FALSE || !desktop) hr = E_FAIL;  // no desktop shell runs
        }
        if (SUCCEEDED(hr)) hr = desktop->QueryInterface(IID_IServiceProvider, services.put_void());
        if (SUCCEEDED(hr)) hr = services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.put_void());
        if (SUCCEEDED(hr)) hr = browser->QueryActiveShellView(view.put());
        if (SUCCEEDED(hr)) hr = view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.put_void());
        if (SUCCEEDED(hr)) hr = background->QueryInterface(IID_IShellFolderViewDual, folderView.put_void());
        if (SUCCEEDED(hr)) hr = folderView->get_Application(application.put());
        if (SUCCEEDED(hr)) hr = application->QueryInterface(IID_IShellDispatch2, shell.put_void());
        if (SUCCEEDED(hr)) {
            const BSTR fileText = allocString(file);
            VARIANT where{};
            where.vt = VT_BSTR;
            where.bstrVal = allocString(folder);
            hr = fileText && where.bstrVal ? shell->ShellExecute(fileText, none, where, none, none) : E_OUTOFMEMORY;
            freeString(where.bstrVal);
            freeString(fileText);
        }
    }
    if (SUCCEEDED(com)) CoUninitialize();
    return hr;
}

}  // namespace seams

namespace {

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool CreateResidentProcess(const std::wstring& exe, const std::wstring& folder, DWORD flags, UniqueHandle& process) {
    std::wstring commandLine = L"\"" + exe + L"\"";
    // No standard handles either: a caller reading the command's output through a pipe would
    // otherwise wait for the resident copy to end before it saw the end of the output.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    PROCESS_INFORMATION created{};
    if (!seams::Processes.CreateProcess(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, flags, nullptr,
                                        folder.empty() ? nullptr : folder.c_str(), &startup, &created)) {
        return false;
    }
    CloseHandle(created.hThread);
    process.reset(created.hProcess);
    return true;
}

}  // namespace

bool StartResidentCopy(UniqueHandle& process) {
    const std::wstring exe = ExecutablePath();
    const std::wstring folder = FolderOf(exe);
    BOOL inJob = FALSE;
    if (seams::Processes.IsProcessInJob(GetCurrentProcess(), nullptr, &inJob) && inJob) {
        // A job that lets its processes leave (JOB_OBJECT_LIMIT_BREAKAWAY_OK) refuses nothing here.
        if (CreateResidentProcess(exe, folder, CREATE_BREAKAWAY_FROM_JOB, process)) return true;
        if (SUCCEEDED(seams::Processes.ExecuteFromDesktop(exe.c_str(), folder.c_str()))) return true;
        // Inside the job is better than not at all: the command is still carried out, and only a
        // caller that waits for the whole job waits on.
    }
    return CreateResidentProcess(exe, folder, 0, process);
}

}  // namespace sonaro
