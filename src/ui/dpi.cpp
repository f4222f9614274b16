/*
 * Switches the calling thread's DPI awareness and reads monitor scaling through user32 and shcore
 * functions looked up at run time, so each falls back where the system lacks it.
 * UseSystemScalingForWindows makes the thread system aware for good, while PerMonitorScaling makes
 * it per-monitor aware only for its own life. TrayPictureSize asks inside such a scope, through
 * MonitorDpi, for the primary monitor's scaling.
 */
#include "ui/dpi.h"

#include "sys/gdi.h"
#include "sys/system_library.h"

namespace sonaro {

namespace {

// DPI_AWARENESS_CONTEXT values, which older headers lack.
void* const kSystemAware = reinterpret_cast<void*>(static_cast<intptr_t>(-2));
void* const kPerMonitorAwareV2 = reinterpret_cast<void*>(static_cast<intptr_t>(-4));

using SetThreadContext = void*(WINAPI*)(void*);

SetThreadContext ThreadContextCall() {
    // Looked up once, on the first call; null where user32 lacks the function, so each caller
    // checks it first.
    static const auto call =
        SystemFunction<SetThreadContext>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext"));
    return call;
}

int SystemDpi() { return ScreenDpiNow(); }

}  // namespace

void UseSystemScalingForWindows() {
    if (const auto call = ThreadContextCall()) call(kSystemAware);
}

PerMonitorScaling::PerMonitorScaling() {
    if (const auto call = ThreadContextCall()) previous_ = call(kPerMonitorAwareV2);
}

PerMonitorScaling::~PerMonitorScaling() {
    // A non-null previous_ was only set when the function was found, so calling it unchecked here
    // is sound.
    if (previous_) ThreadContextCall()(previous_);
}

POINT LogicalFromPhysical(HWND window, POINT point) {
    using Convert = BOOL(WINAPI*)(HWND, POINT*);
    static const auto call = SystemFunction<Convert>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "PhysicalToLogicalPointForPerMonitorDPI"));
    POINT converted = point;
    // Where the function is missing or fails, the point comes back unchanged.
    if (call && call(window, &converted)) return converted;
    return point;
}

int MonitorDpi(HMONITOR monitor) {
    // shcore (Windows 8.1 on) is not loaded with the program.
    using GetDpi = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
    static const HMODULE shcore = LoadSystemLibrary(L"shcore.dll");
    static const auto call = shcore ? SystemFunction<GetDpi>(GetProcAddress(shcore, "GetDpiForMonitor")) : nullptr;
    constexpr int kEffectiveDpi = 0;
    UINT x = 0, y = 0;
    // Falls back to the system's scaling when shcore, the function, the monitor or a positive
    // answer is missing.
    if (call && monitor && SUCCEEDED(call(monitor, kEffectiveDpi, &x, &y)) && y > 0) return static_cast<int>(y);
    return SystemDpi();
}

int TrayPictureSize() {
    // The notification area is on the primary monitor, at its present scaling.
    using MetricsForDpi = int(WINAPI*)(int, UINT);
    static const auto call =
        SystemFunction<MetricsForDpi>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetSystemMetricsForDpi"));
    if (call) {
        PerMonitorScaling perMonitor;
        // The point (0, 0) always lies on the primary monitor.
        const int size = call(SM_CXSMICON, static_cast<UINT>(MonitorDpi(MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY))));
        if (size > 0) return size;
    }
    return GetSystemMetrics(SM_CXSMICON);
}

}  // namespace sonaro
