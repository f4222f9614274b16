// The mouse wheel over the tray icon. The shell reports the mouse on the icon but never its
// wheel, so while the cursor stays on the icon the program reads the wheel as raw input from
// the mouse, and gives that up as soon as the cursor has left. There is no hook and no timer:
// every mouse report while listening says where the cursor is.
#include "sys/seams.h"
#include "ui/dpi.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

constexpr USHORT kGenericDesktopPage = 1;
constexpr USHORT kMouseUsage = 2;

bool RegisterMouseInput(HWND target, DWORD flags) {
    RAWINPUTDEVICE mouse{kGenericDesktopPage, kMouseUsage, flags, target};
    return seams::Wheel.RegisterRawInputDevices(&mouse, 1, sizeof mouse) != FALSE;
}

// The shell gives the icon's place in physical pixels, which a thread that follows the
// system's scaling would compare with a cursor in its own scaled pixels: the cursor is read
// in physical pixels too.
bool CursorOn(const RECT& place) {
    PerMonitorScaling physical;
    POINT cursor{};
    return seams::Wheel.GetCursorPos(&cursor) && PtInRect(&place, cursor);
}

HRESULT IconPlace(NOTIFYICONIDENTIFIER& icon, RECT& place) {
    PerMonitorScaling physical;
    return seams::Wheel.GetIconRect(&icon, &place);
}

}  // namespace

void TForm1::TrayMouseMove() {
    if (trayWheel_.active || !CheckBoxWheel.Checked()) return;
    NOTIFYICONIDENTIFIER icon{};
    icon.cbSize = sizeof icon;
    icon.hWnd = Handle;
    icon.uID = kTrayIconId;
    RECT place{};
    // Before Windows 7 the shell does not tell where the icon is: no wheel there.
    if (FAILED(IconPlace(icon, place)) || !CursorOn(place)) return;
    // Input sink: the reports come although the program's window is hidden and not in front.
    if (!RegisterMouseInput(Handle, RIDEV_INPUTSINK)) return;
    trayWheel_.active = true;
    trayWheel_.icon = place;
    trayWheel_.steps.Reset();
}

void TForm1::WMInput(LPARAM input) {
    if (!trayWheel_.active) return;
    if (!CheckBoxWheel.Checked() || !CursorOn(trayWheel_.icon)) {
        StopWheelListening();
        return;
    }
    RAWINPUT report{};
    UINT size = sizeof report;
    if (seams::Wheel.GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_INPUT, &report, &size,
                                     sizeof(RAWINPUTHEADER)) == static_cast<UINT>(-1)) {
        return;
    }
    if (report.header.dwType != RIM_TYPEMOUSE || !(report.data.mouse.usButtonFlags & RI_MOUSE_WHEEL)) return;
    // The delta is a signed 16-bit value in an unsigned field.
    const int32_t steps = trayWheel_.steps.Add(static_cast<SHORT>(report.data.mouse.usButtonData));
    for (int32_t i = 0; i < steps; ++i) VolumeUpCommand();
    for (int32_t i = 0; i > steps; --i) VolumeDownCommand();
}

void TForm1::StopWheelListening() {
    if (!trayWheel_.active) return;
    RegisterMouseInput(nullptr, RIDEV_REMOVE);
    trayWheel_.active = false;
    trayWheel_.steps.Reset();
}

}  // namespace sonaro
