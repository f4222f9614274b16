#pragma once
// Every key of the settings file, in the order it is read and written: its section, its name,
// the setting it holds and the rule by which a value read from the file is given to that
// setting. Loading and saving walk this table; a new setting is one more row. No Windows
// header: the table and both walks are unit-tested natively.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "app/settings_model.h"

namespace sonaro {

inline constexpr wchar_t kHotKeysSection[] = L"HotKeys";
inline constexpr wchar_t kOptionsSection[] = L"Options";
// Settings beyond the design; a file without this section (every older one) gets their defaults.
inline constexpr wchar_t kExtrasSection[] = L"Extras";

// How a value read from the file reaches its setting, and what is written for it.
enum class ReadRule : uint8_t {
    HotKey,      // the code folded into 16 bits and cleaned; written as it stands
    ChoiceItem,  // 1 chooses the key's item of the setting; anything else changes nothing
    Language,    // 1 is English (or the language file Extras' Language names), anything else Russian
    // The language file's name without ".txt", a text: read before every other key, so that
    // Lang=1 then chooses that file; written empty for Russian and English.
    LanguageFile,
    CheckBox,    // 1 ticks, anything else unticks
    UpFromMute,  // as CheckBox, and RadioButton1 and RadioButton2 can be chosen only while ticked
    FromState,   // 0 ticks RadioButton1, anything else RadioButton2; written 1 for RadioButton2
    StepPercent, // a step out of range is the smallest one
    MaxLevelPercent,  // a limit out of range is no limit (100)
};

struct SettingsKey {
    const wchar_t* section;
    const wchar_t* key;
    Setting setting;
    ReadRule rule;
    int8_t item = 0;  // the item a ChoiceItem key stands for
    // A key missing from the file, or not a number, reads as this value; without one it reads
    // as what the setting would be saved as now, so the control keeps its state.
    std::optional<int32_t> missingValue = std::nullopt;
    // The start-with-Windows entry is brought into line just before this key is written.
    bool runValueFirst = false;
};

std::span<const SettingsKey> SettingsKeys();

// The value a setting of the section Extras has until the settings file is read, and when its
// key is missing there: the options window is created with it. 0 for any other setting.
int32_t ExtrasDefault(Setting setting);

// Where loading takes its values: a key's value, or nothing when it is missing or not a number.
class SettingsSource {
public:
    virtual std::optional<int32_t> ReadInteger(const wchar_t* section, const wchar_t* key) const = 0;
    // A key's text, or nothing when it is missing.
    virtual std::optional<std::wstring> ReadText(const wchar_t* section, const wchar_t* key) const = 0;

protected:
    ~SettingsSource() = default;
};

// Where saving puts them. A failed write throws, which ends the save there.
class SettingsSink {
public:
    virtual void WriteInteger(const wchar_t* section, const wchar_t* key, int32_t value) = 0;
    virtual void WriteText(const wchar_t* section, const wchar_t* key, const std::wstring& text) = 0;
    // Adds (true) or removes the start-with-Windows entry.
    virtual void SetRunValue(bool startWithWindows) = 0;

protected:
    ~SettingsSink() = default;
};

// The value a key is saved as for the settings' present state.
int32_t StoredValue(const SettingsModel& model, const SettingsKey& key);

// The settings as the options window is created, before any file is read.
struct SettingsSnapshot {
    std::array<int32_t, kSettingCount> values{};
};
SettingsSnapshot TakeSnapshot(const SettingsModel& model);

// Reads every key into the settings, in the table's order. Without a snapshot, a key missing
// from the file leaves its control as it is (the rule of start-up, where the controls are as
// created). With the snapshot taken at creation, a missing key puts its control back as created,
// so that a later read (Cancel, the close box) discards edits even when the file or the key is
// missing: otherwise a cancelled edit would stay and be saved by the next Apply.
void LoadSettings(SettingsModel& model, const SettingsSource& source, const SettingsSnapshot* created = nullptr);
// Writes every key from the settings, in the table's order.
void SaveSettings(const SettingsModel& model, SettingsSink& sink);

// The language a file keeps, read from its keys by the rules LoadSettings reads them with, for a
// reader that has no options window (the command line): 1 for English or a language file
// (named by `file`; English where no such file is found), 0 for Russian, which is also the
// language box's designed choice where the file has no Lang.
struct StoredLanguage {
    int32_t lang = 0;
    std::wstring file;
};
StoredLanguage ReadStoredLanguage(const SettingsSource& source);

}  // namespace sonaro
