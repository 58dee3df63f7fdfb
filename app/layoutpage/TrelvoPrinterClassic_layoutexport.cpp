// The layout page's ways out of the canvas: the Export button's TIFF, the
// pages exported for the RIP ("Print", "RIP Settings"), the outline view,
// and the layout documents.
#include "TrelvoPrinterClassic.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "CanvasRipExport.h"
#include "ExportSettingsDialog.h"
#include "FileChooser.h"
#include "LayoutPageStyle.h"
#include "RipCanvas.h"
#include "RipParamStore.h"
#include "TLDialog.h"
#include "XLogger.h"

#include <QDir>
#include <QProgressDialog>
#include <QTime>

namespace {

// Takes the canvas out of the layout page, as TIFF files or as layout documents. Both exports pass
// canvasReadyForExport and endUnderWay before they start RipCanvas::exportAsTIFF, whose return
// value tells whether the export was accepted. The Export button asks for settings and a path and
// shows a progress dialog; the RIP path makes its own file path and adds a row to the job table.
// m_exportProgressDialog and m_exportJob tie the accepted export to its dialog or its row. The
// document operations hand a path to the canvas and turn its answer into a message.
const char kLayoutFilter[] = QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Layout documents (*.rpldoc);;All files (*)");

} // namespace

// Uses m_canvas without testing it, so callers check the pointer first.
bool TrelvoPrinterClassic::canvasReadyForExport()
{
    if (m_canvas->canvasItemCount() <= 0) {
        showLayoutMessage("Warning", "The canvas is empty!");
        return false;
    }
    if (m_canvas->hasContentOutsideCanvas()) {
        const int answer = TLDialog::showMessage(
            translate("Warning"), translate("Some content lies outside the canvas. It will be clipped. Continue?"),
            translate("Yes"), false, translate("No"), true, 0);
        // Only the answer 1 goes on; whatever else showMessage returns stops the export.
        if (answer != 1)
            return false;
    }
    return true;
}

void TrelvoPrinterClassic::onExportTIFF()
{
    if (!m_canvas || !canvasReadyForExport())
        return;
    const QRectF bounds = m_canvas->contentBoundsMM();
    ExportSettingsDialog settingsDialog(m_canvas->maxImageDpi(), bounds.width(), bounds.height(),
                                        [this](const char *text) { return translate(text); });
    settingsDialog.setObjectName(QStringLiteral("exportSettingsDialog"));
    if (settingsDialog.exec() != QDialog::Accepted)
        return;
    const ExportSettings settings = settingsDialog.settings();
    const QString path =
        FileChooser::saveFile(this, translate("Export"), QString(), translate("TIFF Files (*.tif *.tiff)"));
    // Asked after the two dialogs, since their event loops let other work run while they are open.
    // An export begun meanwhile is noticed here, before a new progress dialog takes over
    // m_exportProgressDialog.
    if (path.isEmpty() || m_canvas->isExporting() || endUnderWay("Layout export"))
        return;

    auto *progress = new QProgressDialog(translate("Exporting..."), translate("Cancel"), 0, 100);
    progress->setObjectName(QStringLiteral("exportProgressDialog"));
    progress->setWindowTitle(translate("Export"));
    progress->setWindowModality(Qt::WindowModal);
    progress->setMinimumDuration(0);
    // Without auto reset and auto close the dialog stays up when its value reaches 100, until
    // something closes it.
    progress->setAutoReset(false);
    progress->setAutoClose(false);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    LayoutPageStyle::prepareDialog(progress);
    progress->setValue(0);
    connect(progress, &QProgressDialog::canceled, m_canvas, &RipCanvas::cancelExport);
    // Set before the export starts, so that code run during exportAsTIFF already finds the dialog.
    m_exportProgressDialog = progress;
    progress->show();
    if (m_canvas->exportAsTIFF(path, settings, true) != RipCanvas::NoError) {
        // Refused at once: the canvas has already told the operator why.
        if (m_exportProgressDialog)
            m_exportProgressDialog->close();
        // Closing deletes the dialog through WA_DeleteOnClose, so the pointer must not be used
        // again.
        m_exportProgressDialog = nullptr;
        return;
    }
    updateCanvasEditing();
}

void TrelvoPrinterClassic::onPrintCanvasClicked()
{
    exportPageForRip(true);
}

void TrelvoPrinterClassic::onCanvasRipSetClicked()
{
    exportPageForRip(false);
}

// The checks run first, so a refused request leaves no row, folder or profile change behind. With
// automatic set, the print device must be ready too.
void TrelvoPrinterClassic::exportPageForRip(bool automatic)
{
    if (!m_canvas || !canvasReadyForExport())
        return;
    if (automatic && !canvasPrintDeviceReady())
        return;
    if (endUnderWay("Layout export"))
        return;
    ExportSettings settings;
    // In any other print mode the region keeps the default of ExportSettings.
    if (AppUiEnvConfig::instance()->config()->canvasPrintMode() == 1)
        settings.region = 1;
    const QString appDir = AppCenterEnvConfig::instance()->config()->appDirPath();
    const QString path = CanvasRipExport::tiffPath(appDir, QTime::currentTime());
    QDir().mkpath(QFileInfo(path).absolutePath());

    const int job = addCanvasJobRow(path, automatic);
    const CanvasRipExport::Profiles profiles = CanvasRipExport::profiles(appDir, *RipParamStore::instance());
    // Both profiles go to the canvas before exportAsTIFF is called, because the call itself does
    // not carry them.
    m_canvas->setInputProfile(profiles.input);
    m_canvas->setOutputCmykProfile(profiles.output);
    XLOG_INFO(QStringLiteral("inFull:%1\noutFull:%2").arg(profiles.input, profiles.output));

    // A refused export (one still running) reports through errorOccurred
    // only: its row goes here, and the running export keeps its own job.
    if (m_canvas->exportAsTIFF(path, settings, true) != RipCanvas::NoError) {
        m_canvasJobs->remove(job);
        return;
    }
    m_exportJob = job;
    updateCanvasEditing();
}

void TrelvoPrinterClassic::onOutLinePreview()
{
    if (m_canvas)
        m_canvas->setOutlinePreview(!m_canvas->outlinePreview());
}

void TrelvoPrinterClassic::onOpenDocument()
{
    if (!m_canvas)
        return;
    const QString path = FileChooser::openFile(this, translate("Open layout"), QString(), translate(kLayoutFilter));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_canvas->loadDocument(path, &error)) {
        XLOG_ERROR(error);
        showLayoutMessage("error", "Cannot open the layout.");
        return;
    }
    // Missing images do not undo the load: the layout stays open and the operator is only told.
    if (!m_canvas->missingImagePaths().isEmpty())
        showLayoutMessage("Missing images", "Some source images could not be found.");
}

void TrelvoPrinterClassic::onSaveDocument()
{
    const QString path =
        FileChooser::saveFile(this, translate("Save layout"), QDir::homePath(), translate(kLayoutFilter));
    if (path.isEmpty())
        return;
    if (writeLayout(path))
        showLayoutMessage("information", "Saved successfully!");
    else
        showLayoutMessage("error", "Save failed!");
}

// Shows no message itself; the reason for a failure goes to the log and the caller decides what to
// tell the operator. A missing canvas or an empty path counts as a failure.
bool TrelvoPrinterClassic::writeLayout(const QString &path)
{
    if (!m_canvas || path.isEmpty())
        return false;
    QString error;
    if (!m_canvas->saveDocument(path, &error)) {
        XLOG_ERROR(error);
        return false;
    }
    return true;
}
