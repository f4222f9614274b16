#include "ui/program_commands.h"

#include <vector>

#include "app/diagnose_report.h"
#include "app/paths.h"
#include "app/product.h"
#include "sound/output_devices.h"
#include "sound/sound_commands.h"
#include "sound/volume_backends.h"
#include "sys/decimal_text.h"
#include "sys/handles.h"
#include "sys/program_error.h"
#include "sys/system_library.h"
#include "ui/dpi.h"
#include "ui/language_files.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

// The volume keys' rules with the step the command names instead of the chosen one.
class CommandStepHost final : public SoundCommandHost {
public:
    CommandStepHost(TForm1& form, uint32_t step) : form_(form), step_(step) {}
    bool UpFromMuteChecked() override { return form_.UpFromMuteChecked(); }
    bool FromZeroChecked() override { return form_.FromZeroChecked(); }
    bool DownFromMuteChecked() override { return form_.DownFromMuteChecked(); }
    void ShowSoundOnIcon() override { form_.ShowSoundOnIcon(); }
    void ShowSoundOffIcon() override { form_.ShowSoundOffIcon(); }
    uint32_t ChosenVolumeStep() override { return step_; }
    int32_t MaxLevelPercent() override { return form_.MaxLevelPercent(); }

private:
    TForm1& form_;
    uint32_t step_;
};

int Carry(TForm1& form, const CommandRecord& record) {
    const auto wanted = static_cast<CommandSwitch>(record.value);
    switch (static_cast<ProgramCommand>(record.command)) {
    case ProgramCommand::SetVolume: {
        const uint32_t r = SetVolumePercentCommand(form.Sound, form, static_cast<uint32_t>(record.value));
        form.ShowOsd();
        return r == 0 ? kCommandDone : kCommandCannotDo;
    }
    case ProgramCommand::VolumeUp:
    case ProgramCommand::VolumeDown: {
        CommandStepHost host(form, static_cast<uint32_t>(record.value) * VolumeStep);
        if (record.command == static_cast<uint32_t>(ProgramCommand::VolumeUp)) {
            VolumeUpCommand(form.Sound, host);
        } else {
            VolumeDownCommand(form.Sound, host);
        }
        form.ShowOsd();
        return kCommandDone;
    }
    case ProgramCommand::Mute: {
        // SoundOn is the program's belief: "on" mutes when it believes the sound is on.
        const bool toggle = wanted == CommandSwitch::Toggle || (wanted == CommandSwitch::On) == form.Sound.SoundOn;
        if (toggle) form.ToggleMuteCommand();
        return kCommandDone;
    }
    case ProgramCommand::MicMute: {
        // "on" is the microphone muted, as for the sound.
        const std::optional<bool> muted = form.Mic.Muted();
        if (!muted) return kCommandCannotDo;  // no capture device
        const bool mute = wanted == CommandSwitch::Toggle ? !*muted : wanted == CommandSwitch::On;
        return form.SetMicMuteCommand(mute) ? kCommandDone : kCommandCannotDo;
    }
    case ProgramCommand::NextDevice: {
        std::wstring name;
        if (!SwitchToNextOutputDevice(name)) return kCommandCannotDo;
        form.ShowOsd(name);
        return kCommandDone;
    }
    case ProgramCommand::Options:
        form.OptionsItem1Click();
        return kCommandDone;
    case ProgramCommand::Exit:
        form.FileExitItem1Click();
        return kCommandDone;
    case ProgramCommand::Diagnose:
        return WriteDiagnoseReport(form, CommandPath(record)) ? kCommandDone : kCommandCannotDo;
    case ProgramCommand::None:
        break;
    }
    return kCommandCannotDo;
}

// CreateFile's failure is INVALID_HANDLE_VALUE, which the owner must not close.
std::wstring WindowsLine() {
    // GetVersionEx tells a program without a manifest entry for the newest system an older
    // version; the kernel's own call tells the truth.
    RTL_OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    using RtlGetVersionCall = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    const auto rtlGetVersion =
        SystemFunction<RtlGetVersionCall>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
    if (!rtlGetVersion || rtlGetVersion(&version) != 0) version = {};
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    const wchar_t* architecture = L"other";
    switch (system.wProcessorArchitecture) {
    case PROCESSOR_ARCHITECTURE_AMD64: architecture = L"x64"; break;
    case PROCESSOR_ARCHITECTURE_INTEL: architecture = L"x86"; break;
    case PROCESSOR_ARCHITECTURE_ARM64: architecture = L"arm64"; break;
    default: break;
    }
    return DecimalText(version.dwMajorVersion) + L"." + DecimalText(version.dwMinorVersion) + L", build " +
           DecimalText(version.dwBuildNumber) + L", " + architecture + L", " + DecimalText(sizeof(void*) * 8) +
           L"-bit program";
}

std::wstring SettingsLine() {
    const std::wstring path = SettingsFilePath();
    std::wstring besideProgram = ExecutablePath();
    const size_t dot = besideProgram.find_last_of(L'.');
    if (dot != std::wstring::npos) besideProgram.replace(dot, std::wstring::npos, L".ini");
    std::wstring line = path + (path == besideProgram ? L", beside the program" : L", fallback in the user's folder");
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return line + L", not there yet (defaults used)";
    line += L", read";
    // Opening for writing changes nothing in the file.
    const UniqueHandle file(FileOrNull(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
    return line + (file ? L", writable" : L", not writable (error " + DecimalText(GetLastError()) + L")");
}

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT place, LPARAM data) {
    auto& text = *reinterpret_cast<std::wstring*>(data);
    const int dpi = MonitorDpi(monitor);
    if (!text.empty()) text += L"; ";
    text += DecimalText(place->right - place->left) + L"x" + DecimalText(place->bottom - place->top) + L" at " +
            DecimalText(dpi) + L" dpi (" + DecimalText(dpi * 100 / 96) + L" %)";
    return TRUE;
}

std::wstring ScalingLine() {
    std::wstring text;
    const PerMonitorScaling eachMonitor;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&text));
    return text.empty() ? L"no monitor" : text;
}

}  // namespace

int RunProgramCommand(TForm1& form, const CommandRecord& record) {
    try {
        return Carry(form, record);
    } catch (const ProgramError&) {
        return kCommandCannotDo;  // the mute switch refused; the command says so
    }
}

LRESULT ReceiveProgramCommand(TForm1& form, LPARAM copyData) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
    if (!data || data->dwData != kCommandMagic) return 0;  // not ours
    CommandRecord record;
    if (CheckCommandRecord(data->lpData, data->cbData, record) != RecordCheck::Valid) {
        return kCommandAnswer + kCommandBadInput;
    }
    return kCommandAnswer + RunProgramCommand(form, record);
}

bool WriteDiagnoseReport(TForm1& form, const std::wstring& path) {
    std::vector<ReportLine> lines;
    lines.push_back({L"version", L"" SONARO_FILE_VERSION_TEXT});
    lines.push_back({L"windows", WindowsLine()});
    lines.push_back({L"backend", std::wstring(MasterVolumeBackendChoice()) + L"; the program's view: volume " +
                                     DecimalText(VolumePercent(form.Sound.CurrentVolume, form.Sound.MaxVolume)) +
                                     L" %, sound " + (form.Sound.SoundOn ? L"on" : L"off")});
    lines.push_back({L"device", L"output " + DescribeDefaultDevice(eRender) + L"; input " +
                                    DescribeDefaultDevice(eCapture)});
    lines.push_back({L"settings", SettingsLine()});
    lines.push_back({L"tray", form.TrayVersion4() ? L"protocol version 4 accepted" : L"first protocol (version 4 refused)"});
    lines.push_back({L"scaling", ScalingLine()});
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const uint16_t code = form.HotKeys.Applied(row);
        const wchar_t* state = form.HotKeys.Registered(row)       ? L"registered"
                               : form.HotKeys.TakenElsewhere(row) ? L"held by another program"
                                                                  : L"none";
        lines.push_back({kHotKeyRows[row].atomName,
                         L"code " + DecimalText(code) + L", " + HotKeyCombinationText(code) + L", " + state});
    }
    const LanguageFile* chosen = ChosenLanguageFile();
    lines.push_back({L"language", std::wstring(chosen                             ? chosen->name + L" (file)"
                                               : form.ComboBox1.ItemIndex() == 1 ? L"English"
                                                                                  : L"Russian") +
                                      L"; " + DecimalText(InstalledLanguages().size()) + L" file(s) in " +
                                      LanguageFolder()});
    for (const std::wstring& problem : LanguageFileProblems()) lines.push_back({L"language-file", problem});
    const uint64_t now = GetTickCount64();
    if (RecentFailures.Count() == 0) lines.push_back({L"failure", L"none seen"});
    for (size_t i = 0; i < RecentFailures.Count(); ++i) {
        lines.push_back({L"failure", FailureText(RecentFailures.Recent(i), now)});
    }

    // The byte order mark lets older Notepads read the names of devices in any script.
    const std::string text = "\xEF\xBB\xBF" + DiagnoseReportText(lines);
    const UniqueHandle file(FileOrNull(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr)));
    DWORD written = 0;
    return file && WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
           written == text.size();
}

}  // namespace sonaro
