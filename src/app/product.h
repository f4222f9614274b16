#pragma once
// Product identity, shared by the version resource, the tray tip and the About window. The
// version numbers are generated from the project version in CMakeLists.txt.
#include "sonaro_version.h"

#define SONARO_PRODUCT_NAME "Sonaro"
#define SONARO_DESCRIPTION "Sonaro - master volume, mute and power hot keys in the notification area"
