/*
 * Draws a barcode image for a task and stores its record, with the image address, in the task's
 * own block. The code comes either from the settings, held in one record between calls, or from
 * the task itself; both ways meet in renderInto(), which sizes the buffer, calls the renderer,
 * clears room for a logo and flips the rows. The task's block is replaced as the last step, so a
 * failed render leaves it alone, except that an emptied text switches its code off.
 */
#include "TaskCodeRenderer.h"

#include "CodeImageStore.h"
#include "CodeMarker.h"
#include "QtGbk.h"
#include "TaskSettings.h"
#include "XLogger.h"

#include <QFileInfo>

#include <cstring>

namespace {

// Largest code image side in pixels (one pixel per millimetre).
constexpr int kMaxCodeSide = 4096;

} // namespace

TaskCodeRenderer::TaskCodeRenderer(const TaskSettings &settings)
    : m_settings(settings), m_renderCode([](EncodeInof *record) { return CodeMarkerToBuffer(record); })
{
}

void TaskCodeRenderer::qStringToChar(char *field, std::size_t size, const QString &text)
{
    // An emptied setting must not leave the old text printing.
    trelvo::text::toGbkField(field, size, text);
}

// The record is a snapshot: flushTaskQREncode() loads it by itself only the first time, so a later
// change of the settings reaches the tasks after another call of this method.
void TaskCodeRenderer::loadQREncodeInfo()
{
    using S = TaskSetting;
    const TaskSettings &s = m_settings;
    m_qr.nXPos = s.get<int>(S::QrXPos);
    m_qr.nYPos = s.get<int>(S::QrYPos);
    m_qr.nW = s.get<int>(S::QrWidth);
    m_qr.nH = s.get<int>(S::QrHeight);
    m_qr.isFlg = s.get<bool>(S::QrEnabled);
    m_qr.isFile = s.get<bool>(S::QrFromFile);
    qStringToChar(m_qr.szText, sizeof m_qr.szText, s.get<QString>(S::QrText));
    m_qr.nTextAdd = s.get<int>(S::QrTextAdd);
    qStringToChar(m_qr.szLogoPath, sizeof m_qr.szLogoPath, s.get<QString>(S::QrLogoPath));
    m_qr.eMode = s.get<int>(S::QrMode);
    m_qr.isShowText = s.get<bool>(S::QrShowText);
    m_qr.nBarHeight = s.get<int>(S::QrBarHeight);
    m_qr.eLevel = s.get<int>(S::QrLevel);
    m_qr.nRotateAngle = s.get<int>(S::QrRotateAngle);
    m_qr.nVersion = s.get<int>(S::QrVersion);
    m_qr.nBlackmargin = s.get<int>(S::QrBlackMargin);
    m_qr.nWritemargin = s.get<int>(S::QrWhiteMargin);
    m_qr.isHorizontalMirror = s.get<bool>(S::QrHorizontalMirror);
    m_qr.isVerticalMirror = s.get<bool>(S::QrVerticalMirror);
    m_loaded = true;
}

bool TaskCodeRenderer::flushTaskQREncode(TL_PRINT_TASK_EA &task)
{
    if (!m_loaded)
        loadQREncodeInfo();
    if (!m_qr.isFlg)
        return true;
    return renderInto(m_qr, m_image, task);
}

// Works on a copy of the task's record, so the resolution, sizes and buffer address written during
// a failed render do not reach the task.
bool TaskCodeRenderer::renderTaskCode(TL_PRINT_TASK_EA &task)
{
    EncodeInof code = task.stTask.stEncodeInof;
    if (!code.isFlg)
        return true;
    std::vector<uint8_t> image;
    return renderInto(code, image, task);
}

bool TaskCodeRenderer::renderInto(EncodeInof &qr, std::vector<uint8_t> &image, TL_PRINT_TASK_EA &task)
{
    qr.nXDpi = int32_t(task.stTask.stPrnInfo.nXDPI);
    qr.nYDpi = int32_t(task.stTask.stPrnInfo.nYDPI);
    const int w = qr.nW, h = qr.nH;
    qr.nPixelWidth = w;
    qr.nPixelHeight = h;
    // One byte per pixel, with rows padded to a multiple of 4 bytes: a width of 100 gives 100, a
    // width of 101 gives 104. The 64-bit type keeps the product from overflowing before the side
    // limits are tested.
    const int64_t stride = (int64_t(w) * 8 + 31) / 32 * 4;
    const int64_t size = (w > 0 && h > 0 && w <= kMaxCodeSide && h <= kMaxCodeSide) ? stride * h : 0;
    if (size == 0) {
        XLOG_ERROR("QR code data size calculation invalid!");
        return false;
    }
    if (std::size_t(size) != image.size())
        image.assign(std::size_t(size), 0);
    qr.pData = image.data();
    qr.nDataSize = uint32_t(size);
    if (qr.szText[0] == '\0') {
        // An emptied text ends the code: the task must not print the old one.
        task.stTask.stEncodeInof.isFlg = false;
        XLOG_ERROR("QR code data param invalid!");
        return false;
    }
    // The library leaves its error text in the text field; the setting's text
    // is put back either way.
    char kept[sizeof qr.szText];
    std::memcpy(kept, qr.szText, sizeof kept);
    const bool rendered = m_renderCode && m_renderCode(&qr);
    if (!rendered) {
        // The error text must be read before the next line puts the setting's text back over it.
        const QString reason = trelvo::text::fromGbkField(qr.szText);
        std::memcpy(qr.szText, kept, sizeof kept);
        XLOG_ERROR("QR code render failed: " + reason);
        return false;
    }
    std::memcpy(qr.szText, kept, sizeof kept);

    uint8_t *px = image.data();
    const QString logo = trelvo::text::fromGbkField(qr.szLogoPath);
    if (!logo.isEmpty() && QFileInfo(logo).isFile()) {
        // A framed white box in the centre keeps room for the logo.
        const int lw = w / 4, lh = h / 4, x0 = (w - lw) / 2, y0 = (h - lh) / 2, y1 = y0 + lh;
        const auto at = [&](int x, int y) -> uint8_t & { return px[std::size_t(y * stride + x)]; };
        for (int x = x0; x <= x0 + lw && x < w; ++x) {
            at(x, y0) = 0;
            if (y1 < h)
                at(x, y1) = 0;
        }
        for (int y = y0 + 1; y < y1 && y < h; ++y) {
            for (int x = x0; x < x0 + lw; ++x)
                at(x, y) = 255;
            at(x0, y) = 0;
            if (x0 + lw < w)
                at(x0 + lw, y) = 0;
        }
    }
    // Bottom row first, as the raster side expects.
    std::vector<uint8_t> row(static_cast<std::size_t>(stride));
    // Rows are swapped in pairs from the outside in; with an odd height the middle row stays, so 5
    // rows need 2 swaps.
    for (int i = 0; i < h / 2; ++i) {
        uint8_t *a = px + std::size_t(i * stride), *b = px + std::size_t((h - 1 - i) * stride);
        std::memcpy(row.data(), a, row.size());
        std::memcpy(a, b, row.size());
        std::memcpy(b, row.data(), row.size());
    }
    // The copied record still points into the working buffer, which the next flush draws over or
    // which ends with renderTaskCode(). The address from the store must therefore replace it.
    task.stTask.stEncodeInof = qr;
    task.stTask.stEncodeInof.pData = CodeImageStore::instance().keep(image);
    return true;
}
