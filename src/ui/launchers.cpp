// Mixer launchers. (being written)
#include "ui/shellUnit.h"

namespace sonaro {

void GetProgramFilesDir(std::wstring& dir) { dir.clear(); }
void TForm1::RunSurroundMixer() {}
void TForm1::RunKXMixer() {}
void TForm1::RunWindowsMixerApplet() {}

}  // namespace sonaro
