#pragma once
// The languages read from the folder "lang" beside the program: found once at start-up, listed
// in the language box after its two built-in items, and applied like them.
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "ui/language_file.h"

namespace sonaro {

class TForm1;

struct InstalledLanguage {
    std::wstring id;  // the file's name without ".txt", as [Extras] Language keeps it
    LanguageFile file;
};

// "lang" beside the executable.
std::wstring LanguageFolder();
// Reads every *.txt of the folder, in the order of their own names; replaces what was read.
void ReadLanguageFiles(const std::wstring& folder);
const std::vector<InstalledLanguage>& InstalledLanguages();
// The language box's items: "Русский (Rus)", "Английский (Eng)", then each file's own name.
// Reads the folder beside the program the first time.
void FillLanguageBox(const TForm1& form);
// The language box's item for a file language, or -1 when no such file was found.
int LanguageBoxItemOf(std::wstring_view id);
// The file language the language box has chosen, or nullptr for the two built in.
const LanguageFile* ChosenLanguageFile();
// What the files have that was skipped, one line each ("de.txt: line 3: unknown key ...").
std::vector<std::wstring> LanguageFileProblems();

// Sets every caption from the file, English where it gives none, and lays the windows out
// right to left for a language written so.
void SetFileInterface(const LanguageFile& file);
// Lays a window and everything in it out right to left, or back; nothing when it is so already.
void SetRightToLeft(HWND window, bool rightToLeft);
// The right-to-left state the current language wants.
bool RightToLeftChosen();

}  // namespace sonaro
