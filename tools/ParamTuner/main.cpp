#include "CParamTunerApp.h"

int main(int argc, char **argv)
{
    CParamTunerApp theApp(argc, argv);
    return theApp.InitInstance();
}
