#pragma once
// Resource identifiers. The first icon is the one Explorer shows for the executable.
#define IDI_SOUND_ON 1
#define IDI_SOUND_OFF 2
#define IDI_ABOUT_INFO 3
#define IDI_ABOUT_AUTHOR 4
#define IDI_ABOUT_MAIL 5
#define IDI_ABOUT_HOME 6
// The tray's level pictures below sound on (which is the highest).
#define IDI_LEVEL_ZERO 7
#define IDI_LEVEL_LOW 8
#define IDI_LEVEL_MIDDLE 9
// The microphone: switched off (its tray icon and the display), and live (the display).
#define IDI_MIC_OFF 10
#define IDI_MIC_ON 11
