#pragma once
// What the main window keeps while it listens to the mouse wheel over the tray icon.
#include <windows.h>

#include "ui/wheel_steps.h"

namespace sonaro {

struct TrayWheelListening {
    bool active = false;  // raw mouse input is registered for the main window
    RECT icon{};          // the icon's place on the screen, as the shell reported it
    WheelSteps steps;
};

}  // namespace sonaro
