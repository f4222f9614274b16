#pragma once
// Scaling. The program declares itself aware of each monitor's scaling, so the on-screen
// display is drawn crisp wherever it appears; the options and About windows are laid out for
// the system's scaling and left to the system to enlarge on monitors whose scaling differs.
// Where a thread cannot choose (Windows 8.1 and 10 before 1607) the manifest leaves the whole
// program aware of the system's scaling only, so those windows never come out at a wrong size.
#include <windows.h>

namespace sonaro {

// For the rest of this thread's life, windows made by it are scaled by the system on monitors
// whose scaling differs from the system's (Windows 10 1607 on; elsewhere nothing changes).
void UseSystemScalingForWindows();

// Within its life the thread sees every monitor's own scaling and makes windows aware of it.
class PerMonitorScaling {
public:
    PerMonitorScaling();
    ~PerMonitorScaling();
    PerMonitorScaling(const PerMonitorScaling&) = delete;
    PerMonitorScaling& operator=(const PerMonitorScaling&) = delete;

private:
    void* previous_ = nullptr;  // the thread's earlier awareness context
};

// A point in physical pixels (as the shell gives the tray icon's point under version 4) in the
// window's own pixels (Windows 8.1 on; elsewhere both are the same).
POINT LogicalFromPhysical(HWND window, POINT point);

// The monitor's scaling in dots per inch (the system's where the system cannot tell).
int MonitorDpi(HMONITOR monitor);

// The size of the tray's pictures at the scaling the shell now shows them in.
int TrayPictureSize();

}  // namespace sonaro
