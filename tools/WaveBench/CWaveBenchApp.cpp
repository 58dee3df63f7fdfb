/*
 * Sets the application's name and version and runs the main dialog; the return value is 0 however
 * the dialog ends.
 */
#include "CWaveBenchApp.h"
#include "CWaveBenchDlg.h"

CWaveBenchApp::CWaveBenchApp(int &argc, char **argv)
    : QApplication(argc, argv)
{
    setApplicationName(QStringLiteral("WaveBench"));
    setApplicationVersion(QStringLiteral("1.0.0.1"));
}

int CWaveBenchApp::InitInstance()
{
    CWaveBenchDlg dlg;
    dlg.exec();
    return 0;
}
