#include "app/staged_profile_file.h"

#include <windows.h>

#include "sys/seams.h"

namespace sonaro {

namespace {

// Beside the file, so that the replace is a rename inside one folder; and always the same
// name, so that a copy left behind by a crash is overwritten by the next save, not piled up.
std::wstring StagedPathOf(const std::wstring& file) { return file + L".tmp"; }

// The profile functions may keep writes in a cache of their own (Wine does, and writes them
// out when another file is next used): this puts them into the file now and lets go of it.
void FlushProfile(const std::wstring& path) { seams::Profile.WriteString(nullptr, nullptr, nullptr, path.c_str()); }

}  // namespace

ProgramError UnableToWrite(const std::wstring& file) { return ProgramError(L"Unable to write to " + file); }

StagedProfileFile::StagedProfileFile(std::wstring file) : file_(std::move(file)), staged_(StagedPathOf(file_)) {
    // A read-only copy left behind by a crash could not be overwritten.
    seams::Files.SetAttributes(staged_.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The copy keeps the file's bytes and attributes; a read-only file thus still refuses the
    // first write, as it did when the file was written in place.
    if (seams::Files.Copy(file_.c_str(), staged_.c_str(), FALSE)) return;
    if (GetLastError() == ERROR_FILE_NOT_FOUND) {
        // No file yet: the writes make a new one, which must not start from a crash's leftover.
        if (seams::Files.Delete(staged_.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return;
    }
    Discard();
    throw UnableToWrite(file_);
}

StagedProfileFile::~StagedProfileFile() {
    if (!committed_) Discard();
}

void StagedProfileFile::Commit() {
    FlushProfile(staged_);
    if (!seams::Files.MoveEx(staged_.c_str(), file_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        seams::NoteFailure("MoveFileEx settings", GetLastError());
        throw UnableToWrite(file_);  // the destructor removes the copy
    }
    committed_ = true;
}

void StagedProfileFile::Discard() noexcept {
    FlushProfile(staged_);
    // A copy of a read-only file is read-only too, and could not be deleted as it is.
    seams::Files.SetAttributes(staged_.c_str(), FILE_ATTRIBUTE_NORMAL);
    seams::Files.Delete(staged_.c_str());
}

}  // namespace sonaro
