// The settings file: loading it into the controls and saving them, against the real profile
// functions on a file beside the test program.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "common/expect_error.h"
#include "sys/program_error.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

class SettingsFile : public MainWindowTest {
protected:
    int CheckedLauncher() {
        const TRadioButton* buttons[] = {&form().RadioButtonOptions, &form().RadioButtonSurMix,
                                         &form().RadioButtonKXMixer, &form().RadioButtonWinVolContr};
        int checked = -1, count = 0;
        for (int i = 0; i < 4; ++i) {
            if (buttons[i]->Checked()) {
                checked = i;
                ++count;
            }
        }
        return count > 1 ? -2 : checked;
    }
};

TEST_F(SettingsFile, StartWithoutAFileKeepsTheDesignedStateAndCreatesNoFile) {
    form().ReadParams();
    EXPECT_EQ(ReadWholeFile(settingsPath), L"<missing>");
    for (int row = 0; row < 7; ++row) EXPECT_EQ(form().HotKeyField(row).HotKey(), 0) << row;
    EXPECT_EQ(CheckedLauncher(), 0);  // the options window
    EXPECT_EQ(form().RadioGroup1.ItemIndex(), -1);
    EXPECT_EQ(form().ComboBox1.ItemIndex(), 0);
    EXPECT_EQ(InstanceMessage, L"Одна копия программы \"Сонаро\" уже запущена!");
    for (const TCheckBox* box : {&form().CheckBox1, &form().CheckBox2, &form().CheckBox3, &form().CheckBox4}) {
        EXPECT_FALSE(box->Checked());
    }
    EXPECT_TRUE(form().RadioButton1.Checked());
    EXPECT_FALSE(form().RadioButton2.Checked());
    EXPECT_FALSE(form().RadioButton1.Enabled());
    EXPECT_FALSE(form().RadioButton2.Enabled());
}

TEST_F(SettingsFile, LauncherAndClickModeKeys) {
    const struct {
        const char* options;
        int launcherBefore;  // -1: leave as designed; else tick this one first
        int clickBefore;
        int launcher;
        int click;
    } cases[] = {
        {"Options=1\r\nSurMix=1\r\nKXMixer=1\r\nWinVolContr=1\r\nDblClick=1\r\nSinglClick=1\r\n", -1, -1, 3, 1},
        {"Options=0\r\nSurMix=0\r\nKXMixer=0\r\nWinVolContr=0\r\nDblClick=0\r\nSinglClick=0\r\n", 1, 0, 1, 0},
        {"KXMixer=1\r\nDblClick=1\r\n", -1, -1, 2, 0},
        // Only 1 ticks anything; a key that is there and not 1 changes nothing.
        {"Options=0\r\nSurMix=2\r\nKXMixer=0\r\nWinVolContr=0\r\nDblClick=0\r\nSinglClick=-1\r\n", 2, 1, 2, 1},
        // A missing key puts its item back as the window was created: Options ticked, the
        // click mode ticked now unticked.
        {"SurMix=2\r\n", 2, 1, 0, -1},
        {"SurMix=$1\r\nSinglClick=0x1\r\n", -1, -1, 1, 1},
    };
    for (const auto& c : cases) {
        TRadioButton* buttons[] = {&form().RadioButtonOptions, &form().RadioButtonSurMix, &form().RadioButtonKXMixer,
                                   &form().RadioButtonWinVolContr};
        if (c.launcherBefore >= 0) buttons[c.launcherBefore]->SetChecked(true);
        form().RadioGroup1.SetItemIndex(c.clickBefore);
        Load(std::string("[Options]\r\n") + c.options);
        EXPECT_EQ(CheckedLauncher(), c.launcher) << c.options;
        EXPECT_EQ(form().RadioGroup1.ItemIndex(), c.click) << c.options;
    }
}

TEST_F(SettingsFile, LanguageAndMuteOptions) {
    const struct {
        const char* options;
        int comboIndex;
        bool upFromMute;
        bool radio1, radio2;
    } cases[] = {
        {"Lang=1\r\nUpFromMute=1\r\nFromState=0\r\n", 1, true, true, false},
        {"Lang=2\r\nUpFromMute=1\r\nFromState=1\r\n", 0, true, false, true},
        {"Lang=0\r\nUpFromMute=0\r\nFromState=5\r\n", 0, false, false, true},
        {"Lang=-1\r\nUpFromMute=0\r\nFromState=-1\r\n", 0, false, false, true},
        {"Lang=abc\r\nUpFromMute=2\r\nFromState=0\r\n", 0, false, true, false},
    };
    for (const auto& c : cases) {
        Load(std::string("[Options]\r\n") + c.options);
        EXPECT_EQ(form().ComboBox1.ItemIndex(), c.comboIndex) << c.options;
        EXPECT_EQ(Application.Title(), c.comboIndex == 1 ? L"Sonaro" : L"Сонаро") << c.options;
        EXPECT_EQ(form().CheckBox1.Checked(), c.upFromMute) << c.options;
        // The dependent buttons follow the check box, whichever of them is ticked.
        EXPECT_EQ(form().RadioButton1.Enabled(), c.upFromMute) << c.options;
        EXPECT_EQ(form().RadioButton2.Enabled(), c.upFromMute) << c.options;
        EXPECT_EQ(form().RadioButton1.Checked(), c.radio1) << c.options;
        EXPECT_EQ(form().RadioButton2.Checked(), c.radio2) << c.options;
    }
}

TEST_F(SettingsFile, HotKeyValuesAreFoldedAndCleaned) {
    const struct {
        const char* value;
        uint16_t code;
    } cases[] = {
        {"49190", 0xC026},
        {"114726", 0xC026},  // 65536 + v
        {"$C026", 0xC026},
        {"0xC026", 0xC026},
        {"-16346", 0xC026},  // -16346 mod 65536 = 49190
        {"53030", 0xC026},   // bits 8 to 12 set ($1F00): dropped
        {"0", 0},
    };
    for (const auto& c : cases) {
        form().HotKeyVolumeUp.SetHotKey(0x2041);
        Load(std::string("[HotKeys]\r\nHotKeyVolumeUp=") + c.value + "\r\n");
        EXPECT_EQ(form().HotKeyVolumeUp.HotKey(), c.code) << c.value;
    }
    // Not a number: the field keeps its code.
    form().HotKeyVolumeUp.SetHotKey(0x2041);
    Load("[HotKeys]\r\nHotKeyVolumeUp=abc\r\n");
    EXPECT_EQ(form().HotKeyVolumeUp.HotKey(), 0x2041);
}

TEST_F(SettingsFile, MissingOptionKeysKeepWhatTheUserChose) {
    form().CheckBox3.SetChecked(true);
    form().CheckBox4.SetChecked(true);
    form().RadioButtonKXMixer.SetChecked(true);
    Load("[Options]\r\nDownFromMute=1\r\n");
    EXPECT_TRUE(form().CheckBox3.Checked());
    EXPECT_TRUE(form().CheckBox4.Checked());
    EXPECT_TRUE(form().CheckBox2.Checked());
    EXPECT_TRUE(form().RadioButtonKXMixer.Checked());
}

TEST_F(SettingsFile, StartupKeyTicksTheBoxWithoutTheRegistry) {
    Load("[Options]\r\nStartup=1\r\n");
    EXPECT_TRUE(form().CheckBox4.Checked());
    Load("[Options]\r\nStartup=0\r\n");
    EXPECT_FALSE(form().CheckBox4.Checked());
}

constexpr char kWrittenFile[] =
    "[HotKeys]\r\n"
    "HotKeyVolumeUp=49190\r\n"
    "HotKeyVolumeDown=49192\r\n"
    "HotKeyVolumeMute=0\r\n"
    "HotKeyReboot=0\r\n"
    "HotKeyShutDown=0\r\n"
    "HotKeyWinampNext=24615\r\n"
    "HotKeyWinampPrev=0\r\n"
    "[Options]\r\n"
    "Options=0\r\n"
    "SurMix=0\r\n"
    "KXMixer=1\r\n"
    "WinVolContr=0\r\n"
    "DblClick=0\r\n"
    "SinglClick=1\r\n"
    "Lang=1\r\n"
    "UpFromMute=1\r\n"
    "DownFromMute=0\r\n"
    "ShowHint=1\r\n"
    "FromState=1\r\n"
    "Startup=0\r\n";

// The settings beyond the design follow the designed sections, in a section of their own.
constexpr char kWrittenExtras[] =
    "[Extras]\r\n"
    "Wheel=1\r\n"
    "Step=1\r\n"
    "AnyPlayer=1\r\n"
    "HotKeyPlayPause=0\r\n"
    "HotKeyNextDevice=0\r\n"
    "HotKeyMicMute=0\r\n"
    "HotKeyAppVolumeUp=0\r\n"
    "HotKeyAppVolumeDown=0\r\n"
    "HotKeyAppMute=0\r\n"
    "OSD=1\r\n"
    "LevelIcon=1\r\n"
    "MicIcon=1\r\n"
    "MaxLevel=100\r\n"
    "MicDevices=0\r\n"
    "Language=\r\n";  // a language file's name; Russian and English have none

TEST_F(SettingsFile, WritingANewFileGivesTheKeysInTheirOrder) {
    form().HotKeyVolumeUp.SetHotKey(0xC026);
    form().HotKeyVolumeDown.SetHotKey(0xC028);
    form().HotKeyWinampNext.SetHotKey(0x6027);
    form().RadioButtonKXMixer.SetChecked(true);
    form().RadioGroup1.SetItemIndex(1);
    form().ComboBox1.SetItemIndex(1);
    form().CheckBox1.SetChecked(true);
    form().CheckBox3.SetChecked(true);
    form().RadioButton2.SetChecked(true);
    form().WriteParams();
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), std::string(kWrittenFile) + kWrittenExtras);

    // Read back into a window in the designed state: the same settings.
    form().HotKeyVolumeUp.SetHotKey(0);
    form().RadioButtonOptions.SetChecked(true);
    form().ReadParams();
    EXPECT_EQ(form().HotKeyVolumeUp.HotKey(), 0xC026);
    EXPECT_TRUE(form().RadioButtonKXMixer.Checked());
    EXPECT_EQ(form().ComboBox1.ItemIndex(), 1);
}

TEST_F(SettingsFile, NothingChosenIsWrittenAsZero) {
    form().RadioButtonOptions.SetChecked(false);
    form().WriteParams();
    const std::string text = Narrow(ReadWholeFile(settingsPath));
    for (const char* line : {"Options=0\r\n", "DblClick=0\r\n", "SinglClick=0\r\n", "Lang=0\r\n", "FromState=0\r\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(SettingsFile, AnExistingFileIsUpdatedInPlace) {
    WriteWholeFile(settingsPath,
                   "; kept comment\r\n"
                   "[Options]\r\n"
                   "Lang=1\r\n"
                   "Unknown=42\r\n"
                   "[HotKeys]\r\n"
                   "HotKeyWinampPrev=5\r\n"
                   "[Other]\r\n"
                   "Stay=1\r\n");
    form().WriteParams();
    const std::string text = Narrow(ReadWholeFile(settingsPath));
    EXPECT_EQ(text.rfind("; kept comment\r\n[Options]\r\nLang=0\r\nUnknown=42\r\nOptions=1\r\n", 0), 0u) << text;
    EXPECT_NE(text.find("[HotKeys]\r\nHotKeyWinampPrev=0\r\nHotKeyVolumeUp=0\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("[Other]\r\nStay=1\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Startup=0\r\n[HotKeys]"), std::string::npos) << text;  // added at the end of its section
}

// A settings file whose fourth write fails, and a registry that counts its openings.
struct FailingWrites {
    static inline int writesLeft = 3;
    static inline int autoStartCalls = 0;
    static BOOL WINAPI Write(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
        if (key && writesLeft-- <= 0) return FALSE;
        return WritePrivateProfileStringW(section, key, value, file);
    }
    static LSTATUS WINAPI Open(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY) {
        ++autoStartCalls;
        return ERROR_ACCESS_DENIED;
    }
};

TEST_F(SettingsFile, AFailedWriteStopsWithTheErrorAndLeavesTheFileAsItWas) {
    FailingWrites::writesLeft = 3;
    FailingWrites::autoStartCalls = 0;
    SeamSwap profile(seams::Profile.WriteString, &FailingWrites::Write);
    SeamSwap registry(seams::Registry.OpenKeyEx, &FailingWrites::Open);
    form().HotKeyVolumeUp.SetHotKey(0xC026);
    form().ShowOptionsWindow();
    Click(form().OptionsButtonOk);  // Apply, through the window: the error box shows

    ASSERT_EQ(MessageBoxRecorder::Boxes.size(), 1u);
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].text, L"Unable to write to " + settingsPath + L".");
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].caption, Application.Title());
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].flags & (MB_ICONMASK | MB_TYPEMASK), UINT(MB_ICONERROR | MB_OK));
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].owner, form().Handle);  // modal to the options window
    // The keys written before the failure went into a copy, which is gone: no file, as before.
    EXPECT_EQ(ReadWholeFile(settingsPath), L"<missing>");
    EXPECT_EQ(FailingWrites::autoStartCalls, 0);  // the registry step did not run
    EXPECT_TRUE(IsWindowVisible(form().Handle));  // the window stays open
}

TEST_F(SettingsFile, AFolderInThePlaceOfTheFileIsReportedWithItsPath) {
    ASSERT_TRUE(CreateDirectoryW(settingsPath.c_str(), nullptr));
    ExpectProgramError([&] { form().WriteParams(); }, L"Unable to write to " + settingsPath);
    RemoveDirectoryW(settingsPath.c_str());
}

// The profile functions replaced by a file kept in memory: what the program reads is exactly
// what the test put there, and every write is seen in order.
struct MemoryProfile {
    using Entry = std::pair<std::wstring, std::wstring>;  // "Section/Key", value
    static inline std::vector<Entry> entries;
    static inline std::vector<std::wstring> writes;

    static DWORD WINAPI GetString(LPCWSTR section, LPCWSTR key, LPCWSTR fallback, LPWSTR out, DWORD size, LPCWSTR) {
        if (!section) {
            // The section names, each ended by a null, the list by one more; cut to the buffer
            // as the profile cuts it.
            std::wstring names;
            for (const auto& [name, stored] : entries) {
                const std::wstring s = name.substr(0, name.find(L'/')) + L'\0';
                if (names.find(s) == std::wstring::npos) names += s;
            }
            const size_t n = std::min<size_t>(names.size(), size - 2);
            names.copy(out, n);
            out[n] = out[n + 1] = L'\0';
            return static_cast<DWORD>(n);
        }
        std::wstring value = fallback;
        for (const auto& [name, stored] : entries) {
            if (name == std::wstring(section) + L"/" + key) value = stored;
        }
        const size_t n = std::min<size_t>(value.size(), size - 1);
        value.copy(out, n);
        out[n] = L'\0';
        return static_cast<DWORD>(n);
    }
    static BOOL WINAPI WriteString(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR) {
        if (section && key && value) writes.push_back(std::wstring(section) + L"/" + key + L"=" + value);
        return TRUE;
    }
};

class SettingsRoundTrip : public MainWindowTest {
protected:
    // The profile lives in memory: the save's copy beside the file is never written, and there
    // is nothing to put in the file's place.
    static BOOL WINAPI NothingToReplace(LPCWSTR, LPCWSTR, DWORD) { return TRUE; }

    SeamSwap<decltype(seams::Profile.GetString)> get{seams::Profile.GetString, MemoryProfile::GetString};
    SeamSwap<decltype(seams::Profile.WriteString)> write{seams::Profile.WriteString, MemoryProfile::WriteString};
    SeamSwap<decltype(seams::Files.MoveEx)> replace{seams::Files.MoveEx, NothingToReplace};
};

// Every key read into the controls comes back out unchanged, in the file's order; the values
// are such that each key moves its control away from the designed state.
TEST_F(SettingsRoundTrip, FileToControlsToFileGivesTheSameKeysAndValues) {
    const std::vector<std::vector<MemoryProfile::Entry>> files = {
        {{L"HotKeys/HotKeyVolumeUp", L"49190"}, {L"HotKeys/HotKeyVolumeDown", L"49192"},
         {L"HotKeys/HotKeyVolumeMute", L"8269"}, {L"HotKeys/HotKeyReboot", L"24658"},
         {L"HotKeys/HotKeyShutDown", L"32883"}, {L"HotKeys/HotKeyWinampNext", L"39"},
         {L"HotKeys/HotKeyWinampPrev", L"57381"}, {L"Options/Options", L"0"}, {L"Options/SurMix", L"0"},
         {L"Options/KXMixer", L"1"}, {L"Options/WinVolContr", L"0"}, {L"Options/DblClick", L"0"},
         {L"Options/SinglClick", L"1"}, {L"Options/Lang", L"1"}, {L"Options/UpFromMute", L"1"},
         {L"Options/DownFromMute", L"1"}, {L"Options/ShowHint", L"1"}, {L"Options/FromState", L"1"},
         {L"Options/Startup", L"0"}, {L"Extras/Wheel", L"0"}, {L"Extras/Step", L"7"}, {L"Extras/AnyPlayer", L"0"},
         {L"Extras/HotKeyPlayPause", L"49232"}, {L"Extras/HotKeyNextDevice", L"41038"},
         {L"Extras/HotKeyMicMute", L"49229"}, {L"Extras/HotKeyAppVolumeUp", L"24614"},
         {L"Extras/HotKeyAppVolumeDown", L"24616"}, {L"Extras/HotKeyAppMute", L"24653"}, {L"Extras/OSD", L"0"},
         {L"Extras/LevelIcon", L"0"}, {L"Extras/MicIcon", L"0"}, {L"Extras/MaxLevel", L"50"},
         {L"Extras/MicDevices", L"1"}, {L"Extras/Language", L""}},
        {{L"HotKeys/HotKeyVolumeUp", L"0"}, {L"HotKeys/HotKeyVolumeDown", L"0"},
         {L"HotKeys/HotKeyVolumeMute", L"0"}, {L"HotKeys/HotKeyReboot", L"0"}, {L"HotKeys/HotKeyShutDown", L"0"},
         {L"HotKeys/HotKeyWinampNext", L"0"}, {L"HotKeys/HotKeyWinampPrev", L"0"}, {L"Options/Options", L"0"},
         {L"Options/SurMix", L"1"}, {L"Options/KXMixer", L"0"}, {L"Options/WinVolContr", L"0"},
         {L"Options/DblClick", L"1"}, {L"Options/SinglClick", L"0"}, {L"Options/Lang", L"0"},
         {L"Options/UpFromMute", L"0"}, {L"Options/DownFromMute", L"0"}, {L"Options/ShowHint", L"0"},
         {L"Options/FromState", L"0"}, {L"Options/Startup", L"0"}, {L"Extras/Wheel", L"1"}, {L"Extras/Step", L"20"},
         {L"Extras/AnyPlayer", L"1"}, {L"Extras/HotKeyPlayPause", L"0"}, {L"Extras/HotKeyNextDevice", L"0"},
         {L"Extras/HotKeyMicMute", L"0"}, {L"Extras/HotKeyAppVolumeUp", L"0"}, {L"Extras/HotKeyAppVolumeDown", L"0"},
         {L"Extras/HotKeyAppMute", L"0"}, {L"Extras/OSD", L"1"}, {L"Extras/LevelIcon", L"1"},
         {L"Extras/MicIcon", L"1"}, {L"Extras/MaxLevel", L"100"}, {L"Extras/MicDevices", L"0"},
         {L"Extras/Language", L""}},
    };
    for (const auto& file : files) {
        MemoryProfile::entries = file;
        MemoryProfile::writes.clear();
        form().ReadParams();
        form().WriteParams();
        std::vector<std::wstring> expected;
        for (const auto& [name, value] : file) expected.push_back(name + L"=" + value);
        EXPECT_EQ(MemoryProfile::writes, expected);
    }
    EXPECT_EQ(form().ComboBox1.ItemIndex(), 0);  // the second file switched back to Russian
    EXPECT_TRUE(form().RadioButtonSurMix.Checked());
}

}  // namespace
}  // namespace sonaro::testing
