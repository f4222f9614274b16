/*
 * Carries out commands for the main window and builds the diagnostic report. FormCommandHost
 * answers the dispatcher from the form's controls and forwards its display requests to the form,
 * its tray icon and its on-screen display. A command arriving by WM_COPYDATA is checked by magic
 * number and by CheckCommandRecord, runs through RunProgramCommand and CarryOutCommand, and its
 * result, offset by kCommandAnswer, becomes the message's reply. SendDiagnoseReport collects one
 * line per topic, passes each value through WithoutProfileFolder and sends the text to another
 * process's report window with a timeout.
 */
#include "ui/program_commands.h"

#include <utility>
#include <vector>

#include "app/diagnose_report.h"
#include "app/paths.h"
#include "app/product.h"
#include "app/settings_values.h"
#include "sound/output_devices.h"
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

// The longest wait for the report window to take the report.
constexpr UINT kReportMilliseconds = 15000;

#if defined(__x86_64__) || defined(_M_X64)
// The machine this program was built for, chosen by the compiler's target macros and compared with
// the native one in the report.
constexpr uint16_t kProgramMachine = IMAGE_FILE_MACHINE_AMD64;
#elif defined(__aarch64__) || defined(_M_ARM64)
constexpr uint16_t kProgramMachine = IMAGE_FILE_MACHINE_ARM64;
#else
constexpr uint16_t kProgramMachine = IMAGE_FILE_MACHINE_I386;
#endif

// The machine Windows runs on. A 32-bit x86 program on ARM64 is told "x86" by
// GetNativeSystemInfo; IsWow64Process2 (Windows 10 1709 on, the first Windows to run x86
// programs on ARM64) tells the truth.
uint16_t NativeMachine() {
    using Wow64Process2Call = BOOL(WINAPI*)(HANDLE, USHORT*, USHORT*);
    // Looked up at run time, as older kernels lack the function; when it is missing or fails, the
    // native system info answers instead.
    const auto wow64Process2 = SystemFunction<Wow64Process2Call>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "IsWow64Process2"));
    USHORT process = 0, native = 0;
    // native is the system's machine, whatever emulation the process runs under.
    if (wow64Process2 && wow64Process2(GetCurrentProcess(), &process, &native)) return native;
    SYSTEM_INFO system{};
    GetNativeSystemInfo(&system);
    return MachineOfProcessorArchitecture(system.wProcessorArchitecture);
}

std::wstring WindowsLine() {
    // GetVersionEx tells a program without a manifest entry for the newest system an older
    // version; the kernel's own call tells the truth.
    RTL_OSVERSIONINFOW version{};
    version.dwOSVersionInfoSize = sizeof version;
    using RtlGetVersionCall = LONG(WINAPI*)(RTL_OSVERSIONINFOW*);
    const auto rtlGetVersion =
        SystemFunction<RtlGetVersionCall>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion"));
    // A missing call or a failure zeroes the structure, so the line reads 0.0, build 0 rather than
    // uninitialised fields.
    if (!rtlGetVersion || rtlGetVersion(&version) != 0) version = {};
    return DecimalText(version.dwMajorVersion) + L"." + DecimalText(version.dwMinorVersion) + L", build " +
           DecimalText(version.dwBuildNumber) + L", " + ArchitectureText(NativeMachine(), kProgramMachine);
}

std::wstring SettingsLine() {
    const std::wstring path = SettingsFilePath();
    // The path in use is compared with the one beside the executable to tell which of the two was
    // chosen.
    const std::wstring besideProgram = SettingsPathForModule(ExecutablePath());
    std::wstring line = path + (path == besideProgram ? L", beside the program" : L", fallback in the user's folder");
    const DWORD attributes = GetFileAttributesW(path.c_str());
    // A missing file ends the line there, and nothing is opened.
    if (attributes == INVALID_FILE_ATTRIBUTES) return line + L", not there yet (defaults used)";
    line += L", read";
    // Opening for writing changes nothing in the file.
    const UniqueHandle file(FileOrNull(
        CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr)));
    // OPEN_EXISTING never creates the file; a failed open puts its error code in the line.
    return line + (file ? L", writable" : L", not writable (error " + DecimalText(GetLastError()) + L")");
}

// EnumDisplayMonitors callback: appends each monitor as width x height with its DPI and that DPI
// as a percentage of 96, joined by semicolons. Example: 120 dpi gives 120*100/96 = 125 %.
BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT place, LPARAM data) {
    auto& text = *reinterpret_cast<std::wstring*>(data);
    const int dpi = MonitorDpi(monitor);
    if (!text.empty()) text += L"; ";
    text += DecimalText(place->right - place->left) + L"x" + DecimalText(place->bottom - place->top) + L" at " +
            DecimalText(dpi) + L" dpi (" + DecimalText(dpi * 100 / 96) + L" %)";
    // TRUE keeps the enumeration going over every monitor.
    return TRUE;
}

std::wstring ScalingLine() {
    std::wstring text;
    const PerMonitorScaling eachMonitor;
    EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&text));
    // The text stays empty only when no monitor was enumerated.
    return text.empty() ? L"no monitor" : text;
}

}  // namespace

// Each of these members reads a form control or forwards to a form method; the host keeps no state
// beyond the form reference.
bool FormCommandHost::UpFromMuteChecked() { return form_.CheckBox1.Checked(); }
bool FormCommandHost::FromZeroChecked() { return form_.RadioButton1.Checked(); }
bool FormCommandHost::DownFromMuteChecked() { return form_.CheckBox2.Checked(); }
void FormCommandHost::ShowSoundOnIcon() { form_.ShowSoundOnIcon(); }
void FormCommandHost::ShowSoundOffIcon() { form_.ShowSoundOffIcon(); }
uint32_t FormCommandHost::ChosenVolumeStep() { return form_.ChosenVolumeStep(); }
int32_t FormCommandHost::MaxLevelPercent() { return form_.AppliedMaxLevel(); }
bool FormCommandHost::AnyPlayerChecked() { return form_.CheckBoxAnyPlayer.Checked(); }
void FormCommandHost::ShowLevel(const std::wstring& deviceName, bool limited) { form_.ShowOsd(deviceName, limited); }
void FormCommandHost::ShowMicrophone(std::optional<bool> muted) { form_.ShowMicMuteCommand(muted); }
void FormCommandHost::RemoveTrayIcon() { form_.RemoveTrayIcon(); }
void FormCommandHost::ShowOptionsWindow() { form_.OptionsItem1Click(); }
void FormCommandHost::Exit() { form_.FileExitItem1Click(); }
bool FormCommandHost::SendReport(HWND asker) { return SendDiagnoseReport(form_, asker); }

// The display names the program in front and shows what its sessions now have.
void FormCommandHost::ShowFrontProgram(const FrontProgramResult& result) {
    // Nothing is shown unless the program is in front and the display option is on.
    if (!result.inFront || !form_.CheckBoxOsd.Checked()) return;
    OsdContent content;
    if (result.found) {
        // Found: the band follows mute and volume on the full volume scale, and the program's name
        // fills the name line.
        content.band = BandForLevel(!result.muted, result.volume, kVolumeScaleMax);
        content.volume = result.volume;
        content.maxVolume = kVolumeScaleMax;
        content.deviceName = result.name;
    } else {
        // Not found: the muted picture, no bar, and a "no sound from" text in the name line, from
        // the chosen language file when one is loaded, else the built-in text, English when the
        // combo box's second item is chosen.
        content.band = LevelBand::Muted;
        if (const LanguageFile* file = ChosenLanguageFile()) {
            const std::wstring name[] = {result.name};
            content.deviceName = FormatText(file->Text(OtherKeyIndex(OtherText::NoSoundFrom)), name);
        } else {
            content.deviceName = NoSoundText(result.name, form_.ComboBox1.ItemIndex() == 1);
        }
        content.levelShown = false;
    }
    form_.Osd.Show(content);
}

int CarryOutCommand(TForm1& form, CommandId id, const CommandArguments& arguments) {
    // host and place are built on the stack for this call only; CommandPlace refers to the form's
    // Sound and Mic and to host.
    form.PullBacks.Release();
    FormCommandHost host(form);
    CommandPlace place{form.Sound, form.Mic, host};
    return CarryOut(id, arguments, place);
}

int RunProgramCommand(TForm1& form, const CommandRecord& record, HWND asker) {
    try {
        // The record's value and path become the arguments, with asker carried along so a report
        // command can answer that window.
        return CarryOutCommand(form, static_cast<CommandId>(record.command),
                               {record.value, CommandPath(record), nullptr, asker});
    } catch (const ProgramError&) {
        return kCommandCannotDo;  // the mute switch refused; the command says so
    }
}

LRESULT ReceiveProgramCommand(TForm1& form, WPARAM sender, LPARAM copyData) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(copyData);
    // Anything without the command magic gets zero; every answer of ours is kCommandAnswer plus a
    // result code, kCommandBadInput for a record that fails the check.
    if (!data || data->dwData != kCommandMagic) return 0;  // not ours
    CommandRecord record;
    if (CheckCommandRecord(data->lpData, data->cbData, record) != RecordCheck::Valid) {
        return kCommandAnswer + kCommandBadInput;
    }
    // For WM_COPYDATA the WPARAM is the sending window.
    return kCommandAnswer + RunProgramCommand(form, record, reinterpret_cast<HWND>(sender));
}

bool SendDiagnoseReport(TForm1& form, HWND asker) {
    // Only to the report window of another process: the one the command came from, whose user
    // then writes it where that user may.
    wchar_t className[16] = {};
    DWORD process = 0;
    GetWindowThreadProcessId(asker, &process);
    // Refuses a null asker, a window of this same process, or one whose class name is not the
    // report window's.
    if (!asker || process == GetCurrentProcessId() || !GetClassNameW(asker, className, 16) ||
        lstrcmpW(className, kReportWindowClass) != 0) {
        return false;
    }
    std::vector<ReportLine> lines;
    // The empty wide literal turns the version macro's narrow text into a wide string by
    // concatenation.
    lines.push_back({L"version", L"" SONARO_FILE_VERSION_TEXT});
    lines.push_back({L"windows", WindowsLine()});
    HRESULT probe = S_OK;
    // probe receives the backend check's result; a failure is appended in hexadecimal.
    std::wstring backend = MasterVolumeBackendChoice(&probe);
    if (FAILED(probe)) backend += L" (error " + HexText(static_cast<uint32_t>(probe)) + L")";
    // The volume and sound state come from the form's stored fields, not from a fresh read of the
    // device.
    lines.push_back({L"backend", backend + L"; the program's view: volume " +
                                     DecimalText(VolumePercent(form.Sound.CurrentVolume, form.Sound.MaxVolume)) +
                                     L" %, sound " + (form.Sound.SoundOn ? L"on" : L"off")});
    lines.push_back({L"device", L"output " + DescribeDefaultDevice(eRender) + L"; input " +
                                    DescribeDefaultDevice(eCapture)});
    lines.push_back({L"settings", SettingsLine()});
    lines.push_back({L"tray", form.TrayVersion4() ? L"protocol version 4 accepted" : L"first protocol (version 4 refused)"});
    lines.push_back({L"scaling", ScalingLine()});
    // One line per hot-key row, keyed by its atom name: the applied code, its combination name
    // when nonzero, and whether it is registered, held by another program, or neither.
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        const uint16_t code = form.HotKeys.Applied(row);
        const wchar_t* state = form.HotKeys.Registered(row)       ? L"registered"
                               : form.HotKeys.TakenElsewhere(row) ? L"held by another program"
                                                                  : L"none";
        lines.push_back({kHotKeyRows[row].atomName,
                         L"code " + DecimalText(code) + L", " +
                             (code ? TForm1::HotKeyCombinationName(code) : std::wstring(L"none")) + L", " + state});
    }
    // The page "More".
    const int32_t limit = form.AppliedMaxLevel();  // the one applied, which the commands keep to
    std::wstring more = L"step " + DecimalText(form.StepPercent()) + L" %, limit ";
    // A limit at kNoMaxLevelPercent or above reads as none.
    more += limit < kNoMaxLevelPercent ? DecimalText(limit) + L" %" : L"none";
    // The pairs hold references to the check boxes, read once each in the loop below.
    const std::pair<const wchar_t*, const TCheckBox&> boxes[] = {
        {L", wheel ", form.CheckBoxWheel},           {L", display ", form.CheckBoxOsd},
        {L", level icon ", form.CheckBoxLevelIcon}, {L", any player ", form.CheckBoxAnyPlayer},
        {L", microphone icon ", form.CheckBoxMicIcon}};
    for (const auto& [name, box] : boxes) {
        more += name;
        more += box.Checked() ? L"on" : L"off";
    }
    more += form.RadioButtonMicAll.Checked() ? L", microphones all" : L", microphones default";
    lines.push_back({L"more", more});
    const LanguageFile* chosen = ChosenLanguageFile();
    // The loaded file's name, else the built-in language by the combo box's index, then the number
    // of installed files and their folder.
    lines.push_back({L"language", std::wstring(chosen                             ? chosen->name + L" (file)"
                                               : form.ComboBox1.ItemIndex() == 1 ? L"English"
                                                                                  : L"Russian") +
                                      L"; " + DecimalText(InstalledLanguages().size()) + L" file(s) in " +
                                      LanguageFolder()});
    for (const std::wstring& problem : LanguageFileProblems()) lines.push_back({L"language-file", problem});
    // One instant for every failure line, so all their ages are measured from the same moment.
    const uint64_t now = GetTickCount64();
    if (RecentFailures.Count() == 0) lines.push_back({L"failure", L"none seen"});
    for (size_t i = 0; i < RecentFailures.Count(); ++i) {
        lines.push_back({L"failure", FailureText(RecentFailures.Recent(i), now)});
    }

    // The profile is used only if it fit: GetEnvironmentVariableW returns the needed size,
    // MAX_PATH or more, when the buffer is too small, and zero when the variable is missing.
    wchar_t profile[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH);
    for (ReportLine& line : lines) line.value = WithoutProfileFolder(line.value, n < MAX_PATH ? profile : L"");
    // The byte order mark lets older Notepads read the names of devices in any script.
    const std::string text = "\xEF\xBB\xBF" + DiagnoseReportText(lines);
    // The report travels as bytes tagged with kReportMagic; the size leaves out the string's
    // terminating zero.
    COPYDATASTRUCT data{kReportMagic, static_cast<DWORD>(text.size()), const_cast<char*>(text.data())};
    DWORD_PTR answer = 0;
    // A timeout bounds how long an unresponsive report window can hold this thread; a failed or
    // timed-out send is noted as a failure.
    if (!seams::Commands.SendMessageTimeout(asker, WM_COPYDATA, reinterpret_cast<WPARAM>(form.Handle),
                                            reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, kReportMilliseconds,
                                            &answer)) {
        seams::NoteFailure("SendMessageTimeout report", GetLastError());
        return false;
    }
    // Success only when the receiver answers kReportTaken.
    return answer == kReportTaken;
}

}  // namespace sonaro
