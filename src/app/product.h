#pragma once
// Product identity, shared by the version resource, the tray tip and the About window.
#define SONARO_VERSION_TEXT "1.2"
#define SONARO_VERSION_MAJOR 1
#define SONARO_VERSION_MINOR 2
#define SONARO_PRODUCT_NAME "Sonaro"
#define SONARO_DESCRIPTION "Sonaro - master volume, mute and power hot keys in the notification area"
