#pragma once
#include <string>

namespace trelvo::fonts {

// Adds the program folder's font configuration ("fonts/fonts.conf") to the
// process's: the Windows font families that the style sheets and settings
// name ("SimSun"), taken by installed fonts with Chinese glyphs. Call before
// the application object exists. False when the file is missing or refused;
// the system's configuration then stays as it is.
bool loadProgramFontConfig(const std::string &programDir);

} // namespace trelvo::fonts
