// Forced restart and shut-down. (being written)
#include "ui/shellUnit.h"

namespace sonaro {

void TForm1::RebootComputer() {}
void TForm1::ShutdownComputer() {}

}  // namespace sonaro
