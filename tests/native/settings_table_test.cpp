// The settings file's table, its read rules and both walks, over a plain array of settings and
// an in-memory file.
#include "app/settings_table.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/settings_values.h"

namespace sonaro {
namespace {

using enum Setting;

// The options window's controls as a plain array, in the state the window is created in.
class ArraySettings final : public SettingsModel {
public:
    // Builds the state the window has when created, before any load: every control 0, no click
    // mode and no language chosen, and the Extras keys at the table's defaults, so a test can tell
    // which values a load writes.
    ArraySettings() {
        values_.fill(0);
        values_[Index(ClickAction)] = 0;  // the options window is the click action
        // -1 means neither click mode button is chosen; NeitherChoiceSavesZeros expects this to
        // save both DblClick and SinglClick as 0.
        values_[Index(ClickMode)] = -1;
        // No language item is chosen yet; a load without a file is expected to turn this into item
        // 0 and record that once in languagesApplied.
        values_[Index(Language)] = -1;
        // The page "More" as the table declares it.
        for (const SettingsKey& k : SettingsKeys()) {
            // Only the Extras keys get a value here; the other keys stay 0, apart from the click
            // mode and language set above.
            if (k.section == kExtrasSection) values_[Index(k.setting)] = ExtrasDefault(k.setting);
        }
    }

    int32_t Get(Setting s) const override { return values_[Index(s)]; }
    // A load must give the name through SetLanguageFileName before it sets Language, or 1 stays
    // English. With languageFile_ "he", Set(Language, 1) stores 3.
    void Set(Setting s, int32_t v) override {
        // As the language box: 1 with a language file named that is there chooses its item.
        if (s == Language && v == 1) {
            for (size_t i = 0; i < files.size(); ++i) {
                if (files[i] == languageFile_) v = static_cast<int32_t>(2 + i);
            }
        }
        values_[Index(s)] = v;
        // Every language write is kept, after the mapping above, so a test can check that a load
        // switched the language once and to which item.
        if (s == Language) languagesApplied.push_back(v);
    }
    // Items 2 and up map back to their file names; items 0, 1 and -1 have no file and give an
    // empty name.
    std::wstring LanguageFileName() const override {
        const int32_t item = values_[Index(Language)];
        return item >= 2 ? files[static_cast<size_t>(item - 2)] : std::wstring();
    }
    void SetLanguageFileName(const std::wstring& name) override { languageFile_ = name; }

    std::vector<int32_t> languagesApplied;
    // The language files found beside the program: the box's items 2 and 3.
    std::vector<std::wstring> files{L"de", L"he"};

private:
    // The enum's value is used as the array position, which holds while every Setting is below
    // kSettingCount.
    static size_t Index(Setting s) { return static_cast<size_t>(s); }
    std::array<int32_t, kSettingCount> values_{};
    std::wstring languageFile_;
};

// Lowercases each wide character with towlower, for case-blind matching in TextFile and for
// comparing table keys in the tests below.
std::wstring Lower(std::wstring s) {
    for (wchar_t& c : s) c = static_cast<wchar_t>(towlower(c));
    return s;
}

// A settings file: section and key names match without regard to case, as the profile
// functions match them.
class TextFile final : public SettingsSource {
public:
    // Stores the text under the lowercased section/key pair, replacing any earlier text for the
    // same pair in any case, and returns the file so that calls can be chained.
    TextFile& Put(const wchar_t* section, const wchar_t* key, const wchar_t* text) {
        texts_[Lower(section) + L"/" + Lower(key)] = text;
        return *this;
    }
    // A missing key and a text that ParseSettingInteger rejects both give nullopt, so the load
    // cannot tell an unreadable value from an absent one; the "not a number" read cases rely on
    // that.
    std::optional<int32_t> ReadInteger(const wchar_t* section, const wchar_t* key) const override {
        const auto it = texts_.find(Lower(section) + L"/" + Lower(key));
        if (it == texts_.end()) return std::nullopt;
        return ParseSettingInteger(it->second);
    }
    // Returns the stored text as it is, an empty string included, so an empty Language entry
    // counts as present, not missing.
    std::optional<std::wstring> ReadText(const wchar_t* section, const wchar_t* key) const override {
        const auto it = texts_.find(Lower(section) + L"/" + Lower(key));
        if (it == texts_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::wstring, std::wstring> texts_;
};

// Records every write and the start-with-Windows step; the write numbered failAt (from 0) throws.
class RecordingSink final : public SettingsSink {
public:
    // writes counts every attempt, the refused one included, and is compared before it is
    // incremented: with failAt 5 the sixth write throws and lines holds five. The default -1 never
    // matches.
    void WriteInteger(const wchar_t* section, const wchar_t* key, int32_t value) override {
        if (writes++ == failAt) throw std::runtime_error("write refused");
        lines.push_back(std::wstring(section) + L"/" + key + L"=" + std::to_wstring(value));
    }
    void WriteText(const wchar_t* section, const wchar_t* key, const std::wstring& text) override {
        if (writes++ == failAt) throw std::runtime_error("write refused");
        lines.push_back(std::wstring(section) + L"/" + key + L"=" + text);
    }
    // Not counted in writes and never refused, so a failure index counts key writes only.
    void SetRunValue(bool startWithWindows) override {
        lines.push_back(startWithWindows ? L"run value added" : L"run value removed");
    }
    std::vector<std::wstring> lines;
    int failAt = -1;
    int writes = 0;
};

// Saves right after a no-file load with one hot key and the start tick changed, and expects one
// line per table key in table order, with the run value step just before Options/Startup.
TEST(SettingsTable, ANewFileHoldsEveryKeyInTheDesignedOrder) {
    ArraySettings settings;
    LoadSettings(settings, TextFile{});  // start-up without a file
    settings.Set(HotKeySetting(0), 49190);
    settings.Set(Startup, 1);
    RecordingSink sink;
    SaveSettings(settings, sink);
    // ClickAction 0 is saved as Options=1 with the other three launcher keys 0, Lang=0 is the item
    // 0 the load chose, and FromState=0 stands for the first button, which the window holds as
    // FromState 1.
    const std::vector<std::wstring> expected = {
        L"HotKeys/HotKeyVolumeUp=49190",
        L"HotKeys/HotKeyVolumeDown=0",
        L"HotKeys/HotKeyVolumeMute=0",
        L"HotKeys/HotKeyReboot=0",
        L"HotKeys/HotKeyShutDown=0",
        L"HotKeys/HotKeyWinampNext=0",
        L"HotKeys/HotKeyWinampPrev=0",
        L"Options/Options=1",
        L"Options/SurMix=0",
        L"Options/KXMixer=0",
        L"Options/WinVolContr=0",
        L"Options/DblClick=0",
        L"Options/SinglClick=0",
        L"Options/Lang=0",
        L"Options/UpFromMute=0",
        L"Options/DownFromMute=0",
        L"Options/ShowHint=0",
        L"Options/FromState=0",
        L"run value added",  // just before the key that records the tick box
        L"Options/Startup=1",
        L"Extras/Wheel=1",
        L"Extras/Step=1",
        L"Extras/AnyPlayer=1",
        L"Extras/HotKeyPlayPause=0",
        L"Extras/HotKeyNextDevice=0",
        L"Extras/HotKeyMicMute=0",
        L"Extras/HotKeyAppVolumeUp=0",
        L"Extras/HotKeyAppVolumeDown=0",
        L"Extras/HotKeyAppMute=0",
        L"Extras/OSD=1",
        L"Extras/LevelIcon=1",
        L"Extras/MicIcon=1",
        L"Extras/MaxLevel=100",
        L"Extras/MicDevices=0",
        L"Extras/Language=",
    };
    EXPECT_EQ(sink.lines, expected);
}

// Checks what a load of an empty file leaves in a newly created window, the HotKeys, Options and
// Extras values alike.
TEST(SettingsTable, StartUpWithoutAFileGivesTheDesignedState) {
    ArraySettings settings;
    LoadSettings(settings, TextFile{});
    for (int row = 0; row < kHotKeyRowCount; ++row) EXPECT_EQ(settings.Get(HotKeySetting(row)), 0) << row;
    EXPECT_EQ(settings.Get(ClickAction), 0);
    EXPECT_EQ(settings.Get(ClickMode), -1);
    // The load turns the constructor's -1 into item 0.
    EXPECT_EQ(settings.Get(Language), 0);
    EXPECT_EQ(settings.languagesApplied, std::vector<int32_t>{0});  // Russian, once
    for (Setting s : {UpFromMute, FromStateEnabled, DownFromMute, ShowHint, Startup}) {
        EXPECT_EQ(settings.Get(s), 0) << static_cast<int>(s);
    }
    EXPECT_EQ(settings.Get(FromState), 1);  // RadioButton1
    for (Setting s : {Wheel, AnyPlayer, Osd, LevelIcon, MicIcon}) EXPECT_EQ(settings.Get(s), 1) << static_cast<int>(s);
    EXPECT_EQ(settings.Get(Step), 1);
    EXPECT_EQ(settings.Get(MaxLevel), 100);
    EXPECT_EQ(settings.Get(MicDevices), 0) << "the default capture devices";
}

// One key read from the file, starting from a window whose settings were changed first.
struct ReadCase {
    // Holds one read case: before is set in a window freshly loaded without a file, and after is
    // what the setting holds once the file has been read, with this key or, when text is nullptr,
    // without it.
    const char* what;
    const wchar_t* section;
    const wchar_t* key;
    const wchar_t* text;  // nullptr: the key is missing
    Setting setting;
    int32_t before;
    int32_t after;
};

// The cases show the rules for hot keys and check boxes. A HotKeys hot key keeps the field when
// its text is missing or not a number, while an Extras hot key becomes 0. Hot keys keep their low
// 16 bits with bits 8 to 12 cleared, so 114726 (0x1C026) gives 0xC026 and -1 gives 0xE0FF. Options
// check boxes tick only on 1 and keep their state when missing. Extras check boxes untick on any
// number but 1 and tick when the key is missing or unreadable.
TEST(SettingsTable, EachKeyIsReadByItsRule) {
    // Step takes 1 to 20, and anything else, missing included, gives 1. MaxLevel takes 1 to 100,
    // and anything else gives 100. MicDevices is 1 only for 1. A launcher or click mode key set to
    // 1 picks its item, and other values change nothing. FromState 0 picks the first button (1),
    // and any other number picks the second (2).
    const ReadCase cases[] = {
        {"hot key in decimal", L"HotKeys", L"HotKeyVolumeUp", L"49190", HotKeySetting(0), 0, 49190},
        {"hot key in lower-case hex", L"HotKeys", L"HotKeyVolumeUp", L"$c026", HotKeySetting(0), 0, 49190},
        {"hot key after 0x", L"hotkeys", L"hotkeyvolumeup", L"0xc026", HotKeySetting(0), 0, 49190},
        {"hot key after a tab and blanks", L"HotKeys", L"HotKeyVolumeUp", L"\t 49190", HotKeySetting(0), 0, 49190},
        {"hot key above 16 bits folds", L"HotKeys", L"HotKeyReboot", L"114726", HotKeySetting(3), 0, 49190},
        {"hot key bits 8..12 dropped", L"HotKeys", L"HotKeyReboot", L"$DF26", HotKeySetting(3), 0, 0xC026},
        {"negative hot key folds", L"HotKeys", L"HotKeyReboot", L"-1", HotKeySetting(3), 0, 0xE0FF},
        {"hot key not a number keeps the field", L"HotKeys", L"HotKeyReboot", L"abc", HotKeySetting(3), 0x2041,
         0x2041},
        {"hot key overflow keeps the field", L"HotKeys", L"HotKeyReboot", L"99999999999", HotKeySetting(3), 0x2041,
         0x2041},
        {"empty hot key keeps the field", L"HotKeys", L"HotKeyReboot", L"", HotKeySetting(3), 0x2041, 0x2041},
        {"missing hot key keeps the field", L"HotKeys", L"HotKeyReboot", nullptr, HotKeySetting(3), 0x2041, 0x2041},
        {"missing extra hot key is none", L"Extras", L"HotKeyPlayPause", nullptr, HotKeySetting(7), 0x2041, 0},
        {"launcher 1 ticks it", L"Options", L"KXMixer", L"1", ClickAction, 0, 2},
        {"launcher 0 changes nothing", L"Options", L"Options", L"0", ClickAction, 2, 2},
        {"launcher 2 changes nothing", L"Options", L"SurMix", L"2", ClickAction, 0, 0},
        {"click mode 1", L"Options", L"DblClick", L"1", ClickMode, -1, 0},
        {"click mode 0 keeps none", L"Options", L"SinglClick", L"0", ClickMode, -1, -1},
        {"Lang 1 is English", L"Options", L"Lang", L"1", Language, 0, 1},
        {"Lang 2 is Russian", L"Options", L"Lang", L"2", Language, 1, 0},
        {"Lang missing keeps English", L"Options", L"Lang", nullptr, Language, 1, 1},
        {"check box 1", L"Options", L"ShowHint", L"1", ShowHint, 0, 1},
        {"check box 2 unticks", L"Options", L"ShowHint", L"2", ShowHint, 1, 0},
        {"check box -1 unticks", L"Options", L"DownFromMute", L"-1", DownFromMute, 1, 0},
        {"check box missing keeps it", L"Options", L"Startup", nullptr, Startup, 1, 1},
        {"FromState 0", L"Options", L"FromState", L"0", FromState, 2, 1},
        {"FromState 1", L"Options", L"FromState", L"1", FromState, 1, 2},
        {"FromState 5", L"Options", L"FromState", L"5", FromState, 1, 2},
        {"FromState -1", L"Options", L"FromState", L"-1", FromState, 1, 2},
        {"UpFromMute 0 disables both buttons", L"Options", L"UpFromMute", L"0", FromStateEnabled, 1, 0},
        {"UpFromMute 1 enables them", L"Options", L"UpFromMute", L"1", FromStateEnabled, 0, 1},
        {"Step 20", L"Extras", L"Step", L"20", Step, 1, 20},
        {"Step 0 is the smallest", L"Extras", L"Step", L"0", Step, 5, 1},
        {"Step 21 is the smallest", L"Extras", L"Step", L"21", Step, 5, 1},
        {"Step not a number", L"Extras", L"Step", L"five", Step, 5, 1},
        {"Step missing", L"Extras", L"Step", nullptr, Step, 5, 1},
        {"Extras check box 2 unticks", L"Extras", L"Wheel", L"2", Wheel, 1, 0},
        {"Extras check box missing ticks", L"Extras", L"OSD", nullptr, Osd, 0, 1},
        {"Extras check box overflow ticks", L"Extras", L"LevelIcon", L"4294967296", LevelIcon, 0, 1},
        {"MicIcon 0 unticks", L"Extras", L"MicIcon", L"0", MicIcon, 1, 0},
        {"MicIcon missing ticks", L"Extras", L"MicIcon", nullptr, MicIcon, 0, 1},
        {"MicIcon 2 unticks", L"Extras", L"MicIcon", L"2", MicIcon, 1, 0},
        {"missing mic key is none", L"Extras", L"HotKeyMicMute", nullptr, HotKeySetting(9), 0x2041, 0},
        {"mic key in hex", L"Extras", L"HotKeyMicMute", L"$C04D", HotKeySetting(9), 0, 0xC04D},
        {"front program keys are read", L"Extras", L"HotKeyAppMute", L"49229", HotKeySetting(12), 0, 0xC04D},
        {"MaxLevel 50", L"Extras", L"MaxLevel", L"50", MaxLevel, 100, 50},
        {"MaxLevel 1, the lowest", L"Extras", L"MaxLevel", L"1", MaxLevel, 100, 1},
        {"MaxLevel 100", L"Extras", L"MaxLevel", L"100", MaxLevel, 30, 100},
        {"MaxLevel in hex", L"Extras", L"MaxLevel", L"$32", MaxLevel, 100, 50},
        {"MaxLevel 0 is no limit", L"Extras", L"MaxLevel", L"0", MaxLevel, 30, 100},
        {"MaxLevel 101 is no limit", L"Extras", L"MaxLevel", L"101", MaxLevel, 30, 100},
        {"MaxLevel -5 is no limit", L"Extras", L"MaxLevel", L"-5", MaxLevel, 30, 100},
        {"MaxLevel not a number is no limit", L"Extras", L"MaxLevel", L"half", MaxLevel, 30, 100},
        {"MaxLevel missing is no limit", L"Extras", L"MaxLevel", nullptr, MaxLevel, 30, 100},
        {"MaxLevel 1 in hex", L"Extras", L"MaxLevel", L"$1", MaxLevel, 100, 1},
        {"MaxLevel empty is no limit", L"Extras", L"MaxLevel", L"", MaxLevel, 42, 100},
        {"MicDevices 1 is every active microphone", L"Extras", L"MicDevices", L"1", MicDevices, 0, 1},
        {"MicDevices 0 is the default ones", L"Extras", L"MicDevices", L"0", MicDevices, 1, 0},
        {"MicDevices missing is the default ones", L"Extras", L"MicDevices", nullptr, MicDevices, 1, 0},
        {"MicDevices 2 is the default ones", L"Extras", L"MicDevices", L"2", MicDevices, 1, 0},
        {"Wheel 0 unticks", L"Extras", L"Wheel", L"0", Wheel, 1, 0},
        {"Wheel 1 ticks", L"Extras", L"Wheel", L"1", Wheel, 0, 1},
        {"Step 5", L"Extras", L"Step", L"5", Step, 7, 5},
        {"Step in hex after $", L"Extras", L"Step", L"$A", Step, 7, 10},
        {"Step in hex after 0x", L"Extras", L"Step", L"0x14", Step, 7, 20},
        {"Step -3 is the smallest", L"Extras", L"Step", L"-3", Step, 7, 1},
        {"AnyPlayer 0 unticks", L"Extras", L"AnyPlayer", L"0", AnyPlayer, 1, 0},
        {"AnyPlayer -1 unticks", L"Extras", L"AnyPlayer", L"-1", AnyPlayer, 1, 0},
        {"AnyPlayer 1 ticks", L"Extras", L"AnyPlayer", L"1", AnyPlayer, 0, 1},
        {"play/pause in decimal", L"Extras", L"HotKeyPlayPause", L"49232", HotKeySetting(7), 0, 0xC050},
        {"play/pause in hex", L"Extras", L"HotKeyPlayPause", L"$C050", HotKeySetting(7), 0, 0xC050},
        {"play/pause above 16 bits folds", L"Extras", L"HotKeyPlayPause", L"114768", HotKeySetting(7), 0, 0xC050},
        {"play/pause bits 8..12 dropped", L"Extras", L"HotKeyPlayPause", L"53072", HotKeySetting(7), 0, 0xC050},
        {"play/pause not a number is none", L"Extras", L"HotKeyPlayPause", L"abc", HotKeySetting(7), 0xC050, 0},
        {"OSD 0 unticks", L"Extras", L"OSD", L"0", Osd, 1, 0},
        {"OSD 2 unticks", L"Extras", L"OSD", L"2", Osd, 1, 0},
        {"OSD 1 in hex ticks", L"Extras", L"OSD", L"$1", Osd, 0, 1},
        {"OSD not a number ticks", L"Extras", L"OSD", L"abc", Osd, 0, 1},
        {"LevelIcon 0 unticks", L"Extras", L"LevelIcon", L"0", LevelIcon, 1, 0},
        {"LevelIcon -1 unticks", L"Extras", L"LevelIcon", L"-1", LevelIcon, 1, 0},
        {"LevelIcon 1 ticks", L"Extras", L"LevelIcon", L"1", LevelIcon, 0, 1},
        {"LevelIcon empty ticks", L"Extras", L"LevelIcon", L"", LevelIcon, 0, 1},
        {"MicIcon 1 ticks", L"Extras", L"MicIcon", L"1", MicIcon, 0, 1},
        {"mic key in decimal", L"Extras", L"HotKeyMicMute", L"49229", HotKeySetting(9), 0, 0xC04D},
        {"mic key not a number is none", L"Extras", L"HotKeyMicMute", L"x", HotKeySetting(9), 0xC04D, 0},
    };
    for (const ReadCase& c : cases) {
        // Each case starts from its own window, so no earlier case leaks into it.
        ArraySettings settings;
        LoadSettings(settings, TextFile{});
        // before is set after the no-file load, so that load cannot overwrite it.
        settings.Set(c.setting, c.before);
        TextFile file;
        if (c.text) file.Put(c.section, c.key, c.text);
        // Every other key as the window holds it now, so that only this one changes anything.
        for (const SettingsKey& k : SettingsKeys()) {
            // Keys are skipped by name alone, in any case; this singles out one key because every
            // key name in the saved list is different.
            if (Lower(k.key) == Lower(c.key)) continue;
            // StoredValue gives the number a save would write, so reading it back leaves that
            // control as it is. For ClickAction 2 this puts KXMixer=1 in the file, which is why
            // "launcher 0 changes nothing" keeps 2.
            file.Put(k.section, k.key, std::to_wstring(StoredValue(settings, k)).c_str());
        }
        LoadSettings(settings, file);
        EXPECT_EQ(settings.Get(c.setting), c.after) << c.what;
    }
}

// The whole save output stands for the settings state, so two windows compare equal when they
// would write the same lines.
std::vector<std::wstring> Saved(const SettingsModel& settings) {
    RecordingSink sink;
    SaveSettings(settings, sink);
    return sink.lines;
}

// Cancel and the close box read the file again. With the controls' created state given, a key
// missing from the file puts its control back as created, so every edit is discarded: the read
// leaves the window as start-up with the same file would. Start-up itself is unchanged.
TEST(SettingsTable, AReadAfterEditsIsStartUpWithTheSameFile) {
    const struct {
        const char* what;
        TextFile file;
    } cases[] = {
        {"no file (a portable copy's first run)", TextFile{}},
        {"a file with a few keys", TextFile{}
                                       .Put(L"HotKeys", L"HotKeyVolumeDown", L"49192")
                                       .Put(L"Options", L"SurMix", L"1")
                                       .Put(L"Options", L"Startup", L"1")
                                       .Put(L"Extras", L"Step", L"4")},
        {"one click mode key there, not 1", TextFile{}.Put(L"Options", L"SinglClick", L"0")},
    };
    for (const auto& c : cases) {
        // The reference is a plain load into a new window, as start-up does it.
        ArraySettings atStartUp;
        LoadSettings(atStartUp, c.file);

        ArraySettings window;
        // The snapshot is taken before any load, so it holds the created state from the
        // constructor, not a loaded one.
        const SettingsSnapshot created = TakeSnapshot(window);
        LoadSettings(window, c.file, &created);
        EXPECT_EQ(Saved(window), Saved(atStartUp)) << c.what << ": start-up is unchanged";

        // The edits reach hot keys in both sections, both choice groups, the language, the mute
        // options, Step, MaxLevel and an Extras check box, so every file case leaves some edited
        // key missing.
        const auto edit = [](ArraySettings& s) {
            s.Set(HotKeySetting(0), 0xC026);  // a designed row
            s.Set(HotKeySetting(9), 0xC04D);  // a row beyond them
            s.Set(ClickAction, 3);
            s.Set(ClickMode, 0);
            s.Set(Language, 1);
            s.Set(UpFromMute, 1);
            s.Set(FromStateEnabled, 1);
            s.Set(FromState, 2);
            s.Set(Step, 7);
            s.Set(MaxLevel, 50);
            s.Set(Osd, 0);
        };
        edit(window);
        // Every missing key goes back to the snapshot and every present key to the file, so the
        // result matches start-up.
        LoadSettings(window, c.file, &created);
        EXPECT_EQ(Saved(window), Saved(atStartUp)) << c.what << ": edits discarded";
        // These are checked directly as well as through the save: FromStateEnabled has no key of
        // its own in the saved list, so the save comparison cannot show it.
        EXPECT_EQ(window.Get(ClickMode), atStartUp.Get(ClickMode)) << c.what;
        EXPECT_EQ(window.Get(FromStateEnabled), atStartUp.Get(FromStateEnabled)) << c.what;

        // Without it a missing key keeps the control's state: the reason it is given.
        ArraySettings kept;
        LoadSettings(kept, c.file);
        edit(kept);
        LoadSettings(kept, c.file);
        // This differs for every case because HotKeyVolumeUp is missing from each file, and a
        // missing HotKeys key keeps the edited 0xC026.
        EXPECT_NE(Saved(kept), Saved(atStartUp)) << c.what;
    }
}

// All four launcher keys and both click mode keys are set to 1, and the key read last wins:
// ClickAction ends on WinVolContr's item 3 and ClickMode on SinglClick's 1.
TEST(SettingsTable, TheLastOfSeveralChoicesWins) {
    ArraySettings settings;
    LoadSettings(settings, TextFile{}
                               .Put(L"Options", L"Options", L"1")
                               .Put(L"Options", L"SurMix", L"1")
                               .Put(L"Options", L"KXMixer", L"1")
                               .Put(L"Options", L"WinVolContr", L"1")
                               .Put(L"Options", L"DblClick", L"1")
                               .Put(L"Options", L"SinglClick", L"1"));
    EXPECT_EQ(settings.Get(ClickAction), 3);
    EXPECT_EQ(settings.Get(ClickMode), 1);
}

TEST(SettingsTable, WhatIsSavedLoadsBackTheSame) {
    ArraySettings saved;
    LoadSettings(saved, TextFile{});
    // Every value is one the read rules take as it is. Step 7 and MaxLevel 42 are in range, and
    // none of the hot keys has bits 8 to 12 set, so the fold leaves them alone.
    const std::pair<Setting, int32_t> changes[] = {
        {HotKeySetting(0), 0xC026}, {HotKeySetting(6), 0x2041}, {HotKeySetting(8), 0xE04D}, {ClickAction, 2},
        {ClickMode, 1},             {Language, 1},              {UpFromMute, 1},          {FromStateEnabled, 1},
        {DownFromMute, 1},          {ShowHint, 1},              {FromState, 2},           {Startup, 1},
        {Wheel, 0},                 {Step, 7},                  {AnyPlayer, 0},           {Osd, 0},
        {LevelIcon, 0},             {MicIcon, 0},               {MaxLevel, 42},           {HotKeySetting(9), 0xC04D},
        {MicDevices, 1},
        {HotKeySetting(12), 0x6041},
    };
    for (const auto& [setting, value] : changes) saved.Set(setting, value);
    RecordingSink sink;
    SaveSettings(saved, sink);

    TextFile file;
    for (const std::wstring& line : sink.lines) {
        // Each line is section/key=value. The first slash and the first equals sign split it,
        // which works while names hold neither.
        const size_t slash = line.find(L'/'), equals = line.find(L'=');
        if (slash == std::wstring::npos) continue;  // the run value step
        file.Put(line.substr(0, slash).c_str(), line.substr(slash + 1, equals - slash - 1).c_str(),
                 line.substr(equals + 1).c_str());
    }
    ArraySettings loaded;
    LoadSettings(loaded, file);
    // Compares every setting, FromStateEnabled included, which comes back through UpFromMute.
    for (int s = 0; s < kSettingCount; ++s) {
        EXPECT_EQ(loaded.Get(static_cast<Setting>(s)), saved.Get(static_cast<Setting>(s))) << "setting " << s;
    }
}

// A language file is chosen by Lang=1 and its name in Extras; without the file, or with Lang
// anything else, the built-in languages stay as they were.
TEST(SettingsTable, ALanguageFileIsLangOneAndItsName) {
    const struct {
        const char* what;
        const wchar_t* lang;
        const wchar_t* name;
        int32_t item;             // the language box's item then
        const wchar_t* savedName;  // what Extras' Language is saved as
    } cases[] = {
        {"a file that is there", L"1", L"de", 2, L"de"},
        {"the second file", L"1", L"he", 3, L"he"},
        {"a file that is gone speaks English", L"1", L"fr", 1, L""},
        {"Lang 0 stays Russian", L"0", L"de", 0, L""},
        {"no name is English", L"1", nullptr, 1, L""},
        {"an empty name is English", L"1", L"", 1, L""},
        {"no Lang is the designed Russian", nullptr, L"de", 0, L""},
        {"Lang 2 is Russian", L"2", L"de", 0, L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window's language is -1, so languagesApplied shows exactly the switches this load
        // made.
        ArraySettings settings;
        TextFile file;
        if (c.lang) file.Put(L"Options", L"Lang", c.lang);
        if (c.name) file.Put(L"Extras", L"Language", c.name);
        LoadSettings(settings, file);
        EXPECT_EQ(settings.Get(Language), c.item);
        // Read without a window (the command line), the same choice.
        const StoredLanguage stored = ReadStoredLanguage(file);
        // ReadStoredLanguage reduces the choice to Lang 1 or 0 and gives back the name as written.
        // A gone file such as fr still comes back as fr, while the window falls back to English.
        EXPECT_EQ(stored.lang, c.item >= 1 ? 1 : 0);
        EXPECT_EQ(stored.file, c.name ? c.name : L"");
        EXPECT_EQ(settings.languagesApplied, std::vector<int32_t>{c.item});  // one switch, not two
        RecordingSink sink;
        SaveSettings(settings, sink);
        const auto has = [&](const std::wstring& line) {
            return std::find(sink.lines.begin(), sink.lines.end(), line) != sink.lines.end();
        };
        // A file item saves Lang=1 with its name, English saves Lang=1 with an empty name, and
        // Russian saves Lang=0.
        EXPECT_TRUE(has(c.item >= 1 ? L"Options/Lang=1" : L"Options/Lang=0"));
        EXPECT_TRUE(has(std::wstring(L"Extras/Language=") + c.savedName));
    }
}

TEST(SettingsTable, NeitherChoiceSavesZeros) {
    // Starts from the constructor state without a load. ClickMode -1 and FromState 0 mean that
    // neither group has a button chosen, and each group's keys are expected to save as 0.
    ArraySettings settings;
    settings.Set(ClickMode, -1);
    settings.Set(FromState, 0);
    RecordingSink sink;
    SaveSettings(settings, sink);
    for (const wchar_t* line : {L"Options/DblClick=0", L"Options/SinglClick=0", L"Options/FromState=0"}) {
        EXPECT_NE(std::find(sink.lines.begin(), sink.lines.end(), line), sink.lines.end()) << line;
    }
}

TEST(SettingsTable, AFailedWriteEndsTheSaveThere) {
    // Finds the index of Startup in the table, which is also the number of key writes made before
    // it.
    const auto startupAt = [] {
        for (size_t i = 0; i < SettingsKeys().size(); ++i) {
            if (std::wstring(SettingsKeys()[i].key) == L"Startup") return static_cast<int>(i);
        }
        return -1;
    }();
    // Greater than 0 means the key was found and that a failure at it differs from the failure at
    // 0.
    ASSERT_GT(startupAt, 0);
    for (int failAt : {0, 5, startupAt}) {
        ArraySettings settings;
        // Startup ticked makes the run value step add the value, giving the line checked below.
        settings.Set(Startup, 1);
        RecordingSink sink;
        sink.failAt = failAt;
        EXPECT_THROW(SaveSettings(settings, sink), std::runtime_error) << failAt;
        // The keys before it are written; the run value only when the failure is at Startup.
        const bool runValueSet = failAt == startupAt;
        // failAt key writes succeed before the refused one, and at Startup the run value line
        // comes first. So 0 gives no lines, and startupAt gives startupAt plus one.
        EXPECT_EQ(sink.lines.size(), static_cast<size_t>(failAt) + (runValueSet ? 1 : 0)) << failAt;
        EXPECT_EQ(!sink.lines.empty() && sink.lines.back() == L"run value added", runValueSet) << failAt;
    }
}

TEST(SettingsTable, EveryHotKeyRowHasItsKeyOnce) {
    std::map<std::wstring, int> seen;
    // Counts each section/key pair without regard to case, as the file matches them, so a pair
    // repeated in other case counts twice.
    for (const SettingsKey& k : SettingsKeys()) ++seen[Lower(k.section) + L"/" + Lower(k.key)];
    for (const auto& [key, count] : seen) EXPECT_EQ(count, 1) << std::string(key.begin(), key.end());
    // Each hot key row's atom name must be a key in HotKeys for the designed rows and in Extras
    // for the rest.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const std::wstring section = row < kDesignedHotKeyRowCount ? L"hotkeys" : L"extras";
        EXPECT_EQ(seen.count(section + L"/" + Lower(kHotKeyRows[row].atomName)), 1u) << row;
    }
}

}  // namespace
}  // namespace sonaro
