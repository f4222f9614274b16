#pragma once
// The volume of the program in front: which audio sessions are its own, and the commands that
// step or mute them. The master volume is never touched. No Windows header: the rules are
// unit-tested natively over snapshots of processes and sessions.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sonaro {

struct ProcessRecord {
    uint32_t pid = 0;
    uint32_t parentPid = 0;
    uint64_t created = 0;  // creation time in 100 ns units; 0 when it could not be read
    std::wstring exeName;  // the executable's file name, without its folder
    // The executable's full path: read only for the last rule below, and only for the processes
    // that share the program's file name; empty when it was not read or cannot be.
    std::wstring imagePath{};
};

// A session's grouping parameter (a GUID): the system mixer shows the sessions that share one
// as one program. All zero (GUID_NULL) when the session belongs to no group or it could not be read.
using SessionGroup = std::array<uint32_t, 4>;

struct SessionRecord {
    uint32_t pid = 0;     // the process that plays; 0 for the system sounds
    uint32_t device = 0;  // which active output device it plays on
    std::wstring displayName;
    uint32_t volume = 0;  // 0..65535
    bool muted = false;
    SessionGroup group{};
};

// The window in front: its process, and for a UWP frame (ApplicationFrameWindow) the process of
// the core window it hosts (0 when there is none).
struct ForegroundRecord {
    uint32_t windowPid = 0;
    uint32_t hostedPid = 0;
};

// The process that stands for the program in front: a UWP frame's hosted app, else the window's.
uint32_t ProgramProcess(const ForegroundRecord& foreground);

// The sessions (indices into sessions, in their order) that belong to the program whose
// process is programPid:
// 1. the sessions of that process and of its descendants together (a browser's main process
//    may hold an idle session while a child it replaces now and then plays); a process counts
//    as a child only if it was created after its parent (or in the same tick), so a process
//    whose parent id has since been given to another process is never followed;
// 2. if none, those of every process started from the same executable file (imagePath, in any
//    case); a process whose path is not known is never matched by its file name alone.
// Every session found this way changes together, and with it every session that shares its
// grouping parameter.
std::vector<size_t> ProgramSessions(uint32_t programPid, const std::vector<ProcessRecord>& processes,
                                    const std::vector<SessionRecord>& sessions);

// What the app commands need from the system. Read only when an app key is pressed.
class FrontProgramAudio {
public:
    virtual ForegroundRecord Foreground() = 0;
    virtual std::vector<ProcessRecord> Processes() = 0;
    // The sessions on every active output device.
    virtual std::vector<SessionRecord> Sessions() = 0;
    // Sets a session of the last listing (by its index); false when the system refused.
    virtual bool SetSession(size_t index, uint32_t volume, bool muted) = 0;
    // The file description of the process's executable (its version resource), or empty.
    virtual std::wstring FileDescription(uint32_t pid) = 0;
    // The full path of the process's executable, or empty when it cannot be read.
    virtual std::wstring ImagePath(uint32_t pid) = 0;

protected:
    ~FrontProgramAudio() = default;
};

// What a key does to the program in front: steps its level by step on the 0..65535 scale, up
// (positive) or down (negative), or, with a step of 0, switches its mute over.
struct FrontProgramChange {
    int32_t step = 0;
};

struct FrontProgramResult {
    bool inFront = false;  // a program was found in front at all
    bool found = false;    // it has sessions (otherwise nothing changed)
    std::wstring name;     // the session's display name, else the file description, else the file name
    uint32_t volume = 0;   // the level its sessions now have, 0..65535
    bool muted = false;    // all its sessions are muted
};

// Steps (by step, on the 0..65535 scale) or mutes the sessions of the program in front.
// All its sessions take the same level: one step from the loudest of them. Mute mutes them all
// unless all are muted already, which unmutes them all.
FrontProgramResult ChangeFrontProgram(FrontProgramAudio& system, FrontProgramChange change);

// The display's line for a program in front that plays nothing, in the interface language.
std::wstring NoSoundText(const std::wstring& name, bool english);

}  // namespace sonaro
