#pragma once
// The settings file beside the executable, read and written key by key through the profile
// functions in the order of the settings table.
#include "app/settings_model.h"
#include "app/settings_table.h"

namespace sonaro {

// Loads the file into the settings; a missing file or key gives the key's default, or with the
// snapshot taken at creation, the control as created. Never creates or changes the file.
void ReadSettingsFile(SettingsModel& model, const SettingsSnapshot* created = nullptr);
// Saves every key and brings the start-with-Windows entry into line with the Startup setting.
// A failed write raises "Unable to write to <file>" and leaves the file as it was.
void WriteSettingsFile(const SettingsModel& model);

// The language the file keeps (for the command line, which has no options window); only read.
StoredLanguage ReadStoredLanguageOfFile();

}  // namespace sonaro
