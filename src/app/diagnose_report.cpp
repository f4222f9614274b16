#include "app/diagnose_report.h"

#include "hotkeys/hotkey_code.h"
#include "sys/decimal_text.h"
#include "sys/utf8.h"

namespace sonaro {

namespace {

// Text of either width of wchar_t as UTF-8; a lone surrogate or a control character becomes
// a blank.
void AppendText(std::string& out, const std::wstring& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
            const auto low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                AppendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        if (c < 0x20 || c == 0x7F || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = L' ';
        AppendUtf8(out, c);
    }
}

std::wstring KeyName(uint32_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return std::wstring(1, static_cast<wchar_t>(key));
    if (key >= 0x70 && key <= 0x87) return L"F" + DecimalText(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69) return L"Num " + DecimalText(key - 0x60);
    struct Named {
        uint32_t key;
        const wchar_t* name;
    };
    static constexpr Named kNames[] = {
        {0x08, L"Backspace"}, {0x09, L"Tab"},     {0x0D, L"Enter"},    {0x13, L"Pause"},  {0x1B, L"Esc"},
        {0x20, L"Space"},     {0x21, L"PgUp"},    {0x22, L"PgDn"},     {0x23, L"End"},    {0x24, L"Home"},
        {0x25, L"Left"},      {0x26, L"Up"},      {0x27, L"Right"},    {0x28, L"Down"},   {0x2C, L"PrintScreen"},
        {0x2D, L"Insert"},    {0x2E, L"Delete"},  {0x6A, L"Num *"},    {0x6B, L"Num +"},  {0x6D, L"Num -"},
        {0x6E, L"Num ."},     {0x6F, L"Num /"},   {0xAD, L"VolumeMute"}, {0xAE, L"VolumeDown"}, {0xAF, L"VolumeUp"},
    };
    for (const Named& named : kNames) {
        if (named.key == key) return named.name;
    }
    return L"key " + HexText(key, 2);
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

std::wstring HotKeyCombinationText(uint16_t code) {
    if (code == 0) return L"none";
    std::wstring text;
    if (code & kHotKeyCtrl) text += L"Ctrl+";
    if (code & kHotKeyAlt) text += L"Alt+";
    if (code & kHotKeyShift) text += L"Shift+";
    return text + KeyName(code & 0xFF);
}

std::wstring FailureText(const FailureEntry& failure, uint64_t now) {
    std::wstring text;
    for (const char* c = failure.call ? failure.call : "?"; *c; ++c) text += static_cast<wchar_t>(*c);
    const uint64_t ago = now >= failure.when ? (now - failure.when) / 1000 : 0;
    return text + L" error " + DecimalText(failure.code) + L", " + DecimalText(static_cast<int64_t>(ago)) + L" s ago";
}

}  // namespace sonaro
