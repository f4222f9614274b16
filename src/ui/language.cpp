// Switching every language-bearing text of the main window, the tray menu, the application
// title and the second-copy message.
#include "app/application.h"
#include "ui/language_tables.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

// The hot key labels are right-aligned against their fields: a caption longer than its label
// (another language, another face) widens the label to the left, as far as the text needs.
void SetRightAlignedCaption(const TControl& label, const wchar_t* text) {
    label.SetCaption(text);
    const int width = TextWidth(label.Handle, text);
    const RECT place = label.PlaceInParentPixels();
    // The panel has room to the left of the labels.
    if (width > place.right - place.left) {
        SetWindowPos(label.Handle, nullptr, place.right - width, place.top, width, place.bottom - place.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void SetCaption(TForm1& f, const CaptionRow& row, const wchar_t* text) {
    const HMENU menu = f.PopupMenu1.get();
    switch (row.target) {
    case CaptionTarget::ApplicationTitle: Application.SetTitle(text); break;
    case CaptionTarget::Form1Caption: SetWindowTextW(f.Handle, text); break;
    case CaptionTarget::OptionsButtonOk: f.OptionsButtonOk.SetCaption(text); break;
    case CaptionTarget::OptionsButtonCancel: f.OptionsButtonCancel.SetCaption(text); break;
    case CaptionTarget::TabSheet1:
        f.PageControlOptions.SetPageCaption(0, text);
        f.TabSheet1.SetCaption(text);
        break;
    case CaptionTarget::TabSheet2:
        f.PageControlOptions.SetPageCaption(1, text);
        f.TabSheet2.SetCaption(text);
        break;
    case CaptionTarget::TabSheet3:
        f.PageControlOptions.SetPageCaption(2, text);
        f.TabSheet3.SetCaption(text);
        break;
    case CaptionTarget::HotKeyLabel:
        // The labels above their fields on the page "More" have the field's width.
        if (kHotKeyRows[row.hotKeyRow].page == HotKeyPage::HotKeys) {
            SetRightAlignedCaption(f.HotKeyLabel(row.hotKeyRow), text);
        } else {
            f.HotKeyLabel(row.hotKeyRow).SetCaption(text);
        }
        break;
    case CaptionTarget::GroupBox1: f.GroupBox1.SetCaption(text); break;
    case CaptionTarget::RadioButtonOptions: f.RadioButtonOptions.SetCaption(text); break;
    case CaptionTarget::RadioButtonWinVolContr: f.RadioButtonWinVolContr.SetCaption(text); break;
    case CaptionTarget::RadioGroup1Caption: f.RadioGroup1.SetCaption(text); break;
    // The item texts change in place: the chosen click mode stays.
    case CaptionTarget::RadioGroup1Item0: f.RadioGroup1.Items[0].SetCaption(text); break;
    case CaptionTarget::RadioGroup1Item1: f.RadioGroup1.Items[1].SetCaption(text); break;
    case CaptionTarget::Label1: f.Label1.SetCaption(text); break;
    case CaptionTarget::CheckBox1: f.CheckBox1.SetCaption(text); break;
    case CaptionTarget::CheckBox2: f.CheckBox2.SetCaption(text); break;
    case CaptionTarget::CheckBox3: f.CheckBox3.SetCaption(text); break;
    case CaptionTarget::RadioButton1: f.RadioButton1.SetCaption(text); break;
    case CaptionTarget::RadioButton2: f.RadioButton2.SetCaption(text); break;
    case CaptionTarget::CheckBox4: f.CheckBox4.SetCaption(text); break;
    case CaptionTarget::N4Caption: f.N4.SetCaption(menu, text); break;
    case CaptionTarget::N4Hint: f.N4.Hint = text; break;
    case CaptionTarget::N3Caption: f.N3.SetCaption(menu, text); break;
    case CaptionTarget::N3Hint: f.N3.Hint = text; break;
    case CaptionTarget::N6Caption: f.N6.SetCaption(menu, text); break;
    case CaptionTarget::OptionsItem1Caption: f.OptionsItem1.SetCaption(menu, text); break;
    case CaptionTarget::AboutItem1Caption: f.AboutItem1.SetCaption(menu, text); break;
    case CaptionTarget::FileExitItem1Caption: f.FileExitItem1.SetCaption(menu, text); break;
    case CaptionTarget::InstanceMessage: InstanceMessage = text; break;
    case CaptionTarget::TabSheet4:
        f.PageControlOptions.SetPageCaption(3, text);
        f.TabSheet4.SetCaption(text);
        break;
    case CaptionTarget::CheckBoxWheel: f.CheckBoxWheel.SetCaption(text); break;
    case CaptionTarget::LabelStep: f.LabelStep.SetCaption(text); break;
    case CaptionTarget::CheckBoxAnyPlayer: f.CheckBoxAnyPlayer.SetCaption(text); break;
    case CaptionTarget::HotKeyTakenHint: f.HotKeyTakenHint = text; break;
    case CaptionTarget::CheckBoxOsd: f.CheckBoxOsd.SetCaption(text); break;
    case CaptionTarget::CheckBoxLevelIcon: f.CheckBoxLevelIcon.SetCaption(text); break;
    case CaptionTarget::CheckBoxMicIcon: f.CheckBoxMicIcon.SetCaption(text); break;
    case CaptionTarget::LabelMaxLevel: f.LabelMaxLevel.SetCaption(text); break;
    case CaptionTarget::MicOffTip:
        f.MicOffTip = text;
        f.RefreshMicIcon();
        break;
    case CaptionTarget::OsdMicOff: f.OsdMicOffText = text; break;
    case CaptionTarget::OsdMicOn: f.OsdMicOnText = text; break;
    case CaptionTarget::HotKeySharedHint: f.HotKeySharedHint = text; break;
    case CaptionTarget::OsdHotKeyHeld: f.OsdHotKeyHeldText = text; break;
    }
}

void SetInterface(Language language) {
    for (const CaptionRow& row : kCaptionTable) SetCaption(*Form1, row, row.Text(language));
}

}  // namespace

void SetEnglishInterface() { SetInterface(Language::English); }
void SetRussianInterface() { SetInterface(Language::Russian); }

}  // namespace sonaro
