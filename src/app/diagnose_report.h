#pragma once
// The text of the diagnostic report: one "key: value" line each. No Windows header: the
// program gathers the facts, this formats them, and both sides of that are tested.
#include <cstdint>
#include <string>
#include <string_view>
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

// The report's first bytes: its byte order mark and the version line's key. A file that starts
// so is an earlier report, which a new one may replace.
inline constexpr char kReportStart[] = "\xEF\xBB\xBFversion: ";

// The running copy gathers the report and sends it back to the copy that was asked, which
// writes it with the rights of the user who asked: WM_COPYDATA with this as dwData, to that
// copy's message-only window of this class, whose handle came as the command's wParam.
inline constexpr uint32_t kReportMagic = 0x526E6F53;  // "SonR" in memory
inline constexpr wchar_t kReportWindowClass[] = L"Sonaro.Report";
inline constexpr int kReportTaken = 0x5352;

// Whether a full path leads to another machine: \\server\share\... or \\?\UNC\server\...
bool IsNetworkPath(std::wstring_view path);

// The machine Windows runs on and the one the program is built for (IMAGE_FILE_MACHINE_*), as
// "arm64, 32-bit program (x86)".
std::wstring ArchitectureText(uint16_t nativeMachine, uint16_t programMachine);
// GetNativeSystemInfo's processor architecture (PROCESSOR_ARCHITECTURE_*) as a machine.
uint16_t MachineOfProcessorArchitecture(uint16_t architecture);

// The text with the user's profile folder, where a path starts with it, as %USERPROFILE%: a
// report is sent to others, and the folder carries the user's name.
std::wstring WithoutProfileFolder(std::wstring text, std::wstring_view profile);

// One failure: the call, its error code, and how long before `now` it happened.
std::wstring FailureText(const FailureEntry& failure, uint64_t now);

}  // namespace sonaro
