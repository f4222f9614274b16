/*
 * Builds the tray icon's tip text, either in one of two built-in languages or from a language
 * file, and copies it into a fixed-size character field. Both builders start from the program's
 * name and version. They add the sound state and the volume in per cent, on lines joined by CR LF,
 * only when showVolume is set.
 */
#include "ui/tray_tip.h"

#include "app/product.h"
#include "sys/decimal_text.h"
#include "sound/volume_math.h"

namespace sonaro {

std::wstring TrayTipText(Language language, bool showVolume, bool soundOn, uint32_t currentVolume,
                         uint32_t maxVolume) {
    const bool english = language == Language::English;
    std::wstring tip = english ? L"Sonaro " SONARO_VERSION_TEXT : L"Сонаро " SONARO_VERSION_TEXT;
    if (!showVolume) return tip;
    if (english) {
        tip += soundOn ? L"\r\nSound is On\r\nVolume: " : L"\r\nSound is Off\r\nVolume: ";
    } else {
        tip += soundOn ? L"\r\nЗвук включен\r\nГромкость: " : L"\r\nЗвук выключен\r\nГромкость: ";
    }
    tip += DecimalText(VolumePercent(currentVolume, maxVolume));
    tip += L"%";
    return tip;
}

std::wstring TrayTipText(const LanguageFile& file, bool showVolume, bool soundOn, uint32_t currentVolume,
                         uint32_t maxVolume) {
    std::wstring tip = file.Text(CaptionKeyIndex(0)) + L" " SONARO_VERSION_TEXT;
    if (!showVolume) return tip;
    tip += L"\r\n" + file.Text(OtherKeyIndex(soundOn ? OtherText::TipSoundOn : OtherText::TipSoundOff));
    tip += L"\r\n" + file.Text(OtherKeyIndex(OtherText::TipVolume));
    tip += DecimalText(VolumePercent(currentVolume, maxVolume));
    tip += L"%";
    return tip;
}

size_t CopyTip(wchar_t* field, size_t capacity, std::wstring_view text) {
    // With no room at all, nothing is written, not even the zero, and capacity - 1 would otherwise
    // wrap round to the largest size_t.
    if (capacity == 0) return 0;
    // This keeps one slot for the terminating zero: with capacity 5, a 6-character text copies 4
    // characters and puts the zero at index 4.
    const size_t n = text.size() < capacity - 1 ? text.size() : capacity - 1;
    text.copy(field, n);
    field[n] = L'\0';
    return n;
}

}  // namespace sonaro
