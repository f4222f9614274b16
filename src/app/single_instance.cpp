#include "app/single_instance.h"

namespace sonaro {

namespace {
constexpr wchar_t kInstanceEventName[] = L"MYPROGRAM_CHECKEXIST";
}  // namespace

bool NamedEventInstanceCheck::IsFirstCopy() {
    if (!event_) event_ = CreateEventW(nullptr, FALSE, TRUE, kInstanceEventName);
    // Auto-reset: of several copies started together only one wait consumes the signal.
    const DWORD wait = event_ ? WaitForSingleObject(event_, 10) : WAIT_FAILED;
    return wait == WAIT_OBJECT_0;
}

bool AnyCopyRuns() {
    const HANDLE event = OpenEventW(SYNCHRONIZE, FALSE, kInstanceEventName);
    if (!event) return GetLastError() != ERROR_FILE_NOT_FOUND;  // there, but not ours to open
    CloseHandle(event);
    return true;
}

}  // namespace sonaro
