#pragma once
// The tray icon's tip text. No Windows header: unit-tested natively.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/language_file.h"
#include "ui/language_tables.h"

namespace sonaro {

// The tip for a sound state: the program's name and version, and when showVolume is set the
// sound state and the volume in per cent on two more lines.
std::wstring TrayTipText(Language language, bool showVolume, bool soundOn, uint32_t currentVolume,
                         uint32_t maxVolume);
// The same in a language read from a file: its name for the program, English for what it lacks.
std::wstring TrayTipText(const LanguageFile& file, bool showVolume, bool soundOn, uint32_t currentVolume,
                         uint32_t maxVolume);

// Copies text into a fixed tip field of `capacity` characters, cut so that the terminating
// zero still fits. Returns the number of characters copied.
size_t CopyTip(wchar_t* field, size_t capacity, std::wstring_view text);

}  // namespace sonaro
