#pragma once
// Scaling. The program as a whole follows the system's scaling (the options and About windows
// are laid out for it, and the system enlarges them on other monitors); the on-screen display
// is made aware of each monitor's own scaling (Windows 10 1607 on), so it is drawn crisp
// wherever it appears.
#include <windows.h>

namespace sonaro {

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
