#include "sound/front_program.h"

#include <algorithm>
#include <cwctype>

#include "sound/volume_math.h"

namespace sonaro {

namespace {

const ProcessRecord* FindProcess(const std::vector<ProcessRecord>& processes, uint32_t pid) {
    for (const ProcessRecord& p : processes) {
        if (p.pid == pid) return &p;
    }
    return nullptr;
}

// A child is created after its parent; an older process naming the parent's id as its parent
// had another parent, whose id has been given again since.
bool IsChildOf(const ProcessRecord& child, const ProcessRecord& parent) {
    return child.parentPid == parent.pid && child.pid != parent.pid && parent.created != 0 && child.created != 0 &&
           child.created >= parent.created;
}

bool ContainsPid(const std::vector<uint32_t>& pids, uint32_t pid) {
    return std::find(pids.begin(), pids.end(), pid) != pids.end();
}

// The process and its descendants.
std::vector<uint32_t> Family(const ProcessRecord& root, const std::vector<ProcessRecord>& processes) {
    std::vector<uint32_t> found;
    found.push_back(root.pid);
    std::vector<const ProcessRecord*> waiting{&root};
    while (!waiting.empty()) {
        const ProcessRecord* parent = waiting.back();
        waiting.pop_back();
        for (const ProcessRecord& p : processes) {
            if (!IsChildOf(p, *parent) || ContainsPid(found, p.pid)) continue;
            found.push_back(p.pid);
            waiting.push_back(&p);
        }
    }
    return found;
}

bool SameText(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) == std::towlower(static_cast<wint_t>(y));
           });
}

// The sessions of pids, and every session that shares a grouping parameter with one of theirs.
// The system sounds are nobody's.
std::vector<size_t> SessionsOf(const std::vector<uint32_t>& pids, const std::vector<SessionRecord>& sessions) {
    std::vector<size_t> found;
    for (size_t i = 0; i < sessions.size(); ++i) {
        const SessionRecord& s = sessions[i];
        bool belongs = false;
        for (const SessionRecord& own : sessions) {
            if (s.pid == 0 || own.pid == 0 || !ContainsPid(pids, own.pid)) continue;
            belongs = belongs || &own == &s || (s.group != SessionGroup{} && s.group == own.group);
        }
        if (belongs) found.push_back(i);
    }
    return found;
}

// Names given as a resource reference ("@%SystemRoot%\...,-1") are not for people as they stand.
bool ShowableName(const std::wstring& name) { return !name.empty() && name.front() != L'@'; }

}  // namespace

uint32_t ProgramProcess(const ForegroundRecord& foreground) {
    return foreground.hostedPid != 0 ? foreground.hostedPid : foreground.windowPid;
}

std::vector<size_t> ProgramSessions(uint32_t programPid, const std::vector<ProcessRecord>& processes,
                                    const std::vector<SessionRecord>& sessions) {
    const ProcessRecord* program = FindProcess(processes, programPid);
    if (!program) return {};  // gone since its window was found, and its sessions with it
    std::vector<size_t> found = SessionsOf(Family(*program, processes), sessions);
    if (!found.empty() || program->imagePath.empty()) return found;
    std::vector<uint32_t> sameFile;
    for (const ProcessRecord& p : processes) {
        if (p.pid != 0 && SameText(p.imagePath, program->imagePath)) sameFile.push_back(p.pid);
    }
    return SessionsOf(sameFile, sessions);
}

FrontProgramResult ChangeFrontProgram(FrontProgramAudio& system, FrontProgramChange change) {
    FrontProgramResult result;
    const uint32_t programPid = ProgramProcess(system.Foreground());
    if (programPid == 0) return result;
    std::vector<ProcessRecord> processes = system.Processes();
    const ProcessRecord* program = FindProcess(processes, programPid);
    if (!program) return result;
    result.inFront = true;

    const std::vector<SessionRecord> sessions = system.Sessions();
    std::vector<size_t> mine = ProgramSessions(programPid, processes, sessions);
    if (mine.empty() && !program->exeName.empty()) {
        // The last rule compares executables' paths; each costs the system a look into the
        // process, so they are read only now, and only where the file name already matches.
        for (ProcessRecord& p : processes) {
            if (p.imagePath.empty() && SameText(p.exeName, program->exeName)) p.imagePath = system.ImagePath(p.pid);
        }
        mine = ProgramSessions(programPid, processes, sessions);
    }
    for (size_t i : mine) {
        if (ShowableName(sessions[i].displayName)) {
            result.name = sessions[i].displayName;
            break;
        }
    }
    if (result.name.empty()) result.name = system.FileDescription(programPid);
    if (result.name.empty()) result.name = program->exeName;
    if (mine.empty()) return result;
    result.found = true;

    uint32_t loudest = 0;
    bool allMuted = true;
    for (size_t i : mine) {
        loudest = std::max(loudest, std::min(sessions[i].volume, kVolumeScaleMax));
        allMuted = allMuted && sessions[i].muted;
    }
    result.volume = loudest;
    const bool mute = change.step == 0;
    const uint32_t step = change.step < 0 ? 0u - static_cast<uint32_t>(change.step) : static_cast<uint32_t>(change.step);
    if (change.step > 0) result.volume = loudest < kVolumeScaleMax - step ? loudest + step : kVolumeScaleMax;
    if (change.step < 0) result.volume = loudest > step ? loudest - step : 0;
    result.muted = mute ? !allMuted : allMuted;
    for (size_t i : mine) {
        // A volume key leaves each session's mute as it was; the mute key sets them all alike.
        system.SetSession(i, result.volume, mute ? result.muted : sessions[i].muted);
    }
    return result;
}

std::wstring NoSoundText(const std::wstring& name, bool english) {
    return (english ? L"No sound from " : L"Нет звука от ") + name;
}

}  // namespace sonaro
