// The options window's page "More": the settings the program has beyond its design, kept in
// the section Extras of the settings file.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "app/settings_table.h"
#include "app/settings_values.h"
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

// A number field with its arrows at its right edge, which keep the number within low..high.
void CreateNumberField(TControl& edit, TControl& arrows, HWND panel, const ControlPlace& place, int editId, int arrowsId, int low,
                       int high, HFONT font) {
    edit.Handle = CreateChild(L"EDIT", L"", WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL | WS_TABSTOP | WS_GROUP, panel,
                              place, editId, font, WS_EX_CLIENTEDGE);
    arrows.Handle =
        CreateChild(UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                    panel, {place.left + place.width, place.top, kArrowsWidth, place.height}, arrowsId, nullptr);
    SendMessageW(arrows.Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit.Handle), 0);
    SendMessageW(arrows.Handle, UDM_SETRANGE32, static_cast<WPARAM>(low), high);
    KeepArrowsScaled(edit, arrows, Scaled(kArrowsWidth));
}

// The number a field shows, or 0 when it is empty (it takes digits only).
int32_t FieldNumber(const TControl& edit) { return ParseSettingInteger(edit.Caption()).value_or(0); }

}  // namespace

void TForm1::CreateMorePage(HFONT font) {
    const DWORD tab = WS_TABSTOP | WS_GROUP;
    const HWND panel = CreateContainer(TabSheet4.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    PanelMore.Handle = panel;
    // Two columns: the choices at the top, a row of 14 each, then the two numbers, then the hot
    // keys, each label above its field.
    const DWORD box = WS_VISIBLE | BS_AUTOCHECKBOX | tab;
    const auto check = [&](TCheckBox& control, Setting setting, CaptionTarget caption, const ControlPlace& place, int id) {
        control.Handle = CreateChild(L"BUTTON", DesignedCaption(caption), box, panel, place, id, font);
        // As for a settings file without their keys.
        control.SetChecked(ExtrasDefault(setting) == 1);
    };
    check(CheckBoxOsd, Setting::Osd, CaptionTarget::CheckBoxOsd, {8, 1, 132, 14}, idCheckBoxOsd);
    check(CheckBoxLevelIcon, Setting::LevelIcon, CaptionTarget::CheckBoxLevelIcon, {146, 1, 132, 14}, idCheckBoxLevelIcon);
    check(CheckBoxMicIcon, Setting::MicIcon, CaptionTarget::CheckBoxMicIcon, {8, 15, 132, 14}, idCheckBoxMicIcon);
    check(CheckBoxWheel, Setting::Wheel, CaptionTarget::CheckBoxWheel, {146, 15, 132, 14}, idCheckBoxWheel);
    check(CheckBoxAnyPlayer, Setting::AnyPlayer, CaptionTarget::CheckBoxAnyPlayer, {8, 29, 268, 14}, idCheckBoxAnyPlayer);
    RadioButtonMicDefault.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButtonMicDefault),
                                               WS_VISIBLE | BS_AUTORADIOBUTTON | tab, panel, {8, 43, 132, 14},
                                               idRadioButtonMicDefault, font);
    RadioButtonMicAll.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::RadioButtonMicAll),
                                           WS_VISIBLE | BS_AUTORADIOBUTTON, panel, {146, 43, 132, 14},
                                           idRadioButtonMicAll, font);
    (ExtrasDefault(Setting::MicDevices) == 1 ? RadioButtonMicAll : RadioButtonMicDefault).SetChecked(true);
    LabelStep.Handle = CreateChild(L"STATIC", DesignedCaption(CaptionTarget::LabelStep), WS_VISIBLE | SS_NOPREFIX,
                                   panel, {8, 61, 92, 13}, 0, font);
    CreateNumberField(EditStep, UpDownStep, panel, {100, 58, 40, 19}, idEditStep, idUpDownStep, kMinStepPercent,
                      kMaxStepPercent, font);
    SetStepPercent(ExtrasDefault(Setting::Step));
    LabelMaxLevel.Handle = CreateChild(L"STATIC", DesignedCaption(CaptionTarget::LabelMaxLevel),
                                       WS_VISIBLE | SS_NOPREFIX, panel, {146, 61, 78, 13}, 0, font);
    CreateNumberField(EditMaxLevel, UpDownMaxLevel, panel, {224, 58, 52, 19}, idEditMaxLevel, idUpDownMaxLevel,
                      kMinMaxLevelPercent, kNoMaxLevelPercent, font);
    SetMaxLevelPercent(ExtrasDefault(Setting::MaxLevel));
    // The hot keys beyond the designed seven, two to a row.
    CreateHotKeyRows(HotKeyPage::More, panel, font);
}

int32_t TForm1::StepPercent() const {
    // The field takes digits only, but may be left empty or hold more than 20.
    return ValidStepPercent(FieldNumber(EditStep));
}

void TForm1::SetStepPercent(int32_t percent) const {
    // The arrows write the number into the field themselves.
    SendMessageW(UpDownStep.Handle, UDM_SETPOS32, 0, percent);
}

int32_t TForm1::MaxLevelPercent() { return ValidMaxLevelPercent(FieldNumber(EditMaxLevel)); }

void TForm1::SetMaxLevelPercent(int32_t percent) const { SendMessageW(UpDownMaxLevel.Handle, UDM_SETPOS32, 0, percent); }

uint32_t TForm1::ChosenVolumeStep() { return StepForPercent(StepPercent()); }

}  // namespace sonaro
