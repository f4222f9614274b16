#pragma once
// Moving the sound to the next output device: the active render devices in the order the
// system lists them, the one after the default becoming the new default.
#include <windows.h>
#include <mmdeviceapi.h>

#include <string>

// Everything here is noexcept, as in the endpoint volume code: COM calls raise no C++ exceptions.

namespace sonaro {

// The interface through which the system's own sound settings choose the default device. It
// is not documented; its shape is known from the programs that use it. Of its methods the
// program calls only SetDefaultEndpoint; the slots before it (device formats, processing
// periods, share modes, endpoint properties) are declared only to keep the table in place.
// The table is the same from Windows 7 on up to SetDefaultEndpoint, but the interface's
// identifier is not: the first releases of Windows 10 answer only to their own.
struct IPolicyConfig : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Unused1() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused2() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused10() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetDefaultEndpoint(LPCWSTR deviceId, ERole role) = 0;
};

inline constexpr IID kPolicyConfigIid = {0xf8679f50, 0x850a, 0x41cf, {0x9c, 0x72, 0x43, 0x0f, 0x29, 0x02, 0x90, 0xc8}};
// Windows 10 1507 and 1511.
inline constexpr IID kPolicyConfigIid1507 = {
    0xca286fc3, 0x91fd, 0x42c3, {0x8e, 0x9b, 0xca, 0xaf, 0xa6, 0x62, 0x42, 0xe3}};
inline constexpr IID kPolicyConfigIid1511 = {
    0x6be54be8, 0xa068, 0x4875, {0xa4, 0x9d, 0x0c, 0x29, 0x66, 0x47, 0x3b, 0x11}};
// Asked for in this order.
inline constexpr const IID* kPolicyConfigIids[] = {&kPolicyConfigIid, &kPolicyConfigIid1507, &kPolicyConfigIid1511};
inline constexpr CLSID kPolicyConfigClientClsid = {
    0x870af99c, 0x171d, 0x4f9e, {0xaf, 0x0d, 0xe6, 0x3d, 0xf4, 0x0c, 0x2b, 0xc9}};

// Creates the system's policy object under whichever of its identifiers the system answers to;
// fails where the system has none (before Windows 7, Wine).
HRESULT CreateSystemPolicyConfig(IPolicyConfig** config) noexcept;

namespace seams {
struct OutputDeviceCalls {
    decltype(&CreateSystemPolicyConfig) CreatePolicyConfig = CreateSystemPolicyConfig;
    // The creation of the policy object, asked once for each of its identifiers.
    decltype(&::CoCreateInstance) CreateInstance = ::CoCreateInstance;
};
inline OutputDeviceCalls OutputDevices;
}  // namespace seams

// Makes the active output device after the default one the default for the console and the
// multimedia roles, wrapping round. Returns whether it did; name receives the new device's
// friendly name (empty if it has none). Where the system offers no way to choose the default
// device nothing happens. The volume backend hears of the change from the system and follows.
bool SwitchToNextOutputDevice(std::wstring& name) noexcept;

// The default device of a direction for the console role, as the diagnostic report shows it:
// name, identifier, state, level and mute of its endpoint volume, or why there is none.
std::wstring DescribeDefaultDevice(EDataFlow flow) noexcept;

}  // namespace sonaro
