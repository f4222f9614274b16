// The options window's page "More": the settings the program has beyond its design, kept in
// the section Extras of the settings file.
#include "ui/shellUnit.h"  // windows.h first

#include <commctrl.h>

#include "app/settings_values.h"
#include "ui/language_tables.h"
#include "sound/volume_math.h"

namespace sonaro {

void TForm1::CreateMorePage(HFONT font) {
    const DWORD tab = WS_TABSTOP | WS_GROUP;
    PanelMore.Handle = CreateContainer(TabSheet4.Handle, ContainerLook::Bevel, {2, 2, 284, 180}, L"", font);
    // The display settings at the top of the page, the others below them.
    CheckBoxOsd.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBoxOsd), WS_VISIBLE | BS_AUTOCHECKBOX | tab,
                                     PanelMore.Handle, {8, 12, 265, 17}, idCheckBoxOsd, font);
    CheckBoxLevelIcon.Handle =
        CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBoxLevelIcon), WS_VISIBLE | BS_AUTOCHECKBOX | tab,
                    PanelMore.Handle, {8, 34, 265, 17}, idCheckBoxLevelIcon, font);
    CheckBoxWheel.Handle =
        CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBoxWheel), WS_VISIBLE | BS_AUTOCHECKBOX | tab,
                    PanelMore.Handle, {8, 62, 265, 17}, idCheckBoxWheel, font);
    LabelStep.Handle = CreateChild(L"STATIC", DesignedCaption(CaptionTarget::LabelStep), WS_VISIBLE | SS_NOPREFIX,
                                   PanelMore.Handle, {8, 86, 140, 13}, 0, font);
    EditStep.Handle = CreateChild(L"EDIT", L"1", WS_VISIBLE | ES_NUMBER | ES_AUTOHSCROLL | tab, PanelMore.Handle,
                                  {155, 83, 48, 19}, idEditStep, font, WS_EX_CLIENTEDGE);
    // The arrows sit at the field's right edge and keep its number within the step's range.
    UpDownStep.Handle =
        CreateChild(UPDOWN_CLASSW, L"", WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
                    PanelMore.Handle, {203, 83, 16, 19}, idUpDownStep, nullptr);
    SendMessageW(UpDownStep.Handle, UDM_SETBUDDY, reinterpret_cast<WPARAM>(EditStep.Handle), 0);
    SendMessageW(UpDownStep.Handle, UDM_SETRANGE32, kMinStepPercent, kMaxStepPercent);
    SetStepPercent(kMinStepPercent);
    CheckBoxAnyPlayer.Handle = CreateChild(L"BUTTON", DesignedCaption(CaptionTarget::CheckBoxAnyPlayer),
                                           WS_VISIBLE | BS_AUTOCHECKBOX | BS_MULTILINE | tab, PanelMore.Handle,
                                           {8, 106, 265, 26}, idCheckBoxAnyPlayer, font);
    // The hot keys beyond the designed seven, laid out like those on the first page.
    CreateHotKeyRows(HotKeyPage::More, PanelMore.Handle, font);
    // All on, as for a settings file without these keys.
    CheckBoxOsd.SetChecked(true);
    CheckBoxLevelIcon.SetChecked(true);
    CheckBoxWheel.SetChecked(true);
    CheckBoxAnyPlayer.SetChecked(true);
}

int32_t TForm1::StepPercent() const {
    // The field takes digits only, but may be left empty or hold more than 20.
    return ValidStepPercent(ParseSettingInteger(EditStep.Caption()).value_or(0));
}

void TForm1::SetStepPercent(int32_t percent) const {
    // The arrows write the number into the field themselves.
    SendMessageW(UpDownStep.Handle, UDM_SETPOS32, 0, percent);
}

uint32_t TForm1::ChosenVolumeStep() { return StepForPercent(StepPercent()); }

}  // namespace sonaro
