/*
 * Turns a result code of the device library into a sentence for the operator. A table pairs the
 * known codes with English keys; text() looks the code up through key() and translates what it
 * finds, or falls back to a sentence that carries the number.
 */
#include "DeviceResultText.h"

#include "EngineerTexts.h"
#include "TlBoardRecords.h"

namespace {

struct Row
{
    int code;
    const char *key;
};

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and leaves it in English; the
// translation happens in text(), at each call.
const Row kRows[] = {
    {TL_ERR_NOT_SUPPORTED, QT_TRANSLATE_NOOP("EngineerSetWidget", "This feature is not supported")},
    {TL_ERR_CONNECTION, QT_TRANSLATE_NOOP("EngineerSetWidget", "Device connection failed")},
    {TL_ERR_PARAMETER, QT_TRANSLATE_NOOP("EngineerSetWidget", "Parameter error")},
    {TL_ERR_OUT_OF_BOUNDS, QT_TRANSLATE_NOOP("EngineerSetWidget", "Parameter out of bounds")},
    {TL_ERR_BUSY, QT_TRANSLATE_NOOP("EngineerSetWidget", "Working, please try again later.")},
    {TL_ERR_NO_MEMORY,
     QT_TRANSLATE_NOOP("EngineerSetWidget", "Insufficient memory resources, please add physical memory.")},
};
static_assert(sizeof kRows / sizeof kRows[0] == 6, "one row per documented result code");

} // namespace

const char *DeviceResultText::key(int code)
{
    for (const Row &row : kRows)
        if (row.code == code)
            return row.key;
    return nullptr;
}

QString DeviceResultText::text(int code)
{
    if (const char *k = key(code))
        return EngineerTexts::translate(k);
    // The number goes in after translating, so a translation has to keep the %1.
    return EngineerTexts::translate("The device refused the command (code %1).").arg(code);
}
