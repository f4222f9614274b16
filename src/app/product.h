#pragma once
// Product identity, shared by the version resource, the tray tip and the About window. The
// version numbers are generated from the project version in CMakeLists.txt.
#include "sonaro_version.h"

#define SONARO_PRODUCT_NAME "Sonaro"
#define SONARO_DESCRIPTION "Sonaro - master volume, mute and power hot keys in the notification area"

#ifndef RC_INVOKED
namespace sonaro {
// The main window's class: the window is registered under it, and a copy started with a command
// finds the running copy by it.
inline constexpr wchar_t kMainWindowClass[] = L"TForm1";
}  // namespace sonaro
#endif
