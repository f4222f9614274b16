#pragma once
// The start-with-Windows entry under the Run key of the registry.
#include <string_view>

namespace sonaro {

// Writes the quoted path of the running executable as the value valueName, or removes it
// (remove true). Failures are silent.
void SetAutoStart(std::wstring_view valueName, bool remove);

}  // namespace sonaro
