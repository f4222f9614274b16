// The program in front louder, quieter, muted: its own audio sessions, found when the key is
// pressed, change; the display names the program and shows what they now have.
#include "sound/app_audio.h"
#include "sound/volume_math.h"
#include "ui/language_files.h"
#include "ui/shellUnit.h"

namespace sonaro {

namespace {

void RunAndShow(TForm1& form, AppCommand command) {
    SystemAppAudio system;
    const AppCommandResult result = RunAppCommand(system, command, form.ChosenVolumeStep());
    if (!result.inFront || !form.CheckBoxOsd.Checked()) return;
    OsdContent content;
    if (result.found) {
        content.band = BandForLevel(!result.muted, result.volume, kVolumeScaleMax);
        content.volume = result.volume;
        content.maxVolume = kVolumeScaleMax;
        content.deviceName = result.name;
    } else {
        content.band = LevelBand::Muted;
        if (const LanguageFile* file = ChosenLanguageFile()) {
            const std::wstring name[] = {result.name};
            content.deviceName = FormatText(file->Text(OtherKeyIndex(OtherText::NoSoundFrom)), name);
        } else {
            content.deviceName = NoSoundText(result.name, form.ComboBox1.ItemIndex() == 1);
        }
        content.levelShown = false;
    }
    form.Osd.Show(content);
}

}  // namespace

void TForm1::AppVolumeUpCommand() { RunAndShow(*this, AppCommand::VolumeUp); }
void TForm1::AppVolumeDownCommand() { RunAndShow(*this, AppCommand::VolumeDown); }
void TForm1::AppMuteCommand() { RunAndShow(*this, AppCommand::Mute); }

}  // namespace sonaro
