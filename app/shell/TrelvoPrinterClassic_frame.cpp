// The main window's frame and navigation: frameless settings, the title
// bar's buttons and the page switches of the navigation column.
#include "TrelvoPrinterClassic.h"
#include "ui_TrelvoPrinterClassic.h"

#include "FrameGeometry.h"
#include "StyleSheetScale.h"

#include <QApplication>
#include <QIcon>

namespace {

// Classes of the windows the main window opens without modality; minimising
// hides those that exist.
constexpr const char *kOwnedDialogClasses[] = {"EngineerSetWidget", "AdvancedTaskSetWidget", "QRCodeWid",
                                               "TLPrnFileInfo", "RipDlg"};

} // namespace

void TrelvoPrinterClassic::initFrame()
{
    setWindowIcon(QIcon(QStringLiteral(":/common/Resources/common/logo.ico")));
    setAttribute(Qt::WA_KeyCompression, false);
    setAcceptDrops(true);
    setMouseTracking(true);
    setTitleWidgets({ui->widget_title, ui->label_title});
    setResizable(true);
    setFrameMargins(QMargins(1, 1, 1, 1));
    setBorderWidth(FrameGeometry::borderWidth(devicePixelRatioF(), uiScaleFactor()));
}

void TrelvoPrinterClassic::onBtnMaximizeClicked()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}

void TrelvoPrinterClassic::onBtnMinimizeClicked()
{
    showMinimized();
    // The open service, task and RIP windows go out of the way with it; they
    // stay hidden when the window comes back.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == this || !w->isVisible())
            continue;
        for (const char *cls : kOwnedDialogClasses)
            if (w->inherits(cls)) {
                w->hide();
                break;
            }
    }
}

void TrelvoPrinterClassic::showContentPage(QWidget *page, QAbstractButton *navigation)
{
    // A margin typed in the bar counts from here on; one that is no number
    // is pointed out, the page shown all the same.
    commitParameterBar();
    switchContentPage(page, navigation);
}

void TrelvoPrinterClassic::switchContentPage(QWidget *page, QAbstractButton *navigation)
{
    // The navigation follows a page shown by other means than its button.
    navigation->setChecked(true);
    ui->stackedWidget_content->setCurrentWidget(page);
    setFloatingToolBarVisible(false);
}

void TrelvoPrinterClassic::onTBtnTaskPreviewClicked()
{
    showContentPage(ui->page_preview, ui->btn_taskPreview);
}

void TrelvoPrinterClassic::onTBtnTaskSetClicked()
{
    showContentPage(ui->page_taskSet, ui->btn_taskSet);
}

void TrelvoPrinterClassic::onTBtnPrinteSetClicked()
{
    showContentPage(ui->page_printeSet, ui->btn_printSet);
}

void TrelvoPrinterClassic::onTBtnAdjustSetClicked()
{
    showContentPage(ui->page_adjustSet, ui->btn_adjustSet);
}

void TrelvoPrinterClassic::onTBtnMainTopRipClicked()
{
    showContentPage(ui->page_mainTopRip, ui->btn_maintopRip);
}

void TrelvoPrinterClassic::onTBtnEngineerSetClicked()
{
    showContentPage(ui->page_engineer, ui->btn_engineer);
}
