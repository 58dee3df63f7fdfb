// The main window's PRN cuts: the slots check the file and hand the cut to a
// pool thread; PrnCutter does the cutting.
#include "TrelvoPrinterClassic.h"

#include "PrintFileCheck.h"
#include "PrnCutter.h"
#include "TLDialog.h"
#include "TLEvent.h"
#include "TLEventTypes.h"
#include "TaskConfigManager.h"
#include "Translator.h"

#include <QFileInfo>
#include <QThread>

#include <cstring>

namespace {

QString trCut(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"), QString::fromLatin1(text));
}

void showError(const char *text)
{
    TLDialog::showMessage(trCut("error"), trCut(text), trCut("Yes"), false, trCut("No"), false, 0);
}

// Each half becomes a task in this order; the pause lets the first be added
// before the second arrives. The record knows them as this cut's own.
void finishCut(const PrnCutter::Result &result, int pauseMs, CutHalfRecord &record)
{
    if (result.ok) {
        record.note(result.halves);
        for (int i = 0; i < result.halves.size(); ++i) {
            if (i > 0 && pauseMs > 0)
                QThread::msleep(static_cast<unsigned long>(pauseMs));
            TLEvent::post(tlevent::AddFile{result.halves[i]});
        }
    }
    TrelvoPrinterClassic::cancelDialog(TLDialog::ModeUntilDone);
}

} // namespace

void TrelvoPrinterClassic::onPreviewItemHorizontalCut(const QString &path)
{
    previewItemCut(path, true);
}

void TrelvoPrinterClassic::onPreviewItemVerticalCut(const QString &path)
{
    previewItemCut(path, false);
}

void TrelvoPrinterClassic::previewItemCut(const QString &path, bool horizontal)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Halves of what is not there would print a part of the picture as if it
    // were the whole; the file is refused as its double click refuses it.
    const PrintFileCheck::Fault fault = PrintFileCheck::check(path);
    // A header that does not read whole is the header check's below.
    if (fault != PrintFileCheck::None && fault != PrintFileCheck::NoHeader && fault != PrintFileCheck::Unreadable) {
        tellUnprintable(path, fault);
        return;
    }
    TL_PRN_IMAGE_INFO info;
    std::memset(&info, 0, sizeof info);
    // A file without a PRN header would be cut as raw bytes into two "tasks".
    if (!TaskConfigManager::GetPrnFileInfo(path, &info)) {
        showError("File header structure data invalid!");
        return;
    }
    if (!PrnCutter::longEnoughToCut(info, horizontal)) {
        showError("The print file must not be lower than 100mm!");
        return;
    }
    QByteArray mask;
    if (!horizontal) {
        // The mask is loaded here, on the GUI thread, because a missing one is
        // reported in a message box; each cut keeps its own copy of it.
        const uint32_t depth = PrnCutter::bitDepth(info.nBytesPerLine, info.nWidth);
        if (depth != 0) {
            if (loadSpecialPrn(depth) <= 0)
                return; // the operator has been told; no half is made
            mask = specialPrn().data();
        }
    }
    if (endUnderWay("Print file cut"))
        return;
    TLDialog::showMessage(trCut("information"), trCut("The segmentation task is in progress, please wait!"),
                          trCut("Yes"), false, trCut("No"), false, TLDialog::ModeUntilDone);
    m_cutJobs.run([this, path, mask, horizontal] {
        if (horizontal)
            startHorizontalCut(path);
        else
            startVerticalCut(path, mask);
    });
}

void TrelvoPrinterClassic::startHorizontalCut(const QString &path)
{
    PrnCutter cutter;
    cutter.setCancelFlag(m_cutJobs.cancelFlag());
    cutter.setOwnHalves([this](const QString &half) { return m_cutHalves.wrote(half); });
    finishCut(cutter.cutHorizontal(path), m_cutEventPauseMs.load(), m_cutHalves);
}

void TrelvoPrinterClassic::startVerticalCut(const QString &path, const QByteArray &mask)
{
    // Without a mask the cut aborts and writes no half.
    PrnCutter cutter;
    cutter.setCancelFlag(m_cutJobs.cancelFlag());
    cutter.setOwnHalves([this](const QString &half) { return m_cutHalves.wrote(half); });
    finishCut(cutter.cutVertical(path, mask), m_cutEventPauseMs.load(), m_cutHalves);
}
