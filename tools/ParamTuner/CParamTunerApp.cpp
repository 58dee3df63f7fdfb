#include "CParamTunerApp.h"

#include "CParamTunerDlg.h"

#include <QApplication>

CParamTunerApp::CParamTunerApp(int &argc, char **argv) : m_argc(argc), m_argv(argv)
{
}

int CParamTunerApp::InitInstance()
{
    QApplication app(m_argc, m_argv);
    QApplication::setApplicationName("ParamTuner");
    CParamTunerDlg dlg;
    dlg.exec();
    // Nothing is saved on the way out; the dialog closes an open board connection.
    return 0;
}
