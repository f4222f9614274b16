// Tray clicks and the tray menu. (being written)
#include "ui/shellUnit.h"

namespace sonaro {

void TForm1::TrayIconMessage(LPARAM) {}
void TForm1::PopupTrayMenu() {}
void TForm1::N4Click() {}
void TForm1::N3Click() {}
void TForm1::N6Click() { ToggleMuteCommand(); }
void TForm1::AboutItem1Click() {}

}  // namespace sonaro
