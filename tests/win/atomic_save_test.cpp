// Saving the settings file in one step: the keys are written into a copy beside the file, which
// takes the file's place only when every write has succeeded. Against the real profile and file
// functions of Wine, with single steps made to fail through the seams.
#include <algorithm>
#include <string>
#include <vector>

#include "sys/program_error.h"
#include "app/settings_table.h"
#include "app/staged_profile_file.h"
#include "test_support.h"

namespace sonaro::testing {
namespace {

// What the program asks of the profile functions, passed on to the real ones.
struct ProfileWrite {
    // One recorded key write. The file is kept so that a test can check that no write went to the
    // settings file itself.
    std::wstring section, key, value, file;
};
// Key writes in the order they succeeded. Calls with a null key pass through without being
// recorded.
std::vector<ProfileWrite> Writes;
int WritesBeforeFailure = -1;  // -1: none fails

// Only calls with a key count toward a failure. Once the count reaches zero, every further key
// write fails with ERROR_DISK_FULL and is neither made nor recorded. Null-key calls, such as the
// cache flush, still reach the real function. With WritesBeforeFailure = 3, the first three keys
// are written and the fourth fails.
BOOL WINAPI RecordWrite(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    if (key) {
        if (WritesBeforeFailure == 0) {
            SetLastError(ERROR_DISK_FULL);
            return FALSE;
        }
        if (WritesBeforeFailure > 0) --WritesBeforeFailure;
        Writes.push_back({section ? section : L"", key, value ? value : L"", file});
    }
    return WritePrivateProfileStringW(section, key, value, file);
}

int RegistryOpenings = 0;
// Refuses and counts every opening, so a test sees whether the save reached its registry step
// without the real registry being touched.
LSTATUS WINAPI CountRegistryOpening(HKEY, LPCWSTR, DWORD, REGSAM, PHKEY) {
    ++RegistryOpenings;
    return ERROR_ACCESS_DENIED;
}

// A file step that fails, as the system reports it.
BOOL WINAPI CopyRefused(LPCWSTR, LPCWSTR, BOOL) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}
BOOL WINAPI CopyFailingHalfway(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
    // The real copy is made and then reported as failed, leaving a file at the target for the
    // failed save to remove.
    CopyFileW(from, to, failIfExists);  // a part of the copy is there
    SetLastError(ERROR_DISK_FULL);
    return FALSE;
}
BOOL WINAPI ReplaceRefused(LPCWSTR, LPCWSTR, DWORD) {
    SetLastError(ERROR_SHARING_VIOLATION);  // another program has the file open
    return FALSE;
}
DWORD ReplaceFlags = 0;
// Keeps the flags of the last replace and does the real move, so a test can check which flags the
// save asks for.
BOOL WINAPI RecordReplace(LPCWSTR from, LPCWSTR to, DWORD flags) {
    ReplaceFlags = flags;
    return MoveFileExW(from, to, flags);
}
BOOL WINAPI DeleteRefused(LPCWSTR) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

// A file the program did not write. It has a comment before the first section, an unknown key, a
// comment inside a section, keys in another order and a section of its own. Writing key by key in
// place keeps all of this, and the saved file is compared against that.
constexpr char kHandWritten[] =
    "; written by hand\r\n"
    "[Options]\r\n"
    "Lang=1\r\n"
    "Unknown=42\r\n"
    "; a comment inside a section\r\n"
    "[HotKeys]\r\n"
    "HotKeyWinampPrev=5\r\n"
    "HotKeyVolumeUp=$C026\r\n"
    "[Other]\r\n"
    "Stay=1\r\n";

class AtomicSave : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        Writes.clear();
        WritesBeforeFailure = -1;
        RegistryOpenings = 0;
        // folder keeps its trailing backslash, so folder + name gives the settings path again.
        folder = settingsPath.substr(0, settingsPath.find_last_of(L'\\') + 1);
        name = settingsPath.substr(folder.size());
        // The reference file sits beside the settings file and starts with its name, so
        // FilesOfTheSettings leaves it out by name.
        reference = settingsPath + L".in-place";
        RemoveLeftovers();
    }
    void TearDown() override {
        RemoveLeftovers();
        MainWindowTest::TearDown();
    }

    // Every file beside the test program whose name begins with the settings file's name
    // (the settings file itself included).
    std::vector<std::wstring> FilesOfTheSettings() const {
        std::vector<std::wstring> found;
        WIN32_FIND_DATAW data;
        // The pattern matches the settings file, any copy named after it and any folder at such a
        // name.
        const HANDLE search = FindFirstFileW((settingsPath + L"*").c_str(), &data);
        if (search == INVALID_HANDLE_VALUE) return found;
        do {
            if (std::wstring(data.cFileName) != name + L".in-place") found.push_back(data.cFileName);
        } while (FindNextFileW(search, &data));
        FindClose(search);
        return found;
    }
    void RemoveLeftovers() const {
        for (const std::wstring& file : FilesOfTheSettings()) {
            // Read-only is cleared first because some tests leave read-only files. A folder cannot
            // be deleted as a file, so it is removed as a folder instead.
            SetFileAttributesW((folder + file).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (!DeleteFileW((folder + file).c_str())) RemoveDirectoryW((folder + file).c_str());
        }
        DeleteFileW(reference.c_str());
    }

    // Some settings that differ from the designed state.
    void ChangeSettings() {
        form().HotKeyVolumeUp.SetHotKey(0xC026);
        form().HotKeyWinampNext.SetHotKey(0x6027);
        form().RadioButtonKXMixer.SetChecked(true);
        form().RadioGroup1.SetItemIndex(1);
        form().CheckBox3.SetChecked(true);
        form().CheckBox4.SetChecked(true);
    }

    // The same writes made in place, key by key, on a copy of what the file held before: how
    // the file was saved before saves were made atomic.
    std::string WrittenInPlace(const char* before) const {
        DeleteFileW(reference.c_str());
        // A null before means there is no file at the start, so the writes create the file, as the
        // save does.
        if (before) WriteWholeFile(reference, before);
        for (const ProfileWrite& w : Writes) {
            WritePrivateProfileStringW(w.section.c_str(), w.key.c_str(), w.value.c_str(), reference.c_str());
        }
        // A null section, key and value flush the profile cache to the file, so what is read back
        // is complete.
        WritePrivateProfileStringW(nullptr, nullptr, nullptr, reference.c_str());
        return Narrow(ReadWholeFile(reference));
    }

    std::wstring WriteParamsError() {
        try {
            form().WriteParams();
        } catch (const ProgramError& e) {
            return e.Message();
        }
        return L"<no error>";
    }

    std::wstring folder, name, reference;
    // For every test, key writes go through RecordWrite, and registry openings are refused and
    // counted.
    SeamSwap<decltype(seams::Profile.WriteString)> profile{seams::Profile.WriteString, RecordWrite};
    SeamSwap<decltype(seams::Registry.OpenKeyEx)> registry{seams::Registry.OpenKeyEx, CountRegistryOpening};
};

TEST_F(AtomicSave, TheSavedFileIsByteForByteWhatWritingInPlaceGave) {
    const struct {
        const char* what;
        const char* before;  // null: no file yet
    } cases[] = {
        {"no file yet", nullptr},
        {"comments, unknown keys and sections, another order", kHandWritten},
        {"the file as the program wrote it", "[HotKeys]\r\nHotKeyVolumeUp=1\r\n[Options]\r\nOptions=1\r\n"},
        {"an empty file", ""},
    };
    for (const auto& c : cases) {
        // Each case starts with no leftovers, no recorded writes and a fresh count.
        RemoveLeftovers();
        Writes.clear();
        RegistryOpenings = 0;
        if (c.before) WriteWholeFile(settingsPath, c.before);
        ChangeSettings();
        SeamSwap<decltype(seams::Files.MoveEx)> replace(seams::Files.MoveEx, RecordReplace);
        ReplaceFlags = 0;

        EXPECT_EQ(WriteParamsError(), L"<no error>") << c.what;

        // Every key of the settings table is written exactly once, and none into the settings file
        // itself: all go to the copy.
        ASSERT_EQ(Writes.size(), SettingsKeys().size()) << c.what;
        for (const ProfileWrite& w : Writes) EXPECT_NE(w.file, settingsPath) << c.what << ": written in place";
        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), WrittenInPlace(c.before)) << c.what;
        EXPECT_EQ(FilesOfTheSettings(), std::vector<std::wstring>{name}) << c.what << ": no copy is left";
        // MOVEFILE_REPLACE_EXISTING lets the copy take the place of an existing file, and
        // MOVEFILE_WRITE_THROUGH makes the move return only once it is on disk.
        EXPECT_EQ(ReplaceFlags, static_cast<DWORD>(MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) << c.what;
        EXPECT_EQ(RegistryOpenings, 1) << c.what << ": the registry step keeps its place";
    }
}

TEST_F(AtomicSave, AWriteFailingInTheMiddleLeavesTheFileAsItWasAndNoCopy) {
    // The registry is opened only in the last two cases. Failing the twelfth write stops the save
    // before its registry step, and failing the nineteenth does not, so the registry step comes
    // between them.
    const struct {
        const char* what;
        const char* before;
        int writesBeforeFailure;
        int registryOpenings;
    } cases[] = {
        {"the first hot key", kHandWritten, 0, 0},
        {"the fourth hot key", kHandWritten, 3, 0},
        {"an option", kHandWritten, 11, 0},
        {"Startup, after the registry step", kHandWritten, 18, 1},
        {"the last key", kHandWritten, static_cast<int>(SettingsKeys().size()) - 1, 1},
        {"no file yet, an option", nullptr, 9, 0},
    };
    for (const auto& c : cases) {
        RemoveLeftovers();
        RegistryOpenings = 0;
        if (c.before) WriteWholeFile(settingsPath, c.before);
        ChangeSettings();
        WritesBeforeFailure = c.writesBeforeFailure;

        EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath) << c.what;

        // ReadWholeFile answers "<missing>" for a file that is not there, so a failed first save
        // leaves no settings file behind.
        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), c.before ? c.before : "<missing>") << c.what;
        // Also once the profile functions have moved on to another file (Wine writes out what it
        // kept of the last one then).
        form().ReadParams();
        // With no file before the save, not even the settings file is expected.
        EXPECT_EQ(FilesOfTheSettings(), c.before ? std::vector<std::wstring>{name} : std::vector<std::wstring>{})
            << c.what << ": no copy is left";
        EXPECT_EQ(RegistryOpenings, c.registryOpenings) << c.what;
    }
}

TEST_F(AtomicSave, AFileStepFailingGivesTheDesignedErrorAndLeavesTheFileAsItWas) {
    // Copy failures happen before any key is written, so the registry is never reached. A refused
    // replace happens after all the writes and the registry step.
    const struct {
        const char* what;
        decltype(seams::Files.Copy) copy;
        decltype(seams::Files.MoveEx) replace;
        int registryOpenings;
    } cases[] = {
        {"the copy is refused", CopyRefused, MoveFileExW, 0},
        {"the copy fails halfway", CopyFailingHalfway, MoveFileExW, 0},
        {"the replace is refused", CopyFileW, ReplaceRefused, 1},
    };
    for (const auto& c : cases) {
        RemoveLeftovers();
        RegistryOpenings = 0;
        WriteWholeFile(settingsPath, kHandWritten);
        ChangeSettings();
        SeamSwap<decltype(seams::Files.Copy)> copy(seams::Files.Copy, c.copy);
        SeamSwap<decltype(seams::Files.MoveEx)> replace(seams::Files.MoveEx, c.replace);

        EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath) << c.what;

        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), kHandWritten) << c.what;
        form().ReadParams();
        EXPECT_EQ(FilesOfTheSettings(), std::vector<std::wstring>{name}) << c.what << ": no copy is left";
        EXPECT_EQ(RegistryOpenings, c.registryOpenings) << c.what;
    }
}

TEST_F(AtomicSave, TheReplaceRefusedShowsTheDesignedErrorBoxAndTheWindowStaysOpen) {
    WriteWholeFile(settingsPath, kHandWritten);
    SeamSwap<decltype(seams::Files.MoveEx)> replace(seams::Files.MoveEx, ReplaceRefused);
    form().ShowOptionsWindow();
    // Ok runs the save through the user interface. The failure shows in one box, and the options
    // window stays open.
    Click(form().OptionsButtonOk);

    ASSERT_EQ(MessageBoxRecorder::Boxes.size(), 1u);
    // The box adds a full stop to the message that WriteParams throws.
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].text, L"Unable to write to " + settingsPath + L".");
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].caption, Application.Title());
    // Only the icon and button bits are compared, so other flags such as modality do not matter.
    EXPECT_EQ(MessageBoxRecorder::Boxes[0].flags & (MB_ICONMASK | MB_TYPEMASK), UINT(MB_ICONERROR | MB_OK));
    EXPECT_TRUE(IsWindowVisible(form().Handle));
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), kHandWritten);
}

TEST_F(AtomicSave, ACopyLeftBehindByACrashIsNeitherTheStartOfTheFileNorLeftLying) {
    // Where the copy goes, as the saving side names it (the file does not exist: nothing is copied).
    const std::wstring staged = StagedProfileFile(settingsPath).WritePath();
    ASSERT_EQ(staged.rfind(folder, 0), 0u) << "beside the file";
    for (const char* before : {static_cast<const char*>(nullptr), kHandWritten}) {
        RemoveLeftovers();
        Writes.clear();
        if (before) WriteWholeFile(settingsPath, before);
        WriteWholeFile(staged, "[Leftover]\r\nHalf=1\r\n[HotKeys]\r\nHotKeyReboot=9\r\n");
        // The leftover has different contents and is read-only, so the save must neither start
        // from it nor fail to remove it.
        SetFileAttributesW(staged.c_str(), FILE_ATTRIBUTE_READONLY);

        EXPECT_EQ(WriteParamsError(), L"<no error>");

        // The result matches writing in place onto what was there before, so nothing of the
        // leftover got in.
        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), WrittenInPlace(before)) << (before ? "a file" : "no file");
        EXPECT_EQ(FilesOfTheSettings(), std::vector<std::wstring>{name});
    }
}

TEST_F(AtomicSave, ALeftoverCopyThatCannotBeRemovedStopsTheSaveOfANewFile) {
    SeamSwap<decltype(seams::Files.Delete)> remove(seams::Files.Delete, DeleteRefused);
    // Neither a file nor a leftover exists here, yet refusing the delete is enough. The save gives
    // up before writing a single key and creates no settings file.
    EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath);
    EXPECT_TRUE(Writes.empty());
    EXPECT_EQ(ReadWholeFile(settingsPath), L"<missing>");
}

// The order in which the staged copy is finished and put in the file's place.
std::vector<std::wstring> Steps;
BOOL WINAPI RecordFlushOrWrite(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    // A null key marks the flush of the profile cache for that file. It is logged and then passed
    // on to RecordWrite like any other call.
    if (!key) Steps.push_back(std::wstring(L"flush ") + file);
    return RecordWrite(section, key, value, file);
}
BOOL WINAPI RecordReplaceStep(LPCWSTR from, LPCWSTR to, DWORD flags) {
    Steps.push_back(std::wstring(L"replace ") + from);
    return MoveFileExW(from, to, flags);
}
// As Windows refuses it: a read-only file cannot be deleted (Wine run as root deletes it anyway).
BOOL WINAPI DeleteRefusedWhileReadOnly(LPCWSTR file) {
    const DWORD attributes = GetFileAttributesW(file);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return DeleteFileW(file);
}

TEST_F(AtomicSave, TheCopyIsWrittenOutBeforeItTakesTheFilesPlace) {
    // The profile functions may hold the last writes in a cache of their own: replacing the
    // file before they are written out would lose them.
    Steps.clear();
    SeamSwap<decltype(seams::Profile.WriteString)> flush(seams::Profile.WriteString, RecordFlushOrWrite);
    SeamSwap<decltype(seams::Files.MoveEx)> replace(seams::Files.MoveEx, RecordReplaceStep);
    ChangeSettings();
    ASSERT_EQ(WriteParamsError(), L"<no error>");
    const auto replaced = std::find_if(Steps.begin(), Steps.end(), [](const std::wstring& s) {
        return s.starts_with(L"replace ");
    });
    ASSERT_NE(replaced, Steps.end());
    // The staged path follows the 8 characters of "replace ".
    const std::wstring staged = replaced->substr(8);
    // Only the steps before the replace are searched, so a flush after it would not count.
    EXPECT_NE(std::find(Steps.begin(), replaced, L"flush " + staged), replaced) << "not written out before the replace";
}

TEST_F(AtomicSave, AFailedSaveOfAReadOnlyFileLeavesNoReadOnlyCopy) {
    WriteWholeFile(settingsPath, "[HotKeys]\r\nHotKeyVolumeUp=1\r\n");
    SetFileAttributesW(settingsPath.c_str(), FILE_ATTRIBUTE_READONLY);  // and so its copy
    SeamSwap<decltype(seams::Files.Delete)> remove(seams::Files.Delete, DeleteRefusedWhileReadOnly);
    // The fourth key write fails, after the copy has been made, and the copy is read-only along
    // with the file.
    WritesBeforeFailure = 3;
    EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath);
    // Deleting read-only files is refused here, so the copy can only be gone if its read-only
    // attribute was cleared first.
    EXPECT_EQ(FilesOfTheSettings(), std::vector<std::wstring>{name}) << "a copy is left behind";
    SetFileAttributesW(settingsPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), "[HotKeys]\r\nHotKeyVolumeUp=1\r\n");
}

TEST_F(AtomicSave, AFolderWhereTheCopyGoesDoesNotStopApply) {
    const std::wstring staged = StagedProfileFile(settingsPath).WritePath();
    for (const char* before : {static_cast<const char*>(nullptr), kHandWritten}) {
        RemoveLeftovers();
        Writes.clear();
        if (before) WriteWholeFile(settingsPath, before);
        // A folder takes the copy's first name, so the save has to use another name.
        ASSERT_TRUE(CreateDirectoryW(staged.c_str(), nullptr));
        ChangeSettings();
        form().ShowOptionsWindow();
        Click(form().OptionsButtonOk);

        EXPECT_TRUE(MessageBoxRecorder::Boxes.empty()) << (before ? "a file" : "no file");
        EXPECT_FALSE(IsWindowVisible(form().Handle));
        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), WrittenInPlace(before)) << (before ? "a file" : "no file");
        // Exactly the directory attribute: the folder was not changed, marked read-only or
        // replaced.
        EXPECT_EQ(GetFileAttributesW(staged.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY)) << "the folder is untouched";
        // Besides the settings file only the folder is left, so the copy made under the other name
        // was removed.
        std::vector<std::wstring> expected{name, staged.substr(folder.size())};
        std::vector<std::wstring> found = FilesOfTheSettings();
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "no copy is left";
        RemoveDirectoryW(staged.c_str());
    }
}

TEST_F(AtomicSave, ASaveThatSucceedsRemovesTheCopiesAnEarlierFailedSaveLeft) {
    // An earlier save could not remove its copy (another program held it, say) and the one
    // after it went to the next name: whatever of them is left goes with the next good save.
    const std::wstring staged = StagedProfileFile(settingsPath).WritePath();
    const struct {
        const char* what;
        bool folderAtFirstName;
    } cases[] = {{"copies left under the later names", false}, {"a folder where the first copy goes", true}};
    for (const auto& c : cases) {
        RemoveLeftovers();
        Writes.clear();
        WriteWholeFile(settingsPath, kHandWritten);
        if (c.folderAtFirstName) {
            ASSERT_TRUE(CreateDirectoryW(staged.c_str(), nullptr));
        }
        // Leftovers at the names .tmp1 and .tmp2: one is cut off and the other is read-only.
        WriteWholeFile(settingsPath + L".tmp1", "[Hot");
        WriteWholeFile(settingsPath + L".tmp2", "[HotKeys]\r\n");
        SetFileAttributesW((settingsPath + L".tmp2").c_str(), FILE_ATTRIBUTE_READONLY);
        ChangeSettings();

        EXPECT_EQ(WriteParamsError(), L"<no error>") << c.what;

        EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), WrittenInPlace(kHandWritten)) << c.what;
        std::vector<std::wstring> expected{name};
        if (c.folderAtFirstName) expected.push_back(staged.substr(folder.size()));
        std::vector<std::wstring> found = FilesOfTheSettings();
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        // Both leftovers are gone after the good save, even the read-only one. Only a folder at
        // the first name stays.
        EXPECT_EQ(found, expected) << c.what;
        if (c.folderAtFirstName) {
            EXPECT_EQ(GetFileAttributesW(staged.c_str()), DWORD(FILE_ATTRIBUTE_DIRECTORY));
        }
    }
}

TEST_F(AtomicSave, WhenNoPlaceForTheCopyIsLeftTheDesignedErrorComes) {
    // Folders at every name the copy may take.
    std::vector<std::wstring> folders;
    // Takes the next name the staged file would use, fills it with a folder, and repeats until
    // WritePath throws. The test gives up after 10 names.
    for (;;) {
        std::wstring staged;
        try {
            staged = StagedProfileFile(settingsPath).WritePath();
        } catch (const ProgramError& e) {
            EXPECT_EQ(e.Message(), L"Unable to write to " + settingsPath);
            break;
        }
        ASSERT_LT(folders.size(), 10u);
        ASSERT_EQ(staged.rfind(settingsPath, 0), 0u) << "beside the file, named after it";
        ASSERT_TRUE(CreateDirectoryW(staged.c_str(), nullptr));
        folders.push_back(staged);
    }
    // At least the first name and one more are tried before the error comes.
    EXPECT_GE(folders.size(), 2u) << "another name is tried";
    WriteWholeFile(settingsPath, kHandWritten);
    ChangeSettings();
    EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath);
    EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), kHandWritten);
    // RemoveDirectoryW succeeds only on an empty folder, so the failed save left nothing inside
    // any of them.
    for (const std::wstring& f : folders) EXPECT_TRUE(RemoveDirectoryW(f.c_str()));
}

std::vector<std::string> FileSteps;
// Logs the flush of the copy's file handle and then does it. FlushRefused logs the flush and fails
// as a device error would.
BOOL WINAPI RecordFlush(HANDLE file) {
    FileSteps.push_back("flush");
    return FlushFileBuffers(file);
}
BOOL WINAPI FlushRefused(HANDLE) {
    FileSteps.push_back("flush");
    SetLastError(ERROR_IO_DEVICE);
    return FALSE;
}
BOOL WINAPI RecordMove(LPCWSTR from, LPCWSTR to, DWORD flags) {
    FileSteps.push_back("replace");
    return MoveFileExW(from, to, flags);
}

TEST_F(AtomicSave, TheCopyIsOnTheDiskBeforeItReplacesTheFile) {
    SeamSwap<decltype(seams::Files.MoveEx)> replace(seams::Files.MoveEx, RecordMove);
    for (const bool flushRefused : {false, true}) {
        RemoveLeftovers();
        FileSteps.clear();
        WriteWholeFile(settingsPath, kHandWritten);
        ChangeSettings();
        SeamSwap<decltype(seams::Files.FlushBuffers)> flush(seams::Files.FlushBuffers,
                                                            flushRefused ? FlushRefused : RecordFlush);
        if (flushRefused) {
            EXPECT_EQ(WriteParamsError(), L"Unable to write to " + settingsPath);
            // Nothing follows the refused flush, so the copy is never moved over the file.
            EXPECT_EQ(FileSteps, std::vector<std::string>{"flush"});
            EXPECT_EQ(Narrow(ReadWholeFile(settingsPath)), kHandWritten);
            form().ReadParams();
            EXPECT_EQ(FilesOfTheSettings(), std::vector<std::wstring>{name}) << "no copy is left";
        } else {
            EXPECT_EQ(WriteParamsError(), L"<no error>");
            // Exactly one flush and one replace, in this order.
            EXPECT_EQ(FileSteps, (std::vector<std::string>{"flush", "replace"}));
        }
    }
}

}  // namespace
}  // namespace sonaro::testing
