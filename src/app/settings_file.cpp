// The settings file beside the executable: loaded into the options window's controls, saved
// from them on Apply, key by key in the order of the settings table.
#include <string>

#include "app/paths.h"
#include "app/settings_place.h"
#include "app/settings_table.h"
#include "app/settings_values.h"
#include "app/staged_profile_file.h"
#include "sys/decimal_text.h"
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
    explicit SettingsWriter(const StagedProfileFile& file) : file_(file) {}

    void Write(const wchar_t* section, const wchar_t* key, int32_t value) const {
        const std::wstring text = DecimalText(value);
        if (!seams::Profile.WriteString(section, key, text.c_str(), file_.WritePath().c_str())) {
            throw UnableToWrite(file_.File());
        }
    }

private:
    const StagedProfileFile& file_;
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
    // The keys go into a copy of the file, which replaces it once all of them are written.
    StagedProfileFile file(PrepareSettingsFolder(SettingsFilePath()));
    const SettingsWriter out(file);
    for (const SettingsKey& k : SettingsKeys()) {
        if (k.BeforeWrite) k.BeforeWrite(*this);
        out.Write(k.section, k.key, k.Stored(*this, k.index));
    }
    file.Commit();
}

}  // namespace sonaro
