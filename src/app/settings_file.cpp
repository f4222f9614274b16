#include "app/settings_file.h"

#include <string>

#include "app/autostart.h"
#include "app/paths.h"
#include "app/settings_place.h"
#include "app/settings_table.h"
#include "app/settings_values.h"
#include "app/staged_profile_file.h"
#include "sys/decimal_text.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

class ProfileSource final : public SettingsSource {
public:
    explicit ProfileSource(std::wstring file) : file_(std::move(file)) {
        // Without a section name the profile answers the file's section names: none (no file,
        // as at a portable copy's first start, or an empty one) means every key is missing,
        // which spares a file search per key.
        wchar_t names[4];
        sectionless_ = seams::Profile.GetString(nullptr, nullptr, L"", names, 4, file_.c_str()) == 0;
    }

    std::optional<int32_t> ReadInteger(const wchar_t* section, const wchar_t* key) const override {
        if (sectionless_) return std::nullopt;
        wchar_t text[64];
        const DWORD n = seams::Profile.GetString(section, key, L"", text, 64, file_.c_str());
        if (n >= 63) return std::nullopt;  // longer than any number: not one
        return ParseSettingInteger(std::wstring_view(text, n));
    }

    std::optional<std::wstring> ReadText(const wchar_t* section, const wchar_t* key) const override {
        if (sectionless_) return std::wstring();
        wchar_t text[MAX_PATH];
        const DWORD n = seams::Profile.GetString(section, key, L"", text, MAX_PATH, file_.c_str());
        return std::wstring(text, n);
    }

private:
    std::wstring file_;
    bool sectionless_ = false;
};

class ProfileSink final : public SettingsSink {
public:
    explicit ProfileSink(const StagedProfileFile& file) : file_(file) {}

    void WriteInteger(const wchar_t* section, const wchar_t* key, int32_t value) override {
        const std::wstring text = DecimalText(value);
        if (!seams::Profile.WriteString(section, key, text.c_str(), file_.WritePath().c_str())) {
            throw UnableToWrite(file_.File());
        }
    }

    void WriteText(const wchar_t* section, const wchar_t* key, const std::wstring& text) override {
        if (!seams::Profile.WriteString(section, key, text.c_str(), file_.WritePath().c_str())) {
            throw UnableToWrite(file_.File());
        }
    }

    void SetRunValue(bool startWithWindows) override { SetAutoStart(L"Volume", !startWithWindows); }

private:
    const StagedProfileFile& file_;
};

}  // namespace

void ReadSettingsFile(SettingsModel& model, const SettingsSnapshot* created) {
    LoadSettings(model, ProfileSource(SettingsFilePath()), created);
}

StoredLanguage ReadStoredLanguageOfFile() { return ReadStoredLanguage(ProfileSource(SettingsFilePath())); }

void WriteSettingsFile(const SettingsModel& model) {
    // The keys go into a copy of the file, which replaces it once all of them are written.
    StagedProfileFile file(PrepareSettingsFolder(SettingsFilePath()));
    ProfileSink sink(file);
    SaveSettings(model, sink);
    file.Commit();
}

}  // namespace sonaro
