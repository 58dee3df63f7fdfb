#include "ProgramFonts.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

namespace trelvo::fonts {

bool loadProgramFontConfig(const std::string &programDir)
{
    const std::string file = programDir + "/fonts/fonts.conf";
    if (::access(file.c_str(), R_OK) != 0)
        return false;
    // On top of the system's configuration, which the first call loads.
    FcConfig *config = FcConfigGetCurrent();
    return config
           && FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(file.c_str()), FcFalse) == FcTrue;
}

} // namespace trelvo::fonts
