#pragma once
// Every key of the settings file, in the order it is read and written: its section, its name,
// and how its value is taken from and given to the options window's controls. ReadParams and
// WriteParams walk this table; a new setting is one more row.
#include <cstdint>
#include <span>

namespace sonaro {

class TForm1;

inline constexpr wchar_t kHotKeysSection[] = L"HotKeys";
inline constexpr wchar_t kOptionsSection[] = L"Options";
// Settings beyond the design; a file without this section (every older one) gets their defaults.
inline constexpr wchar_t kExtrasSection[] = L"Extras";

struct SettingsKey {
    const wchar_t* section;
    const wchar_t* key;
    // The value the controls would be saved as now; a missing or non-numeric key reads as it,
    // so that it keeps the control's present state.
    int32_t (*Stored)(TForm1& form, int index);
    // Gives the controls a value read from the file.
    void (*Load)(TForm1& form, int index, int32_t value);
    // Tells the two functions which of several alike keys this is (the hot key row, ...).
    int index = 0;
    // Runs on Apply just before the key is written.
    void (*BeforeWrite)(TForm1& form) = nullptr;
    // A key with a default of its own reads as missingValue when missing or non-numeric,
    // whatever the control holds.
    bool hasDefault = false;
    int32_t missingValue = 0;
};

std::span<const SettingsKey> SettingsKeys();

}  // namespace sonaro
