#pragma once
#include <QApplication>

// The program's application object: runs the main dialog modally; the
// program ends when the dialog does.
class CWaveBenchApp : public QApplication
{
    Q_OBJECT
public:
    CWaveBenchApp(int &argc, char **argv);
    int InitInstance();
};
