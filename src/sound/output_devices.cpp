/*
 * Cycles the default output device and describes a default device for the report. Each function
 * creates its own device enumerator through the seam and releases everything on return.
 * SwitchToNextOutputDevice lists the active render devices, finds the current console default,
 * picks the next with NextOutputDeviceIndex and sets it through IPolicyConfig from
 * seams::OutputDevices. DescribeDefaultDevice builds a single line of text from the name, id,
 * state and endpoint volume.
 */
#include "sound/output_devices.h"

#include <vector>

#include "sound/endpoint_volume.h"
#include "sound/output_device_order.h"
#include "sys/com_ptr.h"
#include "sys/decimal_text.h"
#include "sys/seams.h"

namespace sonaro {

namespace {

// The device's name as the system's sound settings show it (PKEY_Device_FriendlyName), spelled
// out here: the header's definition needs the GUID to be instantiated in one unit of its own.
constexpr PROPERTYKEY kDeviceFriendlyName = {
    {0xa45c254e, 0xdf1c, 0x4efd, {0x80, 0x20, 0x67, 0xd1, 0x46, 0xa8, 0x50, 0xe0}}, 14};

// The system hands identifiers over in memory the caller frees.
std::wstring TakeId(IMMDevice* device) noexcept {
    LPWSTR id = nullptr;
    if (!device || FAILED(device->GetId(&id)) || !id) return {};
    // The string is copied before the system's buffer is freed.
    std::wstring copy(id);
    CoTaskMemFree(id);
    return copy;
}

std::vector<std::wstring> ActiveRenderDeviceIds(IMMDeviceEnumerator* enumerator) noexcept {
    std::vector<std::wstring> ids;
    ComPtr<IMMDeviceCollection> devices;
    UINT count = 0;
    if (FAILED(seams::Noted("EnumAudioEndpoints", enumerator->EnumAudioEndpoints(eRender, DEVICE_STATE_ACTIVE,
                                                                                 devices.put()))) ||
        FAILED(seams::Noted("IMMDeviceCollection::GetCount", devices->GetCount(&count)))) {
        // When listing fails the result is empty; a failed Item only skips that one device.
        return ids;
    }
    for (UINT i = 0; i < count; ++i) {
        ComPtr<IMMDevice> device;
        if (FAILED(seams::Noted("IMMDeviceCollection::Item", devices->Item(i, device.put())))) continue;
        std::wstring id = TakeId(device.get());
        // Devices without an identifier are left out, so an index into ids need not match the
        // system's position.
        if (!id.empty()) ids.push_back(std::move(id));
    }
    return ids;
}

std::wstring FriendlyName(IMMDeviceEnumerator* enumerator, const std::wstring& id) noexcept {
    ComPtr<IMMDevice> device;
    ComPtr<IPropertyStore> properties;
    std::wstring name;
    if (FAILED(seams::Noted("IMMDeviceEnumerator::GetDevice", enumerator->GetDevice(id.c_str(), device.put()))) ||
        FAILED(seams::Noted("OpenPropertyStore", device->OpenPropertyStore(STGM_READ, properties.put())))) {
        // Any failure, or a value that is not a string, gives an empty name.
        return name;
    }
    PROPVARIANT value;
    PropVariantInit(&value);
    if (SUCCEEDED(properties->GetValue(kDeviceFriendlyName, &value)) && value.vt == VT_LPWSTR && value.pwszVal) {
        name = value.pwszVal;
    }
    // Clearing frees the string held by the value, after it has been copied into name.
    PropVariantClear(&value);
    return name;
}

}  // namespace

HRESULT CreateSystemPolicyConfig(IPolicyConfig** config) noexcept {
    HRESULT result = E_NOINTERFACE;
    // Each identifier is tried in turn, and *config is reset to null before each try; the last
    // result is what returns.
    for (const IID* iid : kPolicyConfigIids) {
        *config = nullptr;
        result = seams::OutputDevices.CreateInstance(kPolicyConfigClientClsid, nullptr, CLSCTX_ALL, *iid,
                                                     reinterpret_cast<void**>(config));
        // A system without the object at all answers the same to every identifier.
        if (SUCCEEDED(result) || result == REGDB_E_CLASSNOTREG) break;
    }
    return result;
}

bool SwitchToNextOutputDevice(std::wstring& name) noexcept {
    // The name is cleared first, so a false return always leaves it empty.
    name.clear();
    ComPtr<IPolicyConfig> policy;
    ComPtr<IMMDeviceEnumerator> enumerator;
    if (FAILED(seams::Noted("PolicyConfig", seams::OutputDevices.CreatePolicyConfig(policy.put()))) || !policy ||
        FAILED(seams::Noted("MMDeviceEnumerator", seams::Endpoint.CreateDeviceEnumerator(enumerator.put()))) ||
        !enumerator) {
        return false;
    }
    const std::vector<std::wstring> ids = ActiveRenderDeviceIds(enumerator.get());
    ComPtr<IMMDevice> current;
    std::wstring currentId;
    if (SUCCEEDED(seams::Noted("GetDefaultAudioEndpoint render",
                               enumerator->GetDefaultAudioEndpoint(eRender, eConsole, current.put())))) {
        // If the default cannot be read, currentId stays empty and the first listed device is
        // chosen.
        currentId = TakeId(current.get());
    }
    const int next = NextOutputDeviceIndex(ids, currentId);
    // There is no device at all, or only the current one.
    if (next < 0) return false;
    const std::wstring& nextId = ids[static_cast<size_t>(next)];
    // Both roles, as the system's own settings do; the communications role is left alone.
    if (FAILED(seams::Noted("SetDefaultEndpoint", policy->SetDefaultEndpoint(nextId.c_str(), eConsole)))) return false;
    seams::Noted("SetDefaultEndpoint", policy->SetDefaultEndpoint(nextId.c_str(), eMultimedia));
    // The name may be empty if it cannot be read; the switch has happened anyway.
    name = FriendlyName(enumerator.get(), nextId);
    return true;
}

std::wstring DescribeDefaultDevice(EDataFlow flow) noexcept {
    ComPtr<IMMDeviceEnumerator> enumerator;
    ComPtr<IMMDevice> device;
    HRESULT r = seams::Endpoint.CreateDeviceEnumerator(enumerator.put());
    if (SUCCEEDED(r) && enumerator) r = enumerator->GetDefaultAudioEndpoint(flow, eConsole, device.put());
    // The HRESULT is shown in hex, from enumerator creation or from the default lookup, whichever
    // failed.
    if (FAILED(r) || !device) return L"none (error " + HexText(static_cast<uint32_t>(r)) + L")";
    const std::wstring id = TakeId(device.get());
    DWORD state = 0;
    // state starts at 0, which DeviceStateText reports as "in an unknown state" if GetState leaves
    // it unchanged.
    device->GetState(&state);
    std::wstring text = L"name \"" + FriendlyName(enumerator.get(), id) + L"\", id " + id + L", " +
                        DeviceStateText(state);
    ComPtr<IAudioEndpointVolume> volume;
    float level = 0;
    BOOL muted = FALSE;
    if (SUCCEEDED(device->Activate(__uuidof(IAudioEndpointVolume), CLSCTX_INPROC_SERVER, nullptr, volume.put_void())) &&
        SUCCEEDED(volume->GetMasterVolumeLevelScalar(&level)) && SUCCEEDED(volume->GetMute(&muted))) {
        // The scalar level from 0 to 1 is rounded to a percentage: 0.756 gives 75.6 + 0.5 = 76.1,
        // which becomes 76.
        text += L", level " + DecimalText(static_cast<int64_t>(level * 100.0f + 0.5f)) + L" %, mute " +
                (muted ? L"on" : L"off");
    } else {
        // This is used when activation, the level read or the mute read fails.
        text += L", no endpoint volume";
    }
    return text;
}

}  // namespace sonaro
