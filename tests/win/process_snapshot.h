#pragma once
// The system's process list as NtQuerySystemInformation(SystemProcessInformation) documents it,
// for the seam of the program-in-front keys (tests and the benchmark): one
// SYSTEM_PROCESS_INFORMATION per process, followed by one SYSTEM_THREAD_INFORMATION per thread,
// each record reached by NextEntryOffset from the one before (0 on the last), the names inside
// the buffer; a buffer too small gets STATUS_INFO_LENGTH_MISMATCH and the length needed.
#include <windows.h>
#include <winternl.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace sonaro::testing {

struct SnapshotProcess {
    uint32_t pid, parent;
    uint64_t created;
    std::wstring name;  // empty for the idle process, which has none
    ULONG threads = 1;
};

constexpr LONG kLengthMismatch = static_cast<LONG>(0xC0000004);  // STATUS_INFO_LENGTH_MISMATCH

inline ULONG SnapshotRecordBytes(const SnapshotProcess& p) {
    const size_t bytes = sizeof(SYSTEM_PROCESS_INFORMATION) + p.threads * sizeof(SYSTEM_THREAD_INFORMATION) +
                         (p.name.size() + 1) * sizeof(wchar_t);
    return static_cast<ULONG>((bytes + 7) / 8 * 8);
}

inline LONG AnswerProcessSnapshot(const std::vector<SnapshotProcess>& processes, ULONG infoClass, void* buffer,
                                  ULONG length, ULONG* returned) {
    if (infoClass != SystemProcessInformation) return static_cast<LONG>(0xC0000003);  // STATUS_INVALID_INFO_CLASS
    ULONG needed = 0;
    for (const SnapshotProcess& p : processes) needed += SnapshotRecordBytes(p);
    if (returned) *returned = needed;
    if (length < needed) return kLengthMismatch;
    std::memset(buffer, 0, needed);
    auto* at = static_cast<unsigned char*>(buffer);
    for (size_t i = 0; i < processes.size(); ++i) {
        const SnapshotProcess& p = processes[i];
        auto* entry = reinterpret_cast<SYSTEM_PROCESS_INFORMATION*>(at);
        entry->NextEntryOffset = i + 1 < processes.size() ? SnapshotRecordBytes(p) : 0;
        entry->NumberOfThreads = p.threads;
        entry->CreateTime.QuadPart = static_cast<LONGLONG>(p.created);
        entry->UniqueProcessId = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(p.pid));
        entry->InheritedFromUniqueProcessId = reinterpret_cast<HANDLE>(static_cast<uintptr_t>(p.parent));
        if (!p.name.empty()) {
            auto* name = reinterpret_cast<wchar_t*>(at + sizeof(SYSTEM_PROCESS_INFORMATION) +
                                                    p.threads * sizeof(SYSTEM_THREAD_INFORMATION));
            std::memcpy(name, p.name.c_str(), (p.name.size() + 1) * sizeof(wchar_t));
            entry->ImageName.Length = static_cast<USHORT>(p.name.size() * sizeof(wchar_t));
            entry->ImageName.MaximumLength = static_cast<USHORT>(entry->ImageName.Length + sizeof(wchar_t));
            entry->ImageName.Buffer = name;
        }
        at += SnapshotRecordBytes(p);
    }
    return 0;
}

}  // namespace sonaro::testing
