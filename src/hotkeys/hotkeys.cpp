// Global hot keys: registration, release and dispatch. (being written)
#include "ui/shellUnit.h"

namespace sonaro {

bool TForm1::RegisterHotKeyRow(int, uint16_t) { return false; }
void TForm1::RegisterHotKeys() {}
void TForm1::ReleaseHotKeys() {}
void TForm1::SuspendHotKeys() {}
void TForm1::ResumeHotKeys() {}
void TForm1::WMHotKey(WPARAM) {}

}  // namespace sonaro
