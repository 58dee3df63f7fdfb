#include "JobPlanner.h"
#include "ModulePaths.h"
#include "ProgramFonts.h"

#include <QApplication>
#include <QByteArray>

// PrintWorkEditor [FOLDER]: edits the print works of every machine mode kept
// in FOLDER (default: Action/JobPlanner beside the program). Missing works are
// made with their defaults when the dialog reads them.
int main(int argc, char **argv)
{
    trelvo::fonts::loadProgramFontConfig(trelvo::paths::executableDir());
    QApplication app(argc, argv);
    const QStringList args = QApplication::arguments();
    const QByteArray folder = args.size() > 1 ? args.at(1).toLocal8Bit() : QByteArray();
    return PrintWork_ShowDlg(folder.isEmpty() ? nullptr : folder.constData(), nullptr) ? 0 : 1;
}
