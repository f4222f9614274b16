/*
 * Reads what the front-program command needs from Windows: the foreground window's process (and
 * for a UWP frame the hosted app's), every process with its parent and creation time, an
 * executable's path and file description, and the audio sessions on every active output device.
 * NtQuerySystemInformation lists the processes in one call, with a Toolhelp snapshot as the
 * fallback. Most SystemFrontProgramAudio methods forward to seams::FrontProgram, so tests can
 * replace them. Sessions keeps each session's ISimpleAudioVolume in controls_ at the same index as
 * its record, so SetSession acts on the listing from the latest Sessions call.
 */
#include "sound/front_program_audio.h"

#include <mmdeviceapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>
#include <string>

#include "sound/endpoint_volume.h"
#include "sound/volume_math.h"
#include "sys/decimal_text.h"
#include "sys/handles.h"
#include "sys/system_library.h"

namespace sonaro {

namespace {

// A null window leaves pid at 0, which ProgramProcess and ChangeFrontProgram take as no program in
// front.
uint32_t ProcessOfWindow(HWND window) noexcept {
    DWORD pid = 0;
    if (window) GetWindowThreadProcessId(window, &pid);
    return pid;
}

// Returns 0 when the process cannot be opened or its times cannot be read. IsChildOf treats 0 as
// unknown and never links such a process to a parent.
uint64_t CreationTime(uint32_t pid) noexcept {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    FILETIME created{}, exited{}, kernel{}, user{};
    if (!process || !GetProcessTimes(process.get(), &created, &exited, &kernel, &user)) return 0;
    // The two halves form one count of 100 ns units, the same unit as CreateTime in the one-call
    // listing.
    return uint64_t{created.dwHighDateTime} << 32 | created.dwLowDateTime;
}

// SYSTEM_PROCESS_INFORMATION as winternl.h lays it out; Microsoft documents the members from
// ImageName on and leaves the creation time among the reserved bytes before it, where every
// Windows since NT 4 keeps it (the fourth 8-byte value). Checked here for both widths.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, CreateTime) == 32);
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, ImageName) == 56);
// ImageName is a UNICODE_STRING, 16 bytes with a 64-bit pointer and 8 with a 32-bit one. After it
// and the 4-byte priority (padded on 64-bit) the id sits at 56+16+4+4=80 or at 56+8+4=68.
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, UniqueProcessId) == (sizeof(void*) == 8 ? 80 : 68));
static_assert(offsetof(SYSTEM_PROCESS_INFORMATION, InheritedFromUniqueProcessId) == (sizeof(void*) == 8 ? 88 : 72));

constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004);  // STATUS_INFO_LENGTH_MISMATCH

// Every process in one call. The list grows between the call that says how long it is and the
// next, so the buffer is grown again until it holds it. False when the call is missing or fails.
// A desktop's list is hundreds of kilobytes (a record per thread): the buffer starts from the
// length the last list of the same source had, so that after the first a key press makes one call.
bool ProcessesInOnePass(std::vector<ProcessRecord>& processes) noexcept {
    // Both statics persist between calls. A new source resets the remembered length, so a test's
    // listing does not start from the system's size.
    static ULONG lastLength = 0;
    static decltype(seams::FrontProgram.QuerySystemInformation) lastSource = nullptr;
    if (lastSource != seams::FrontProgram.QuerySystemInformation) {
        lastSource = seams::FrontProgram.QuerySystemInformation;
        lastLength = 0;
    }
    std::wstring buffer;  // on the heap, so aligned as the records' 8-byte times need
    ULONG bytes = 0, needed = lastLength;
    LONG status = kInfoLengthMismatch;
    // At most 8 tries. Each allocates the reported length plus 8192 wide characters of slack: a
    // reported 300000 bytes gives 150000+8192 characters, 316384 bytes.
    for (int tries = 0; status == kInfoLengthMismatch && tries < 8; ++tries) {
        buffer = std::wstring(needed / sizeof(wchar_t) + 8192, L'\0');
        bytes = static_cast<ULONG>(buffer.size() * sizeof(wchar_t));
        status = seams::FrontProgram.QuerySystemInformation(SystemProcessInformation, buffer.data(), bytes, &needed);
    }
    // A negative NTSTATUS is a failure, including a length mismatch still left after the eighth
    // try.
    if (status < 0) return false;
    lastLength = needed;
    // Records are chained by NextEntryOffset. The bound keeps every record read wholly inside the
    // buffer.
    for (size_t at = 0; at + sizeof(SYSTEM_PROCESS_INFORMATION) <= bytes;) {
        const auto& entry = *reinterpret_cast<const SYSTEM_PROCESS_INFORMATION*>(reinterpret_cast<const char*>(buffer.data()) + at);
        // Ids come as handle-sized values and are cut to 32 bits. ImageName.Length counts bytes,
        // hence the division.
        processes.push_back({static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry.UniqueProcessId)),
                             static_cast<uint32_t>(reinterpret_cast<uintptr_t>(entry.InheritedFromUniqueProcessId)),
                             static_cast<uint64_t>(entry.CreateTime.QuadPart),
                             std::wstring(entry.ImageName.Buffer, entry.ImageName.Length / sizeof(wchar_t))});
        // An offset of 0 marks the last record.
        if (entry.NextEntryOffset == 0) return true;
        at += entry.NextEntryOffset;
    }
    return false;  // the list ran past its end: not to be trusted
}

std::wstring DescriptionInFile(const wchar_t* path) noexcept {
    // The version functions are looked up at run time. Without any one of them there is no
    // description.
    const auto size = SystemFunction<decltype(&GetFileVersionInfoSizeW)>(VersionFunction("GetFileVersionInfoSizeW"));
    const auto read = SystemFunction<decltype(&GetFileVersionInfoW)>(VersionFunction("GetFileVersionInfoW"));
    const auto query = SystemFunction<decltype(&VerQueryValueW)>(VersionFunction("VerQueryValueW"));
    if (!size || !read || !query) return {};
    DWORD ignored = 0;
    const DWORD bytes = size(path, &ignored);
    if (bytes == 0) return {};
    // Sized in wide characters, rounded up with one to spare: 1001 bytes gives 502 characters,
    // 1004 bytes.
    std::wstring block((bytes + 1) / sizeof(wchar_t) + 1, L'\0');
    if (!read(path, 0, bytes, block.data())) return {};
    // The first language the file lists, else US English in Unicode.
    WORD* languages = nullptr;
    UINT length = 0;
    unsigned language = 0x0409, codePage = 0x04B0;
    if (query(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&languages), &length) &&
        languages && length >= 2 * sizeof(WORD)) {
        // Translation holds pairs of language and code page; only the first pair is used.
        language = languages[0];
        codePage = languages[1];
    }
    // The block's name: language and code page, four hexadecimal digits each.
    const std::wstring key = L"\\StringFileInfo\\" + HexText(uint32_t{language} << 16 | codePage).substr(2) +
                             L"\\FileDescription";
    wchar_t* text = nullptr;
    // Here length counts characters, and wcsnlen stops at a terminator inside them.
    if (!query(block.data(), key.c_str(), reinterpret_cast<void**>(&text), &length) || !text || length == 0) return {};
    std::wstring description(text, wcsnlen(text, length));
    // Descriptions often end in blanks.
    while (!description.empty() && description.back() == L' ') description.pop_back();
    return description;
}

// The listing of one device's sessions, appended to what the command sees.
void AddSessions(IMMDevice* device, uint32_t deviceIndex, std::vector<SessionRecord>& sessions,
                 std::vector<ComPtr<ISimpleAudioVolume>>& controls) noexcept {
    // A failure anywhere in this chain leaves out only this device's sessions; earlier devices'
    // records stay.
    ComPtr<IAudioSessionManager2> manager;
    ComPtr<IAudioSessionEnumerator> list;
    int count = 0;
    if (FAILED(seams::Noted("Activate IAudioSessionManager2", device->Activate(__uuidof(IAudioSessionManager2), CLSCTX_ALL, nullptr, manager.put_void()))) ||
        FAILED(seams::Noted("GetSessionEnumerator", manager->GetSessionEnumerator(list.put()))) || FAILED(seams::Noted("IAudioSessionEnumerator::GetCount", list->GetCount(&count)))) {
        return;
    }
    // A session missing any of these reads is skipped before anything is appended, so sessions and
    // controls grow together.
    for (int i = 0; i < count; ++i) {
        ComPtr<IAudioSessionControl> control;
        ComPtr<IAudioSessionControl2> control2;
        ComPtr<ISimpleAudioVolume> volume;
        AudioSessionState state = AudioSessionStateInactive;
        DWORD pid = 0;
        float level = 0;
        BOOL muted = FALSE;
        // A session whose process has ended keeps its entry, expired; its id may be anyone's now.
        if (FAILED(seams::Noted("GetSession", list->GetSession(i, control.put()))) || FAILED(control->GetState(&state)) ||
            state == AudioSessionStateExpired ||
            FAILED(control->QueryInterface(__uuidof(IAudioSessionControl2), control2.put_void())) ||
            FAILED(control2->GetProcessId(&pid)) ||
            FAILED(control->QueryInterface(__uuidof(ISimpleAudioVolume), volume.put_void())) ||
            FAILED(volume->GetMasterVolume(&level)) || FAILED(volume->GetMute(&muted))) {
            continue;
        }
        SessionRecord record;
        static_assert(sizeof(GUID) == sizeof record.group);
        // A failed read leaves the group all zero, which SessionsOf treats as belonging to no
        // group.
        if (FAILED(control->GetGroupingParam(reinterpret_cast<GUID*>(record.group.data())))) record.group = {};
        record.pid = pid;
        record.device = deviceIndex;
        // The endpoint's 0.0..1.0 level is put on the record's 0..65535 scale.
        record.volume = ScalarToVolume(level);
        record.muted = muted != FALSE;
        LPWSTR name = nullptr;
        if (SUCCEEDED(control->GetDisplayName(&name)) && name) record.displayName = name;
        // The name string is allocated by the session; CoTaskMemFree does nothing with null.
        CoTaskMemFree(name);
        // Appended in pairs: sessions[i] and controls[i] describe the same session.
        sessions.push_back(std::move(record));
        controls.push_back(std::move(volume));
    }
}

}  // namespace

ForegroundRecord ForegroundOfThisSystem() noexcept {
    ForegroundRecord front;
    const HWND window = GetForegroundWindow();
    front.windowPid = ProcessOfWindow(window);
    wchar_t className[32] = {};
    // The buffer holds 31 characters plus the terminator. A longer class name comes back cut short
    // and does not match.
    if (window && GetClassNameW(window, className, 32) && wcscmp(className, L"ApplicationFrameWindow") == 0) {
        // The frame belongs to ApplicationFrameHost; the app itself owns the core window inside.
        const uint32_t hosted =
            ProcessOfWindow(FindWindowExW(window, nullptr, L"Windows.UI.Core.CoreWindow", nullptr));
        // Without a core window, hosted is 0 and hostedPid stays 0. A core window owned by the
        // frame's own process is not counted as hosted either.
        if (hosted != front.windowPid) front.hostedPid = hosted;
    }
    return front;
}

LONG WINAPI SystemInformationOfThisSystem(ULONG infoClass, void* buffer, ULONG length, ULONG* returned) {
    using Call = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    // NtQuerySystemInformation is looked up in ntdll on every call. When it is missing, the
    // negative status sends ProcessesInOnePass back false.
    const auto call = SystemFunction<Call>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation"));
    return call ? call(infoClass, buffer, length, returned) : static_cast<LONG>(0xC0000002);  // STATUS_NOT_IMPLEMENTED
}

std::vector<ProcessRecord> ProcessesOfThisSystem() noexcept {
    std::vector<ProcessRecord> processes;
    if (ProcessesInOnePass(processes)) return processes;
    // A failed pass may have appended records before it stopped, so they are dropped before the
    // snapshot.
    processes.clear();
    const UniqueHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) seams::NoteFailure("CreateToolhelp32Snapshot", GetLastError());
    if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return processes;
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
        // The snapshot carries no creation time, so each process is opened once to read it; those
        // that cannot be opened get 0.
        processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, CreationTime(entry.th32ProcessID),
                             entry.szExeFile});
    }
    return processes;
}

std::wstring ImagePathOfThisSystem(uint32_t pid) noexcept {
    const UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) seams::NoteFailure("OpenProcess front", GetLastError());
    wchar_t path[MAX_PATH * 2] = {};
    // The length goes in as the buffer's capacity and comes back as the characters written,
    // without the terminator.
    DWORD length = MAX_PATH * 2;
    if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
    return std::wstring(path, length);
}

std::wstring FileDescriptionOfThisSystem(uint32_t pid) noexcept {
    const std::wstring path = ImagePathOfThisSystem(pid);
    // An unreadable path gives an empty description, and the caller falls back to the file name.
    return path.empty() ? std::wstring() : DescriptionInFile(path.c_str());
}

ForegroundRecord SystemFrontProgramAudio::Foreground() { return seams::FrontProgram.Foreground(); }
std::vector<ProcessRecord> SystemFrontProgramAudio::Processes() { return seams::FrontProgram.Processes(); }
std::wstring SystemFrontProgramAudio::FileDescription(uint32_t pid) { return seams::FrontProgram.FileDescription(pid); }
std::wstring SystemFrontProgramAudio::ImagePath(uint32_t pid) { return seams::FrontProgram.ImagePath(pid); }

std::vector<SessionRecord> SystemFrontProgramAudio::Sessions() {
    std::vector<SessionRecord> sessions;
    // Cleared on every listing, so an index from an earlier listing can no longer reach an old
    // control.
    controls_.clear();
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDeviceCollection> devices;
    UINT count = 0;
    // The enumerator comes from seams::Endpoint, the same seam the endpoint backend uses. Only
    // active output devices are listed.
    if (FAILED(seams::Noted("MMDeviceEnumerator", seams::Endpoint.CreateDeviceEnumerator(enumerator.put()))) || !enumerator ||
        FAILED(seams::Noted("EnumAudioEndpoints", enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE, devices.put()))) ||
        FAILED(seams::Noted("IMMDeviceCollection::GetCount", devices->GetCount(&count)))) {
        return sessions;
    }
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        // The device number is its position in this collection; a device whose Item call fails
        // adds no sessions.
        if (SUCCEEDED(seams::Noted("IMMDeviceCollection::Item", devices->Item(i, device.put())))) AddSessions(device.get(), i, sessions, controls_);
    }
    return sessions;
}

bool SystemFrontProgramAudio::SetSession(size_t index, uint32_t volume, bool muted) {
    // An index from outside this listing sets nothing.
    if (index >= controls_.size()) return false;
    ISimpleAudioVolume* control = controls_[index].get();
    const bool levelSet = SUCCEEDED(seams::Noted("ISimpleAudioVolume::SetMasterVolume", control->SetMasterVolume(VolumeToScalar(volume), nullptr)));
    // The mute is set even when the level was refused. The result is true only when both succeed.
    return SUCCEEDED(seams::Noted("ISimpleAudioVolume::SetMute", control->SetMute(muted ? TRUE : FALSE, nullptr))) && levelSet;
}

}  // namespace sonaro
