#pragma once
// The test at start-up whether another copy of the program runs.
#include <windows.h>

namespace sonaro {

class InstanceCheck {
public:
    // True for the first copy; every later copy, while the first runs, gets false.
    virtual bool IsFirstCopy() = 0;

protected:
    ~InstanceCheck() = default;
};

// The program's own test: the named event "MYPROGRAM_CHECKEXIST".
class NamedEventInstanceCheck final : public InstanceCheck {
public:
    bool IsFirstCopy() override;

private:
    // The open handle keeps the name alive for copies started later; it is never closed and
    // the process's end releases it, so the next start after an exit (or a kill) is a first copy.
    HANDLE event_ = nullptr;
};

// Whether a copy of the program runs or is starting, asked without taking part in the test:
// the event exists for as long as a copy that made it lives.
bool AnyCopyRuns();

}  // namespace sonaro
