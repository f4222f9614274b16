#include "app/single_instance.h"

namespace sonaro {

bool NamedEventInstanceCheck::IsFirstCopy() {
    if (!event_) event_ = CreateEventW(nullptr, FALSE, TRUE, L"MYPROGRAM_CHECKEXIST");
    // Auto-reset: of several copies started together only one wait consumes the signal.
    const DWORD wait = event_ ? WaitForSingleObject(event_, 10) : WAIT_FAILED;
    return wait == WAIT_OBJECT_0;
}

}  // namespace sonaro
