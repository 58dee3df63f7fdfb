#include "CWaveBenchApp.h"

int main(int argc, char **argv)
{
    CWaveBenchApp app(argc, argv);
    return app.InitInstance();
}
