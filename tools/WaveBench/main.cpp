#include "CWaveBenchApp.h"
#include "ModulePaths.h"
#include "ProgramFonts.h"

int main(int argc, char **argv)
{
    // Before the application object: texts then find fonts with Chinese glyphs.
    trelvo::fonts::loadProgramFontConfig(trelvo::paths::executableDir());
    CWaveBenchApp app(argc, argv);
    return app.InitInstance();
}
