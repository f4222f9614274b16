#pragma once
// Scaling. The program declares itself aware of each monitor's scaling, so the on-screen
// display is drawn crisp wherever it appears; the options and About windows are laid out for
// the system's scaling and left to the system to enlarge on monitors whose scaling differs.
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

// The monitor's scaling in dots per inch (the system's where the system cannot tell).
int MonitorDpi(HMONITOR monitor);

// The size of the tray's pictures at the scaling the shell now shows them in.
int TrayPictureSize();

}  // namespace sonaro
