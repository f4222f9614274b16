// The options window's page "More": the settings the program has beyond its design, kept in
// the section Extras of the settings file.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include <algorithm>
#include <optional>
#include <string>

#include "app/settings_table.h"
#include "app/settings_values.h"
#include "sys/decimal_text.h"
#include "ui/language_tables.h"
#include "sound/volume_math.h"

namespace sonaro {

namespace {

constexpr int kArrowsWidth = 16;

// Set beside their field, the arrows take a width of the system's choosing, which need not follow
// the scaling (some systems keep them 16 pixels wide at 200 %): they are given the scaled width,
// at the same right edge, and the field gives up what they gain.
void KeepArrowsScaled(const TControl& edit, const TControl& arrows, int width) {
    const RECT a = arrows.PlaceInParentPixels(), e = edit.PlaceInParentPixels();
    const int gain = width - (a.right - a.left);
    if (gain == 0 || e.right - e.left - gain <= 0) return;
    SetWindowPos(arrows.Handle, nullptr, a.left - gain, a.top, width, a.bottom - a.top, SWP_NOZORDER | SWP_NOACTIVATE);
    SetWindowPos(edit.Handle, nullptr, 0, 0, e.right - e.left - gain, e.bottom - e.top, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
}

// A number field with its arrows at its right edge, which keep the number within low..high. The
// field is made with the text its wrapper held.
void CreateNumberField(TControl& edit, TControl& arrows, HWND panel, const ControlPlace& place, int editId, int arrowsId, int low,
                       int high, HFONT font) {
    const std::wstring held = edit.TakeHeldCaption();
    edit.Handle = CreateChild(L"EDIT", held, WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, panel,
                              place, editId, font, WS_EX_CLIENTEDGE);
    arrows.Handle =
        CreateChild(UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                    panel, {place.left + place.width, place.top, kArrowsWidth, place.height}, arrowsId, nullptr);
    SendMessageW(arrows.Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.Handle), 0);
    SendMessageW(arrows.Handle, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
    // The arrows start from the number shown; a text they could not show stays as it was.
    const std::optional<int32_t> number = ParseSettingInteger(held);
    if (number && *number >= low && *number <= high) SendMessageW(arrows.Handle, UDM_SETPOS32, 0, *number);
    else edit.SetCaption(held);
    KeepArrowsScaled(edit, arrows, Scaled(kArrowsWidth));
}

// The arrows write the number into the field themselves, kept within their range; before the
// page is made the field holds it, kept the same way.
void SetNumber(const TControl& edit, const TControl& arrows, int32_t number, int32_t low, int32_t high) {
    if (arrows.Handle) {
        SendMessageW(arrows.Handle, UDM_SETPOS32, 0, number);
        return;
    }
    edit.SetCaption(DecimalText(std::clamp(number, low, high)));
}

// The number a field shows, or 0 when it is empty (it takes digits only).
int32_t FieldNumber(const TControl& edit) { return ParseSettingInteger(edit.Caption()).value_or(0); }

}  // namespace

void TForm1::HoldMorePage() {
    // As for a settings file without their keys, in the designed language.
    const auto hold = [](TCheckBox& control, Setting setting, CaptionTarget caption) {
        control.SetCaption(DesignedCaption(caption));
        control.SetChecked(ExtrasDefault(setting) == 1);
    };
    hold(CheckBoxOsd, Setting::Osd, CaptionTarget::CheckBoxOsd);
    hold(CheckBoxLevelIcon, Setting::LevelIcon, CaptionTarget::CheckBoxLevelIcon);
    hold(CheckBoxMicIcon, Setting::MicIcon, CaptionTarget::CheckBoxMicIcon);
    hold(CheckBoxWheel, Setting::Wheel, CaptionTarget::CheckBoxWheel);
    hold(CheckBoxAnyPlayer, Setting::AnyPlayer, CaptionTarget::CheckBoxAnyPlayer);
    RadioButtonMicDefault.PairWith(RadioButtonMicAll);
    RadioButtonMicDefault.SetCaption(DesignedCaption(CaptionTarget::RadioButtonMicDefault));
    RadioButtonMicAll.SetCaption(DesignedCaption(CaptionTarget::RadioButtonMicAll));
    (ExtrasDefault(Setting::MicDevices) == 1 ? RadioButtonMicAll : RadioButtonMicDefault).SetChecked(true);
    LabelStep.SetCaption(DesignedCaption(CaptionTarget::LabelStep));
    SetStepPercent(ExtrasDefault(Setting::Step));
    LabelMaxLevel.SetCaption(DesignedCaption(CaptionTarget::LabelMaxLevel));
    SetMaxLevelPercent(ExtrasDefault(Setting::MaxLevel));
}

void TForm1::MakeMorePage() {
    if (PanelMore.Handle) return;
    const HFONT font = font_.get();
    const DWORD tab = WS_TABSTOP | WS_GROUP;
    const HWND panel = CreateContainer(TabSheet4.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    PanelMore.Handle = panel;
    // Two columns: the choices at the top, a row of 14 each, then the two numbers, then the hot
    // keys, each label above its field. Each control is made as its wrapper held it.
    const auto button = [&](TControl& control, DWORD style, const ControlPlace& place, int id) {
        control.Handle = CreateChild(L"BUTTON", control.TakeHeldCaption(), WS_VISIBLE | style, panel, place, id, font);
    };
    const auto check = [&](TCheckBox& control, const ControlPlace& place, int id) {
        const bool checked = control.Checked();
        button(control, BS_AUTOCHECKBOX | tab, place, id);
        control.SetChecked(checked);
    };
    check(CheckBoxOsd, {8, 1, 132, 14}, idCheckBoxOsd);
    check(CheckBoxLevelIcon, {146, 1, 132, 14}, idCheckBoxLevelIcon);
    check(CheckBoxMicIcon, {8, 15, 132, 14}, idCheckBoxMicIcon);
    check(CheckBoxWheel, {146, 15, 132, 14}, idCheckBoxWheel);
    check(CheckBoxAnyPlayer, {8, 29, 268, 14}, idCheckBoxAnyPlayer);
    const bool allMicrophones = RadioButtonMicAll.Checked();
    button(RadioButtonMicDefault, BS_AUTORADIOBUTTON | tab, {8, 43, 132, 14}, idRadioButtonMicDefault);
    button(RadioButtonMicAll, BS_AUTORADIOBUTTON, {146, 43, 132, 14}, idRadioButtonMicAll);
    (allMicrophones ? RadioButtonMicAll : RadioButtonMicDefault).SetChecked(true);
    LabelStep.Handle = CreateChild(L"STATIC", LabelStep.TakeHeldCaption(), WS_VISIBLE | SS_NOPREFIX, panel, {8, 61, 92, 13}, 0, font);
    CreateNumberField(EditStep, UpDownStep, panel, {100, 58, 40, 19}, idEditStep, idUpDownStep, kMinStepPercent,
                      kMaxStepPercent, font);
    LabelMaxLevel.Handle =
        CreateChild(L"STATIC", LabelMaxLevel.TakeHeldCaption(), WS_VISIBLE | SS_NOPREFIX, panel, {146, 61, 78, 13}, 0, font);
    CreateNumberField(EditMaxLevel, UpDownMaxLevel, panel, {224, 58, 52, 19}, idEditMaxLevel, idUpDownMaxLevel,
                      kMinMaxLevelPercent, kNoMaxLevelPercent, font);
    // The hot keys beyond the designed seven, two to a row.
    CreateHotKeyRows(HotKeyPage::More, panel, font);
    WatchHotKeyFieldFocus(HotKeyPage::More);
    AddHotKeyFieldTips();
    NoteDesignedPlaces();
    // Rows found taken show it on their labels, as on the first page.
    for (int row = kDesignedHotKeyRowCount; row < kHotKeyRowCount; ++row) {
        if (HotKeyRowMarked(row)) ShowRowMark(row);
    }
}

int32_t TForm1::StepPercent() const {
    // The field takes digits only, but may be left empty or hold more than 20.
    return ValidStepPercent(FieldNumber(EditStep));
}

void TForm1::SetStepPercent(int32_t percent) const { SetNumber(EditStep, UpDownStep, percent, kMinStepPercent, kMaxStepPercent); }

int32_t TForm1::MaxLevelPercent() { return ValidMaxLevelPercent(FieldNumber(EditMaxLevel)); }

void TForm1::SetMaxLevelPercent(int32_t percent) const { SetNumber(EditMaxLevel, UpDownMaxLevel, percent, kMinMaxLevelPercent, kNoMaxLevelPercent); }

uint32_t TForm1::ChosenVolumeStep() { return StepForPercent(StepPercent()); }

}  // namespace sonaro
