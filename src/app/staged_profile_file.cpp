#include "app/staged_profile_file.h"

#include <windows.h>

#include "sys/seams.h"

namespace sonaro {

namespace {

// Beside the file, so that the replace is a rename inside one folder; and always the same
// few names, so that a copy left behind by a crash is overwritten by the next save, not piled
// up. The later names serve only when something that cannot be removed (a folder, a file
// another program holds) has taken the first.
constexpr const wchar_t* kStagedSuffixes[] = {L".tmp", L".tmp1", L".tmp2"};

// The profile functions may keep writes in a cache of their own (Wine does, and writes them
// out when another file is next used): this puts them into the file now and lets go of it.
void FlushProfile(const std::wstring& path) { seams::Profile.WriteString(nullptr, nullptr, nullptr, path.c_str()); }

}  // namespace

ProgramError UnableToWrite(const std::wstring& file) { return ProgramError(L"Unable to write to " + file); }

StagedProfileFile::StagedProfileFile(std::wstring file) : file_(std::move(file)) {
    for (const wchar_t* suffix : kStagedSuffixes) {
        staged_ = file_ + suffix;
        // A folder of that name is left as it is, attributes and all.
        const DWORD attributes = GetFileAttributesW(staged_.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        if (Stage()) return;
        Discard();
    }
    throw UnableToWrite(file_);
}

bool StagedProfileFile::Stage() noexcept {
    // A read-only copy left behind by a crash could not be overwritten.
    seams::Files.SetAttributes(staged_.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The copy keeps the file's bytes and attributes; a read-only file thus still refuses the
    // first write, as it did when the file was written in place.
    if (seams::Files.Copy(file_.c_str(), staged_.c_str(), FALSE)) return true;
    if (GetLastError() != ERROR_FILE_NOT_FOUND) return false;
    // No file yet: the writes make a new one, which must not start from a crash's leftover.
    return seams::Files.Delete(staged_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND;
}

StagedProfileFile::~StagedProfileFile() {
    if (!committed_) Discard();
}

void StagedProfileFile::Commit() {
    FlushProfile(staged_);
    // On the disk before it takes the file's place: a power cut right after the replace must
    // not leave a settings file whose bytes never got there.
    // A copy that is not there has nothing to flush; the replace then tells.
    const HANDLE copy = CreateFileW(staged_.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (copy == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_NOT_FOUND) throw UnableToWrite(file_);
    if (copy != INVALID_HANDLE_VALUE) {
        const BOOL flushed = seams::Files.FlushBuffers(copy);
        CloseHandle(copy);
        if (!flushed) throw UnableToWrite(file_);  // the destructor removes the copy
    }
    if (!seams::Files.MoveEx(staged_.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        seams::NoteFailure("MoveFileEx settings", GetLastError());
        throw UnableToWrite(file_);  // the destructor removes the copy
    }
    committed_ = true;
    // Copies an earlier save could not remove (one another program held, say) go now, so that
    // nothing is left beside the file once a save has succeeded. A folder of such a name, or a
    // copy still held, stays: the next save tries again.
    for (const wchar_t* suffix : kStagedSuffixes) {
        const std::wstring leftover = file_ + suffix;
        const DWORD attributes = GetFileAttributesW(leftover.c_str());
        if (leftover == staged_ || attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            continue;
        }
        seams::Files.SetAttributes(leftover.c_str(), FILE_ATTRIBUTE_NORMAL);
        seams::Files.Delete(leftover.c_str());
    }
}

void StagedProfileFile::Discard() noexcept {
    FlushProfile(staged_);
    // A copy of a read-only file is read-only too, and could not be deleted as it is.
    seams::Files.SetAttributes(staged_.c_str(), FILE_ATTRIBUTE_NORMAL);
    seams::Files.Delete(staged_.c_str());
}

}  // namespace sonaro
