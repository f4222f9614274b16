#pragma once
// An INI file saved in one step. The profile functions write into a copy beside the file, so
// comments, unknown lines and the order of the keys come out exactly as an update in place
// would leave them; the copy takes the file's place only once every write has succeeded. A
// crash, a kill or a power cut in the middle of a save leaves the file as it was.
#include <string>

#include "sys/program_error.h"

namespace sonaro {

// The error of a save that failed: "Unable to write to <file>", naming the file being saved.
ProgramError UnableToWrite(const std::wstring& file);

class StagedProfileFile {
public:
    // Copies the file beside itself (a file that does not exist yet starts as no copy). Raises
    // UnableToWrite when the copy cannot be made.
    explicit StagedProfileFile(std::wstring file);
    // Removes the copy, unless it has taken the file's place.
    ~StagedProfileFile();
    StagedProfileFile(const StagedProfileFile&) = delete;
    StagedProfileFile& operator=(const StagedProfileFile&) = delete;

    // The file being saved: what errors name.
    const std::wstring& File() const { return file_; }
    // Where the profile functions write.
    const std::wstring& WritePath() const { return staged_; }

    // Brings every write into the copy and puts the copy in the file's place in one step.
    // Raises UnableToWrite when that fails; the file then stays as it was.
    void Commit();

private:
    // Makes the copy at staged_; false when that place cannot be used.
    bool Stage() noexcept;
    void Discard() noexcept;

    std::wstring file_, staged_;
    bool committed_ = false;
};

}  // namespace sonaro
