#include "app/program_entry.h"

#include <objbase.h>

#include <string>

#include "app/application.h"
#include "app/command_channel.h"
#include "app/settings_file.h"
#include "app/single_instance.h"
#include "sys/decimal_text.h"
#include "sys/program_error.h"
#include "sys/system_library.h"
#include "ui/dpi.h"
#include "ui/language_files.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"
#include "ui/shellUnit2.h"

namespace sonaro {

namespace {

// The system's own wording of an error code, without the line break it ends with.
std::wstring SystemErrorText(DWORD error) {
    wchar_t text[512];
    DWORD n = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                             512, nullptr);
    while (n > 0 && (text[n - 1] == L'\r' || text[n - 1] == L'\n' || text[n - 1] == L' ')) --n;
    if (n == 0) return L"System error " + DecimalText(error);
    return std::wstring(text, n);
}

// Without its application window or its main window the program would receive nothing and
// show nothing, and sit in its message loop until killed: it says why and ends instead.
int EndWithoutWindow(DWORD error) {
    Application.ShowException(ProgramError(SystemErrorText(error)));
    return error != ERROR_SUCCESS ? static_cast<int>(error) : 1;
}

// Asks the single-instance test once and keeps its answer: start-up asks it, and the entry then
// lets only the first copy take commands.
class InstanceAnswer final : public InstanceCheck {
public:
    explicit InstanceAnswer(InstanceCheck& check) : check_(check) {}
    bool IsFirstCopy() override {
        if (!asked_) first_ = check_.IsFirstCopy();
        asked_ = true;
        return first_;
    }
    bool FirstCopyKnown() const { return asked_ && first_; }

private:
    InstanceCheck& check_;
    bool asked_ = false;
    bool first_ = false;
};

// The command line's words in the program's language, looked up once it has something to say.
std::wstring InProgramLanguage(const CommandMessage& message) {
    static bool known = false;
    static Language language = Language::Russian;
    static const LanguageFile* file = nullptr;
    if (!known) {
        known = true;
        // The language box's choice as the settings file keeps it, read as the window reads it;
        // only read: the command line never writes the file.
        const StoredLanguage stored = ReadStoredLanguageOfFile();
        language = LanguageForIndex(stored.lang);
        if (language == Language::English && !stored.file.empty()) {
            ReadLanguageFiles(LanguageFolder());
            const int item = LanguageBoxItemOf(stored.file);
            // A file that is gone leaves English, as the window does.
            if (item >= 0) file = &InstalledLanguages()[static_cast<size_t>(item) - std::size(kComboBox1Items)].file;
        }
    }
    return CommandLineText(message, language, file);
}

}  // namespace

void RestrictLibrarySearchToSystemFolder() {
    // Looked up by name: Windows 7 has the call only with an update, and older systems not at
    // all. Where it is missing, the system's own safe search order applies.
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto restrict = SystemFunction<BOOL(WINAPI*)(DWORD)>(
        kernel ? GetProcAddress(kernel, "SetDefaultDllDirectories") : nullptr);
    if (restrict) restrict(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

int RunProgram(HINSTANCE instance) {
    // Without arguments the program starts as it always has. A command on the command line
    // goes to the copy that runs (started first as a process of its own when none does), and
    // this process ends with the command's exit code: whoever waits for it, a script, a
    // scheduled task or `start /wait`, is never left waiting on the resident copy.
    ParsedCommandLine command = ParseCommandLine(ProgramArguments());
    if (command.kind == ParsedCommandLine::Kind::Command) PrepareCommand(command);
    if (command.kind == ParsedCommandLine::Kind::BadInput) {
        AnswerCommand(command, kCommandBadInput, InProgramLanguage);
        return kCommandBadInput;
    }
    if (command.kind == ParsedCommandLine::Kind::Command) {
        const int code = SendToRunningCopy(command.record);
        AnswerCommand(command, code, InProgramLanguage);
        return code == kCommandNotTaken ? kCommandCannotDo : code;
    }
    static NamedEventInstanceCheck instances;
    static InstanceAnswer firstCopy(instances);

    // The endpoint volume of the default output device is reached through COM, on this thread,
    // for the program's life.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    // The windows of this thread follow the system's scaling; the on-screen display makes
    // itself aware of each monitor's own.
    UseSystemScalingForWindows();
    const bool applicationWindow = Application.Initialize(instance);
    const DWORD applicationError = GetLastError();
    Application.ShowMainForm = false;
    ShowWindow(Application.Handle(), SW_HIDE);
    Application.SetTitle(kInitialApplicationTitle);

    static TForm1 form1;
    form1.Instances = &firstCopy;
    Form1 = &form1;
    static TForm2 form2;
    Form2 = &form2;
    int exitCode = 0;
    if (!applicationWindow) {
        exitCode = EndWithoutWindow(applicationError);
    } else if (!form1.CreateWindowOnly(instance)) {
        exitCode = EndWithoutWindow(GetLastError());
    } else {
        Guarded([&] {
            form1.FormCreate();
            return LRESULT{0};
        });
        Guarded([&] {
            form2.Create(instance);
            return LRESULT{0};
        });
        if (firstCopy.FirstCopyKnown() && !Application.Terminated()) TakeCommands(form1.Handle);
        Application.Run();
    }

    if (form1.Handle) DestroyWindow(form1.Handle);
    if (form2.Handle) DestroyWindow(form2.Handle);
    Application.Destroy();
    // Sound objects go before COM does.
    form1.Sound.UseBackend(nullptr);
    if (SUCCEEDED(com)) CoUninitialize();
    return exitCode;
}

}  // namespace sonaro
