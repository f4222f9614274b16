/*
 * Checks the conversions between three forms of a hot key: the stored code (key in the low bits,
 * Shift 0x2000, Ctrl 0x4000, Alt 0x8000), the hot key control's word (key byte low, flags in the
 * high byte), and the key and modifiers given to registration. The fixed table of rows and the
 * media-key test are checked as well. Each test runs over a table of cases and names the failing
 * one in its message, so one wrong conversion shows which input caused it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "hotkeys/hotkey_code.h"

namespace sonaro {
namespace {

// RegistrationForCode keeps bits 0..12 as the key and turns only bits 13..15 into modifiers,
// ignoring everything above bit 15; for 0x9F41 that gives key 0x1F41 and Alt from 0x8000.
TEST(HotKeyRegistration, CodeGivesKeyAndModifiers) {
    const struct {
        const char* what;
        uint32_t code;
        HotKeyRegistration expected;
    } cases[] = {
        {"no hot key", 0x0000, {0x00, 0}},
        {"bare key", 0x0026, {0x26, 0}},
        {"Shift", 0x2026, {0x26, kModShift}},
        {"Ctrl", 0x4026, {0x26, kModControl}},
        {"Alt", 0x8026, {0x26, kModAlt}},
        {"Ctrl+Alt", 0xC070, {0x70, kModControl | kModAlt}},
        {"Ctrl+Alt+Shift", 0xE04D, {0x4D, kModControl | kModAlt | kModShift}},
        {"modifiers without a key", 0xE000, {0x00, kModControl | kModAlt | kModShift}},
        // Bits 8..12 stand where the hot key control keeps its own flags; they never become
        // modifiers (they stay with the key, which is code AND $1FFF).
        {"bits 8..12 are no modifiers", 0x0726, {0x0726, 0}},
        {"bits 8..12 beside Alt", 0x9F41, {0x1F41, kModAlt}},
        {"above 16 bits nothing counts", 0x7A0026, {0x0026, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegistrationForCode(c.code), c.expected) << c.what;
    }
}

// CleanHotKeyCode runs before RegistrationForCode, so stored bits 8..12 are gone first; -1 has
// every bit set and still yields key 0xFF with all three modifiers, while 0x0100 leaves no key at
// all.
TEST(HotKeyRegistration, StoredBits8To12NeverReachTheRegistration) {
    // A value from the settings file passes through the field, which keeps only the key byte and
    // the three modifier bits.
    const struct {
        int32_t stored;
        HotKeyRegistration expected;
    } cases[] = {
        {0x1F26, {0x26, 0}},
        {0xFF4D, {0x4D, kModControl | kModAlt | kModShift}},
        {0x0100, {0x00, 0}},
        {-1, {0xFF, kModControl | kModAlt | kModShift}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RegistrationForCode(CleanHotKeyCode(c.stored)), c.expected) << c.stored;
    }
}

// The control's high byte holds Shift 1, Ctrl 2 and Alt 4, which move up to code bits 13, 14 and
// 15, while the extended flag 8 is dropped; 0x0E26 has 2|4|8 in its high byte and becomes 0xC026.
TEST(HotKeyRegistration, ControlValueToCodeDropsTheExtendedFlag) {
    const struct {
        uint16_t control;  // MAKEWORD(key, Shift 1 | Ctrl 2 | Alt 4 | extended 8)
        uint16_t code;
    } cases[] = {
        {0x0000, 0x0000}, {0x0141, 0x2041}, {0x0241, 0x4041}, {0x0441, 0x8041},
        {0x0741, 0xE041}, {0x0E26, 0xC026}, {0x0826, 0x0026}, {0x0A41, 0x4041},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CodeFromHotKeyControl(c.control), c.code) << std::hex << c.control;
    }
}

// Every key byte with four sets of modifiers: the extended flag must be set exactly for the listed
// keys, the remaining bits must carry key and flags in the control's layout, and converting back
// must give the starting code, so the round trip loses nothing.
TEST(HotKeyRegistration, TheControlIsGivenTheExtendedFlagForKeysSentAsExtended) {
    const uint16_t extended[] = {0x21, 0x22, 0x23, 0x24, 0x25, 0x26, 0x27, 0x28, 0x2D, 0x2E, 0x6F, 0x90, 0xA3, 0xA5};
    for (int key = 0; key < 0x100; ++key) {
        const bool isExtended = std::find(std::begin(extended), std::end(extended), key) != std::end(extended);
        for (const uint16_t modifiers : {0x0000, 0x2000, 0xC000, 0xE000}) {
            const auto code = static_cast<uint16_t>(key | modifiers);
            const uint16_t control = HotKeyControlFromCode(code);
            EXPECT_EQ((control >> 8) & 0x08, isExtended ? 0x08 : 0) << std::hex << code;
            // Masking with 0x07FF drops the extended flag (0x0800), leaving the key and the Shift,
            // Ctrl and Alt flags at 0x100, 0x200 and 0x400 to compare.
            EXPECT_EQ(control & 0x07FF, (key | (modifiers & 0x2000 ? 0x100 : 0) | (modifiers & 0x4000 ? 0x200 : 0) |
                                         (modifiers & 0x8000 ? 0x400 : 0)))
                << std::hex << code;
            EXPECT_EQ(CodeFromHotKeyControl(control), code) << "the code is unchanged, " << std::hex << code;
        }
    }
    // 49190 is 0xC026; key 0x26 is in the extended list, so the high byte becomes 2|4|8 = 0x0E.
    EXPECT_EQ(HotKeyControlFromCode(49190), 0x0E26) << "Ctrl+Alt+Up";
    EXPECT_EQ(HotKeyControlFromCode(0x000D), 0x000D) << "Enter: the main one";
}

// A row's index picks both its atom name and its command, so reordering either list, or inserting
// a row among the first seven, fails here.
TEST(HotKeyTable, RowsInTheirFixedOrderWithTheirAtomNames) {
    const wchar_t* names[] = {L"HotKeyVolumeUp",   L"HotKeyVolumeDown", L"HotKeyVolumeMute",
                              L"HotKeyReboot",     L"HotKeyShutDown",   L"HotKeyWinampNext",
                              L"HotKeyWinampPrev", L"HotKeyPlayPause",  L"HotKeyNextDevice",
                              L"HotKeyMicMute",    L"HotKeyAppVolumeUp", L"HotKeyAppVolumeDown",
                              L"HotKeyAppMute"};
    const CommandId actions[] = {CommandId::VolumeUp,   CommandId::VolumeDown, CommandId::Mute,
                                    CommandId::Reboot,     CommandId::ShutDown,   CommandId::WinampNext,
                                    CommandId::WinampPrev, CommandId::PlayPause,  CommandId::NextDevice,
                                    CommandId::MicMute,    CommandId::FrontVolumeUp, CommandId::FrontVolumeDown,
                                    CommandId::FrontMute};
    static_assert(std::size(names) == kHotKeyRowCount && std::size(actions) == kHotKeyRowCount);
    // The seven designed rows come first, in their designed order.
    EXPECT_EQ(kDesignedHotKeyRowCount, 7);
    for (int row = 0; row < kHotKeyRowCount; ++row) {
        EXPECT_STREQ(kHotKeyRows[row].atomName, names[row]) << row;
        EXPECT_EQ(kHotKeyRows[row].command, actions[row]) << row;
    }
    EXPECT_EQ(kWinampNextTrack, 40048u);
    EXPECT_EQ(kWinampPrevTrack, 40044u);
    EXPECT_EQ(kWinampPause, 40046u);
}

// Since every byte value is tried, exactly four keys, 0xB0 to 0xB3, count as media keys and
// nothing else does.
TEST(HotKeyTable, OnlyTheMediaTrackKeysAreMediaKeys) {
    // Next, previous, stop and play/pause; the volume keys (0xAD..0xAF) and the launch keys are not.
    for (uint32_t key = 0; key < 0x100; ++key) {
        EXPECT_EQ(IsMediaKey(key), key >= 0xB0 && key <= 0xB3) << std::hex << key;
    }
}

}  // namespace
}  // namespace sonaro
