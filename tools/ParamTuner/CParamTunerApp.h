#pragma once

// The application object of ParamTuner: runs the main dialog modally and ends.
class CParamTunerApp
{
public:
    CParamTunerApp(int &argc, char **argv);
    int InitInstance();

private:
    int &m_argc;
    char **m_argv;
};
