#pragma once
#include "TlPrintTask.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class TaskSettings;

// The task QR code: a record filled from the QRCode settings, rendered for a
// task's resolution into the task's QR block.
class TaskCodeRenderer
{
public:
    explicit TaskCodeRenderer(const TaskSettings &settings);

    // Fills the held record from the QRCode keys.
    void loadQREncodeInfo();
    // Renders the code into the task's QR block (and loads the record first
    // when it was never loaded). True without a change when the code is off;
    // false, with a log line, when it cannot be made: the task then keeps its
    // block, or loses a code whose text was emptied.
    bool flushTaskQREncode(TL_PRINT_TASK_EA &task);
    // Renders the task's own code again (a task from an earlier run carries
    // the image address of that run): same rules, the task's block instead of
    // the settings. True without a change when the task has no code.
    bool renderTaskCode(TL_PRINT_TASK_EA &task);

    // Local 8-bit text into a fixed field; an empty text clears the field.
    static void qStringToChar(char *field, std::size_t size, const QString &text);

    // The barcode renderer (the barcode library's by default).
    using CodeRenderer = std::function<bool(EncodeInof *)>;
    void setCodeRenderer(CodeRenderer renderer) { m_renderCode = std::move(renderer); }

private:
    bool renderInto(EncodeInof &qr, std::vector<uint8_t> &image, TL_PRINT_TASK_EA &task);

    const TaskSettings &m_settings;
    bool m_loaded = false;
    EncodeInof m_qr{};
    std::vector<uint8_t> m_image;
    CodeRenderer m_renderCode;
};
