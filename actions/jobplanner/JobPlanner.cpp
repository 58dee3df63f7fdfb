/*
 * Reads the works of a folder, trying once more if that gives nothing, and runs the dialog on a
 * copy of them.
 */
#include "JobPlanner.h"

#include "CJobPlannerDlg.h"
#include "ModulePaths.h"
#include "StepRunner.h"

#include <QMessageBox>

bool PrintWork_ShowDlg(const char *folder, QWidget *parent)
{
    const std::string path =
        folder ? std::string(folder) : trelvo::paths::join(trelvo::paths::executableDir(), "Action/JobPlanner");
    const std::vector<tagTL_JOB_PLANNER> *works = AE_PrintWorkRead(path);
    if (!works)
        works = AE_PrintWorkRead(path);
    if (!works) {
        QMessageBox::warning(parent, QStringLiteral("警告"), QStringLiteral("读取配置文件失败，请重试."));
        return false;
    }
    const std::vector<tagTL_JOB_PLANNER> copied = *works;
    CJobPlannerDlg dlg(path);
    dlg.ShowDlg(parent, &copied);
    // The dialog's own result is dropped, so cancelling also returns true.
    return true;
}
