/* The fair yardstick for Sonaro's benchmark: a tray program that does, at start-up, the work
 * any volume utility of its kind must do, and nothing more:
 *   - opens the sound device through the interfaces Sonaro uses: a COM apartment, the Core
 *     Audio device enumerator, the default output endpoint's IAudioEndpointVolume and a read
 *     of its level; the winmm mixer 0 (its speakers line, the volume control, a read), kept
 *     open with change notifications to the window;
 *   - builds a hidden window with a comparable set of common controls, version 6 (the
 *     manifest in same_work_tray.rc): a tab control, hot key fields, labels, radio buttons,
 *     group boxes, check boxes, a combo box and push buttons, in one font;
 *   - adds a tray icon loaded from its own resources.
 * Built by scripts/bench.sh with the compiler and size flags of the program it is set beside. */
#define COBJMACROS
#include <initguid.h>
#include <windows.h>
#include <commctrl.h>
#include <endpointvolume.h>
#include <mmdeviceapi.h>
#include <mmsystem.h>
#include <shellapi.h>

#define WM_TRAYICON (WM_APP + 1)
#define TRAY_ICON_RESOURCE 1

static HICON TrayPicture;
static HMIXER Mixer;
static IAudioEndpointVolume* EndpointVolume;

static void TrayIcon(HWND window, DWORD operation) {
    NOTIFYICONDATAW record;
    ZeroMemory(&record, sizeof record);
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = 1;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = WM_TRAYICON;
    record.hIcon = TrayPicture;
    lstrcpynW(record.szTip, L"Same-work tray", 64);
    Shell_NotifyIconW(operation, &record);
}

static void OpenEndpointVolume(void) {
    IMMDeviceEnumerator* enumerator = NULL;
    IMMDevice* device = NULL;
    float level = 0;
    if (FAILED(CoCreateInstance(&CLSID_MMDeviceEnumerator, NULL, CLSCTX_ALL, &IID_IMMDeviceEnumerator,
                                (void**)&enumerator)))
        return;
    if (SUCCEEDED(IMMDeviceEnumerator_GetDefaultAudioEndpoint(enumerator, eRender, eConsole, &device))) {
        if (SUCCEEDED(IMMDevice_Activate(device, &IID_IAudioEndpointVolume, CLSCTX_ALL, NULL,
                                         (void**)&EndpointVolume)))
            IAudioEndpointVolume_GetMasterVolumeLevelScalar(EndpointVolume, &level);
        IMMDevice_Release(device);
    }
    IMMDeviceEnumerator_Release(enumerator);
}

static void OpenMixer(HWND window) {
    MIXERLINEW line;
    MIXERCONTROLW control;
    MIXERLINECONTROLSW controls;
    MIXERCONTROLDETAILS details;
    DWORD value = 0;
    if (mixerOpen(&Mixer, 0, (DWORD_PTR)window, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) return;
    ZeroMemory(&line, sizeof line);
    line.cbStruct = sizeof line;
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    if (mixerGetLineInfoW((HMIXEROBJ)Mixer, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE)) return;
    ZeroMemory(&controls, sizeof controls);
    controls.cbStruct = sizeof controls;
    controls.dwLineID = line.dwLineID;
    controls.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    controls.cControls = 1;
    controls.cbmxctrl = sizeof control;
    controls.pamxctrl = &control;
    if (mixerGetLineControlsW((HMIXEROBJ)Mixer, &controls, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE))
        return;
    ZeroMemory(&details, sizeof details);
    details.cbStruct = sizeof details;
    details.dwControlID = control.dwControlID;
    details.cChannels = 1;
    details.cbDetails = sizeof value;
    details.paDetails = &value;
    mixerGetControlDetailsW((HMIXEROBJ)Mixer, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
}

static HWND Child(HWND parent, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int w, int h,
                  HFONT font) {
    HWND child = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent, NULL,
                                 GetModuleHandleW(NULL), NULL);
    SendMessageW(child, WM_SETFONT, (WPARAM)font, FALSE);
    return child;
}

/* About as many controls of the same kinds as Sonaro's options window has. */
static void CreateControls(HWND window, HFONT font) {
    HWND tabs = Child(window, WC_TABCONTROLW, L"", WS_CLIPSIBLINGS, 8, 8, 296, 212, font);
    const wchar_t* titles[] = {L"Hot keys", L"Tray icon", L"Other"};
    HWND combo;
    for (int i = 0; i < 3; ++i) {
        TCITEMW item;
        ZeroMemory(&item, sizeof item);
        item.mask = TCIF_TEXT;
        item.pszText = (wchar_t*)titles[i];
        SendMessageW(tabs, TCM_INSERTITEMW, (WPARAM)i, (LPARAM)&item);
    }
    for (int row = 0; row < 7; ++row) {
        Child(window, L"STATIC", L"Volume up", SS_RIGHT, 16, 40 + 24 * row, 130, 13, font);
        SendMessageW(Child(window, HOTKEY_CLASSW, L"", WS_TABSTOP, 155, 38 + 24 * row, 121, 19, font), HKM_SETRULES,
                     0, 0);
    }
    Child(window, L"BUTTON", L"Click action", BS_GROUPBOX, 16, 40, 267, 85, font);
    Child(window, L"BUTTON", L"Click", BS_GROUPBOX, 16, 130, 267, 52, font);
    for (int i = 0; i < 6; ++i)
        Child(window, L"BUTTON", L"Options window", BS_AUTORADIOBUTTON, 24, 56 + 17 * i, 185, 17, font);
    for (int i = 0; i < 4; ++i)
        Child(window, L"BUTTON", L"Show the volume in the tip", BS_AUTOCHECKBOX | BS_MULTILINE, 16, 150 + 20 * i,
              265, 25, font);
    combo = Child(window, L"COMBOBOX", L"", CBS_DROPDOWN | CBS_AUTOHSCROLL | WS_VSCROLL, 162, 12, 113, 120, font);
    SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)L"Russian");
    SendMessageW(combo, CB_ADDSTRING, 0, (LPARAM)L"English");
    Child(window, L"BUTTON", L"Apply", BS_PUSHBUTTON | WS_TABSTOP, 144, 224, 75, 25, font);
    Child(window, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 229, 224, 75, 25, font);
}

static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_DESTROY:
        TrayIcon(window, NIM_DELETE);
        if (Mixer) mixerClose(Mixer);
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, PWSTR commandLine, int show) {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_TAB_CLASSES | ICC_HOTKEY_CLASS | ICC_STANDARD_CLASSES};
    WNDCLASSW windowClass;
    LOGFONTW face;
    HFONT font;
    HWND window;
    MSG message;
    HRESULT com;
    (void)previous;
    (void)commandLine;
    (void)show;

    com = CoInitializeEx(NULL, COINIT_APARTMENTTHREADED);
    InitCommonControlsEx(&classes);
    ZeroMemory(&windowClass, sizeof windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(NULL, (LPCWSTR)IDC_ARROW);
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"SameWorkTray";
    if (!RegisterClassW(&windowClass)) return 1;
    window = CreateWindowExW(WS_EX_CONTROLPARENT, L"SameWorkTray", L"Same-work tray",
                             WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN, CW_USEDEFAULT, 0, 320, 290, NULL, NULL,
                             instance, NULL);
    if (!window) return 1;
    ZeroMemory(&face, sizeof face);
    face.lfHeight = -11;
    face.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(face.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
    font = CreateFontIndirectW(&face);
    CreateControls(window, font);

    OpenEndpointVolume();
    OpenMixer(window);
    TrayPicture = (HICON)LoadImageW(instance, MAKEINTRESOURCEW(TRAY_ICON_RESOURCE), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR);
    TrayIcon(window, NIM_ADD);

    while (GetMessageW(&message, NULL, 0, 0) > 0) {
        if (IsDialogMessageW(window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (EndpointVolume) IAudioEndpointVolume_Release(EndpointVolume);
    DeleteObject(font);
    if (SUCCEEDED(com)) CoUninitialize();
    return 0;
}
