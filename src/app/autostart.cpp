#include "app/autostart.h"

#include <string>

#include "app/paths.h"
#include "app/settings_values.h"
#include "sys/handles.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

bool SetRunValue(HKEY key, const std::wstring& name, const std::wstring& data) {
    const auto bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    const LSTATUS status =
        seams::Registry.SetValueEx(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes);
    if (status != ERROR_SUCCESS) seams::NoteFailure("RegSetValueEx Run", static_cast<DWORD>(status));
    return status == ERROR_SUCCESS;
}

// Closing flushes the key through to the registry (no lazy write).
void FlushAndClose(UniqueHKey& key) {
    if (key) seams::Registry.FlushKey(key.get());
    key.reset();
}

UniqueHKey OpenMachineRunKey() {
    UniqueHKey key;
    if (seams::Registry.OpenKeyEx(HKEY_LOCAL_MACHINE, kRunKey, 0, KEY_ALL_ACCESS, key.put()) != ERROR_SUCCESS) {
        key.release();
    }
    return key;
}

UniqueHKey OpenUserRunKey(bool create) {
    UniqueHKey key;
    const LSTATUS status =
        create ? seams::Registry.CreateKeyEx(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                             key.put(), nullptr)
               : seams::Registry.OpenKeyEx(HKEY_CURRENT_USER, kRunKey, 0, KEY_SET_VALUE, key.put());
    if (status != ERROR_SUCCESS) key.release();
    return key;
}

void DeleteRunValue(UniqueHKey key, const std::wstring& name) {
    if (!key) return;
    seams::Registry.DeleteValue(key.get(), name.c_str());  // an absent value is fine
    FlushAndClose(key);
}

}  // namespace

void SetAutoStart(std::wstring_view valueName, bool remove) {
    const std::wstring name(valueName.substr(0, 255));
    if (remove) {
        DeleteRunValue(OpenMachineRunKey(), name);
        DeleteRunValue(OpenUserRunKey(false), name);
        return;
    }
    const std::wstring data = RunEntryValue(ExecutablePath());
    UniqueHKey machine = OpenMachineRunKey();
    const bool machineWritten = machine && SetRunValue(machine.get(), name, data);
    FlushAndClose(machine);
    if (machineWritten) {
        // One entry is enough: a user entry left from an earlier run without rights goes.
        DeleteRunValue(OpenUserRunKey(false), name);
        return;
    }
    // An ordinary user may not write the machine-wide key: start with this user's log-on instead.
    UniqueHKey user = OpenUserRunKey(true);
    if (user) SetRunValue(user.get(), name, data);
    FlushAndClose(user);
}

}  // namespace sonaro
