// Placeholders: the main window's print-road operations that the frame
// already calls (event dispatch, wiring, keys) before the print road of the
// window is built. Each body is a bridge, replaced when the road is built;
// this file then goes.
#include "TrelvoPrinterClassic.h"

#include "XLogger.h"

#include <QFileInfo>

void TrelvoPrinterClassic::onPreviewItemDoubleClicked(const QString &path)
{
    // The one-shot requests belong to the file being added.
    m_automaticTask = false;
    m_remoteParameters = false;
    const QString suffix = QFileInfo(path).suffix();
    if (suffix != QLatin1String("prn") && suffix != QLatin1String("prt")) {
        openRipDialog(path); // pictures go to the RIP dialog first
        return;
    }
    XLOG_WARN(QStringLiteral("adding print files is not available yet: ") + path);
}

bool TrelvoPrinterClassic::printTestFile(int code)
{
    Q_UNUSED(code)
    return false;
}

void TrelvoPrinterClassic::onRipFileInfo(const TL_PRN_IMAGE_INFO &info, const QString &taskId)
{
    Q_UNUSED(info)
    Q_UNUSED(taskId)
}

void TrelvoPrinterClassic::onRipHeadData(const QString &name) { Q_UNUSED(name) }
void TrelvoPrinterClassic::appendPropertyPage() {}
void TrelvoPrinterClassic::onPreviewItemClicked(const QString &path) { Q_UNUSED(path) }
void TrelvoPrinterClassic::onPreviewItemPrint(const QString &path) { Q_UNUSED(path) }
void TrelvoPrinterClassic::onPreviewAddSelected(const QStringList &paths) { Q_UNUSED(paths) }
void TrelvoPrinterClassic::onPreviewModeChanged(int index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onTreeItemClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onTreeItemDoubleClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onBtnPrintStartClicked() {}
void TrelvoPrinterClassic::onBtnPrintStopClicked() {}
void TrelvoPrinterClassic::onActionDelAllTask() {}
void TrelvoPrinterClassic::onTaskTableItemClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onTaskTableContextMenu(const QPoint &pos) { Q_UNUSED(pos) }
void TrelvoPrinterClassic::onHistoryTaskTableContextMenu(const QPoint &pos) { Q_UNUSED(pos) }
void TrelvoPrinterClassic::onHistoryTaskTableItemClicked(const QModelIndex &index) { Q_UNUSED(index) }
void TrelvoPrinterClassic::onPrintTestFileButtonClicked() {}
void TrelvoPrinterClassic::onPrintRegionBoxClicked() {}
void TrelvoPrinterClassic::onQREncodeClicked() {}
void TrelvoPrinterClassic::onPrintRegionChanged(const QRect &rect) { Q_UNUSED(rect) }
void TrelvoPrinterClassic::onBtnQRBrowseClicked() {}
void TrelvoPrinterClassic::onBtnQRCodeSetClicked() {}
void TrelvoPrinterClassic::onPrintFinished() {}
void TrelvoPrinterClassic::onPrintCancelhed() {}
void TrelvoPrinterClassic::onOilInkChanged() {}
void TrelvoPrinterClassic::onArrayPrintModeChanged() {}
