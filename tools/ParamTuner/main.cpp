#include "CParamTunerApp.h"
#include "ModulePaths.h"
#include "ProgramFonts.h"

int main(int argc, char **argv)
{
    // Before the application object: texts then find fonts with Chinese glyphs.
    trelvo::fonts::loadProgramFontConfig(trelvo::paths::executableDir());
    CParamTunerApp theApp(argc, argv);
    return theApp.InitInstance();
}
