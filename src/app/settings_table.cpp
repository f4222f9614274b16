#include "app/settings_table.h"

#include <array>

#include "sound/volume_math.h"

namespace sonaro {

namespace {

using enum Setting;

constexpr SettingsKey kOptionsKeys[] = {
    {kOptionsSection, L"Options", ClickAction, ReadRule::ChoiceItem, 0},
    {kOptionsSection, L"SurMix", ClickAction, ReadRule::ChoiceItem, 1},
    {kOptionsSection, L"KXMixer", ClickAction, ReadRule::ChoiceItem, 2},
    {kOptionsSection, L"WinVolContr", ClickAction, ReadRule::ChoiceItem, 3},
    {kOptionsSection, L"DblClick", ClickMode, ReadRule::ChoiceItem, 0},
    {kOptionsSection, L"SinglClick", ClickMode, ReadRule::ChoiceItem, 1},
    {kOptionsSection, L"Lang", Language, ReadRule::Language},
    {kOptionsSection, L"UpFromMute", UpFromMute, ReadRule::UpFromMute},
    {kOptionsSection, L"DownFromMute", DownFromMute, ReadRule::CheckBox},
    {kOptionsSection, L"ShowHint", ShowHint, ReadRule::CheckBox},
    {kOptionsSection, L"FromState", FromState, ReadRule::FromState},
    // The tick box records the user's choice; the registry is not consulted when reading.
    {kOptionsSection, L"Startup", Startup, ReadRule::CheckBox, 0, std::nullopt, true},
};

// The settings beyond the design, after every designed key so that the designed sections of a
// new file stay as they were; the hot key rows beyond the designed ones stand between them.
constexpr SettingsKey kExtrasBeforeHotKeys[] = {
    {kExtrasSection, L"Wheel", Wheel, ReadRule::CheckBox, 0, 1},
    {kExtrasSection, L"Step", Step, ReadRule::StepPercent, 0, kMinStepPercent},
    {kExtrasSection, L"AnyPlayer", AnyPlayer, ReadRule::CheckBox, 0, 1},
};
constexpr SettingsKey kExtrasAfterHotKeys[] = {
    {kExtrasSection, L"OSD", Osd, ReadRule::CheckBox, 0, 1},
    {kExtrasSection, L"LevelIcon", LevelIcon, ReadRule::CheckBox, 0, 1},
    {kExtrasSection, L"MicIcon", MicIcon, ReadRule::CheckBox, 0, 1},
    {kExtrasSection, L"MaxLevel", MaxLevel, ReadRule::MaxLevelPercent, 0, kNoMaxLevelPercent},
    {kExtrasSection, L"MicDevices", MicDevices, ReadRule::CheckBox, 0, 0},
    // The language box's items after the two built in are files; Lang then holds 1.
    {kExtrasSection, L"Language", Language, ReadRule::LanguageFile},
};

constexpr size_t kKeyCount =
    kHotKeyRowCount + std::size(kOptionsKeys) + std::size(kExtrasBeforeHotKeys) + std::size(kExtrasAfterHotKeys);

constexpr SettingsKey HotKeyKey(int row) {
    const HotKeyRowInfo& info = kHotKeyRows[row];
    // A designed key that is missing leaves the field as it is; one beyond them means no hot key.
    if (info.page == HotKeyPage::HotKeys) return {kHotKeysSection, info.atomName, HotKeySetting(row), ReadRule::HotKey};
    return {kExtrasSection, info.atomName, HotKeySetting(row), ReadRule::HotKey, 0, 0};
}

constexpr std::array<SettingsKey, kKeyCount> MakeKeys() {
    std::array<SettingsKey, kKeyCount> keys{};
    size_t n = 0;
    for (int row = 0; row < kDesignedHotKeyRowCount; ++row) keys[n++] = HotKeyKey(row);
    for (const SettingsKey& k : kOptionsKeys) keys[n++] = k;
    for (const SettingsKey& k : kExtrasBeforeHotKeys) keys[n++] = k;
    for (int row = kDesignedHotKeyRowCount; row < kHotKeyRowCount; ++row) keys[n++] = HotKeyKey(row);
    for (const SettingsKey& k : kExtrasAfterHotKeys) keys[n++] = k;
    return keys;
}

constexpr std::array<SettingsKey, kKeyCount> kKeys = MakeKeys();

}  // namespace

std::span<const SettingsKey> SettingsKeys() { return kKeys; }

int32_t ExtrasDefault(Setting setting) {
    for (const SettingsKey& k : kKeys) {
        if (k.setting == setting && k.section == kExtrasSection) return k.missingValue.value_or(0);
    }
    return 0;
}

int32_t StoredValue(const SettingsModel& model, const SettingsKey& key) {
    const int32_t value = model.Get(key.setting);
    switch (key.rule) {
    case ReadRule::ChoiceItem: return value == key.item ? 1 : 0;
    case ReadRule::Language: return value >= 1 ? 1 : 0;
    case ReadRule::FromState: return value == 2 ? 1 : 0;
    case ReadRule::HotKey:
    case ReadRule::CheckBox:
    case ReadRule::UpFromMute:
    case ReadRule::StepPercent:
    case ReadRule::MaxLevelPercent:
    case ReadRule::LanguageFile: break;
    }
    return value;
}

namespace {

// Gives the settings a value read from the file, by the key's rule.
void ApplyValue(SettingsModel& model, const SettingsKey& key, int32_t value) {
    switch (key.rule) {
    case ReadRule::HotKey: model.Set(key.setting, CleanHotKeyCode(value)); break;
    case ReadRule::ChoiceItem:
        // Ticking a button never unticks anything outside its own group; a key that is not 1
        // never unticks anything.
        if (value == 1) model.Set(key.setting, key.item);
        break;
    case ReadRule::Language: model.Set(key.setting, value == 1 ? 1 : 0); break;
    case ReadRule::CheckBox: model.Set(key.setting, value == 1); break;
    case ReadRule::UpFromMute:
        model.Set(key.setting, value == 1);
        model.Set(FromStateEnabled, value == 1);
        break;
    // The only key tested against 0: every other value is the second button.
    case ReadRule::FromState: model.Set(key.setting, value == 0 ? 1 : 2); break;
    case ReadRule::StepPercent: model.Set(key.setting, ValidStepPercent(value)); break;
    case ReadRule::MaxLevelPercent: model.Set(key.setting, ValidMaxLevelPercent(value)); break;
    case ReadRule::LanguageFile: break;  // a text, read first
    }
}

}  // namespace

namespace {

// The snapshot read as settings, for the value a key would be saved as.
class SnapshotModel final : public SettingsModel {
public:
    explicit SnapshotModel(const SettingsSnapshot& snapshot) : s_(snapshot) {}
    int32_t Get(Setting setting) const override { return s_.values[static_cast<size_t>(setting)]; }
    void Set(Setting, int32_t) override {}
    std::wstring LanguageFileName() const override { return {}; }
    void SetLanguageFileName(const std::wstring&) override {}

private:
    const SettingsSnapshot& s_;
};

}  // namespace

SettingsSnapshot TakeSnapshot(const SettingsModel& model) {
    SettingsSnapshot snapshot;
    for (int i = 0; i < kSettingCount; ++i) snapshot.values[static_cast<size_t>(i)] = model.Get(static_cast<Setting>(i));
    return snapshot;
}

void LoadSettings(SettingsModel& model, const SettingsSource& source, const SettingsSnapshot* created) {
    for (const SettingsKey& k : kKeys) {
        if (k.rule == ReadRule::LanguageFile) model.SetLanguageFileName(source.ReadText(k.section, k.key).value_or(L""));
    }
    for (const SettingsKey& k : kKeys) {
        if (k.rule == ReadRule::LanguageFile) continue;
        const std::optional<int32_t> value = source.ReadInteger(k.section, k.key);
        // A choice's key stands for one item: missing, that item goes back as created (ticked
        // if it was, else unticked where it is ticked now, which leaves the choice as created).
        if (created && !value && k.rule == ReadRule::ChoiceItem) {
            const int32_t was = created->values[static_cast<size_t>(k.setting)];
            if (was == k.item || model.Get(k.setting) == k.item) model.Set(k.setting, was);
            continue;
        }
        const int32_t missing = k.missingValue ? *k.missingValue
                                : created       ? StoredValue(SnapshotModel(*created), k)
                                                : StoredValue(model, k);
        ApplyValue(model, k, value.value_or(missing));
    }
}

StoredLanguage ReadStoredLanguage(const SettingsSource& source) {
    StoredLanguage stored;
    for (const SettingsKey& k : kKeys) {
        if (k.rule == ReadRule::LanguageFile) stored.file = source.ReadText(k.section, k.key).value_or(L"");
        if (k.rule == ReadRule::Language) stored.lang = source.ReadInteger(k.section, k.key) == 1 ? 1 : 0;
    }
    return stored;
}

void SaveSettings(const SettingsModel& model, SettingsSink& sink) {
    for (const SettingsKey& k : kKeys) {
        if (k.rule == ReadRule::LanguageFile) {
            sink.WriteText(k.section, k.key, model.LanguageFileName());
            continue;
        }
        const int32_t value = StoredValue(model, k);
        if (k.runValueFirst) sink.SetRunValue(value == 1);
        sink.WriteInteger(k.section, k.key, value);
    }
}

}  // namespace sonaro
