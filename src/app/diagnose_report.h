#pragma once
// The text of the diagnostic report: one "key: value" line each. No Windows header: the
// program gathers the facts, this formats them, and both sides of that are tested.
#include <cstdint>
#include <string>
#include <vector>

#include "sys/failure_ring.h"

namespace sonaro {

struct ReportLine {
    std::wstring key;
    std::wstring value;
};

// UTF-8 text with CRLF line ends. A value never spans lines: line breaks and other control
// characters in it (a device's name is anyone's choice) become blanks.
std::string DiagnoseReportText(const std::vector<ReportLine>& lines);

// A hot key code as a person reads it: "Ctrl+Alt+Up", "Shift+F7", "none" for 0.
std::wstring HotKeyCombinationText(uint16_t code);

// One failure: the call, its error code, and how long before `now` it happened.
std::wstring FailureText(const FailureEntry& failure, uint64_t now);

}  // namespace sonaro
