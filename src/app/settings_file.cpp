// The settings file beside the executable: loaded into the options window's controls, saved
// from them on Apply, key by key in the order of the settings table.
#include <string>

#include "app/paths.h"
#include "app/settings_place.h"
#include "app/settings_table.h"
#include "app/settings_values.h"
#include "sys/decimal_text.h"
#include "sys/program_error.h"
#include "sys/seams.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

int32_t ReadInteger(const std::wstring& file, const wchar_t* section, const wchar_t* key, int32_t fallback) {
    wchar_t text[64];
    const DWORD n = seams::Profile.GetString(section, key, L"", text, 64, file.c_str());
    if (n >= 63) return fallback;  // longer than any number: not one
    return ParseSettingInteger(std::wstring_view(text, n)).value_or(fallback);
}

class SettingsWriter {
public:
    explicit SettingsWriter(std::wstring file) : file_(std::move(file)) {}

    void Write(const wchar_t* section, const wchar_t* key, int32_t value) const {
        const std::wstring text = DecimalText(value);
        if (!seams::Profile.WriteString(section, key, text.c_str(), file_.c_str())) {
            throw ProgramError(L"Unable to write to " + file_);
        }
    }

    // Brings everything written so far into the file itself.
    void Flush() const { seams::Profile.WriteString(nullptr, nullptr, nullptr, file_.c_str()); }

private:
    std::wstring file_;
};

}  // namespace

void TForm1::ReadParams() {
    const std::wstring file = SettingsFilePath();
    for (const SettingsKey& k : SettingsKeys()) {
        const int32_t missing = k.hasDefault ? k.missingValue : k.Stored(*this, k.index);
        k.Load(*this, k.index, ReadInteger(file, k.section, k.key, missing));
    }
}

void TForm1::WriteParams() {
    const SettingsWriter out(PrepareSettingsFolder(SettingsFilePath()));
    for (const SettingsKey& k : SettingsKeys()) {
        if (k.BeforeWrite) k.BeforeWrite(*this);
        out.Write(k.section, k.key, k.Stored(*this, k.index));
    }
    out.Flush();
}

}  // namespace sonaro
