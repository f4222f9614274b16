/*
 * Turns the diagnostic report's lines into UTF-8 text, and prepares values for it: machine names,
 * failure entries, paths with the user's profile folder replaced, and whether a path leads to the
 * network. The functions stand alone; DiagnoseReportText writes each line as key, colon, value and
 * CR LF.
 */
#include "app/diagnose_report.h"

#include "sys/decimal_text.h"
#include "sys/utf8.h"

namespace sonaro {

namespace {

// Text of either width of wchar_t as UTF-8; a lone surrogate or a control character becomes
// a blank.
void AppendText(std::string& out, const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // A high surrogate followed by a low one is a UTF-16 pair and is joined: D83D then DE00
        // gives 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // Control characters become blanks, so a value cannot break its key-and-value line; an
        // unpaired surrogate, or a value beyond Unicode (possible with a 32-bit wchar_t), is
        // blanked too.
        if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = L' ';
        AppendUtf8(out, c);
    }
}

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

bool StartsWithNoCase(std::wstring_view text, std::wstring_view start) {
    if (text.size() < start.size()) return false;
    for (size_t i = 0; i < start.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(start[i])) return false;
    }
    return true;
}

}  // namespace

std::string DiagnoseReportText(const std::vector<ReportLine>& lines) {
    std::string text;
    for (const ReportLine& line : lines) {
        AppendText(text, line.key);
        text += ": ";
        AppendText(text, line.value);
        text += "\r\n";
    }
    return text;
}

bool IsNetworkPath(std::wstring_view path) {
    const auto separator = [&](size_t i) { return i < path.size() && (path[i] == L'\\' || path[i] == L'/'); };
    // Two leading separators of either kind mark a UNC path, such as \\server\share.
    if (!separator(0) || !separator(1)) return false;
    // \\?\ and \\.\ lead to a device or a local path, unless the device is the network's.
    if (path.size() < 3 || (path[2] != L'?' && path[2] != L'.')) return true;
    return StartsWithNoCase(path.substr(3), L"\\UNC\\");
}

std::wstring ArchitectureText(uint16_t nativeMachine, uint16_t programMachine) {
    const auto name = [](uint16_t machine) {
        switch (machine) {
        case 0x014C: return L"x86";
        case 0x8664: return L"x64";
        case 0xAA64: return L"arm64";
        case 0x01C4: return L"arm";
        default: return L"other";
        }
    };
    // Only x64 and arm64 programs are called 64-bit; every other machine reads as 32-bit.
    const bool wide = programMachine == 0x8664 || programMachine == 0xAA64;
    return std::wstring(name(nativeMachine)) + (wide ? L", 64-bit program (" : L", 32-bit program (") +
           name(programMachine) + L")";
}

uint16_t MachineOfProcessorArchitecture(uint16_t architecture) {
    switch (architecture) {
    case 0: return 0x014C;   // PROCESSOR_ARCHITECTURE_INTEL
    case 5: return 0x01C4;   // PROCESSOR_ARCHITECTURE_ARM
    case 9: return 0x8664;   // PROCESSOR_ARCHITECTURE_AMD64
    case 12: return 0xAA64;  // PROCESSOR_ARCHITECTURE_ARM64
    // An unknown architecture gives 0, which ArchitectureText names "other".
    default: return 0;
    }
}

std::wstring WithoutProfileFolder(std::wstring text, std::wstring_view profile) {
    while (!profile.empty() && (profile.back() == L'\\' || profile.back() == L'/')) profile.remove_suffix(1);
    if (profile.size() < 3) return text;  // no folder, or a drive's root
    constexpr std::wstring_view kName = L"%USERPROFILE%";
    for (size_t i = 0; i + profile.size() <= text.size(); ++i) {
        const size_t end = i + profile.size();
        if (StartsWithNoCase(std::wstring_view(text).substr(i), profile) &&
            (end == text.size() || text[end] == L'\\' || text[end] == L',' || text[end] == L';')) {
            text.replace(i, profile.size(), kName);
            // Skipping past the inserted name keeps the search from matching inside it.
            i += kName.size() - 1;
        }
    }
    return text;
}

std::wstring FailureText(const FailureEntry& failure, uint64_t now) {
    std::wstring text;
    // A null call shows as "?"; each byte becomes one wide character.
    for (const char* c = failure.call ? failure.call : "?"; *c; ++c) text += static_cast<wchar_t>(*c);
    // Milliseconds are turned into whole seconds; a failure stamped after now gives 0 rather than
    // wrapping.
    const uint64_t ago = now >= failure.when ? (now - failure.when) / 1000 : 0;
    return text + L" error " + DecimalText(failure.code) + L", " + DecimalText(static_cast<int64_t>(ago)) + L" s ago";
}

}  // namespace sonaro
