/*
 * Turns each payload struct into a positional list of QVariants and back, so that it can travel
 * inside a TLEvent. The two functions of a pair share no names or tags, only positions: a value
 * added, removed or moved in one must change in the other and in the type's kValues. Reads go
 * through QList::value, which returns an invalid QVariant past the end, and that converts to
 * empty, zero or false.
 */
#include "TLEventTypes.h"

namespace tlevent {

namespace {

// The image values of RipPrintStart in their order in the list.
constexpr uint32_t TL_PRN_IMAGE_INFO::*const kImageOrder[] = {
    &TL_PRN_IMAGE_INFO::nBytesPerLine, &TL_PRN_IMAGE_INFO::nColorChannelNum, &TL_PRN_IMAGE_INFO::nDotBit,
    &TL_PRN_IMAGE_INFO::nHeight,       &TL_PRN_IMAGE_INFO::nPassNum,         &TL_PRN_IMAGE_INFO::nSignature,
    &TL_PRN_IMAGE_INFO::nWidth,        &TL_PRN_IMAGE_INFO::nXDPI,            &TL_PRN_IMAGE_INFO::nYDPI};
constexpr int kImageValues = static_cast<int>(sizeof kImageOrder / sizeof kImageOrder[0]);
// The count is also the position of taskId, the tenth value, and must match the nine 'i' letters
// in kValues.
static_assert(kImageValues == 9, "RipPrintStart carries nine image values");

QString textAt(const QList<QVariant> &data, int i)
{
    return data.value(i).toString();
}

} // namespace

QList<QVariant> ConnectStatus::toData() const
{
    // The cast wraps a negative handle: -1 travels as 18446744073709551615.
    return {QVariant::fromValue<qulonglong>(static_cast<qulonglong>(handle)), connected};
}

ConnectStatus ConnectStatus::fromData(const QList<QVariant> &data)
{
    return {data.value(0).toLongLong(), data.value(1).toBool()};
}

QList<QVariant> DeviceError::toData() const
{
    return {title, message, button1, button2, index, code};
}

DeviceError DeviceError::fromData(const QList<QVariant> &data)
{
    // The braces fill the members in declaration order. Four of them are texts, so swapping two in
    // the struct would still compile and show them in the wrong places.
    return {textAt(data, 0), textAt(data, 1), textAt(data, 2), textAt(data, 3), data.value(4).toInt(), data.value(5).toInt()};
}

QList<QVariant> UiModeChanged::toData() const
{
    return {mode};
}

UiModeChanged UiModeChanged::fromData(const QList<QVariant> &data)
{
    return {data.value(0).toUInt()};
}

QList<QVariant> PrintStart::toData() const
{
    return {};
}

PrintStart PrintStart::fromData(const QList<QVariant> &)
{
    return {};
}

QList<QVariant> PrintPause::toData() const
{
    return {command};
}

PrintPause PrintPause::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> PrintStop::toData() const
{
    return {command};
}

PrintStop PrintStop::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> AddFile::toData() const
{
    return {path};
}

AddFile AddFile::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> AddReceivedPrintFile::toData() const
{
    return {path};
}

AddReceivedPrintFile AddReceivedPrintFile::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> AddMemoryFile::toData() const
{
    return {path};
}

AddMemoryFile AddMemoryFile::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> RipStart::toData() const
{
    return {path};
}

RipStart RipStart::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> NetworkFileReceived::toData() const
{
    return {path};
}

NetworkFileReceived NetworkFileReceived::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> RipRemoteStarted::toData() const
{
    return {source};
}

RipRemoteStarted RipRemoteStarted::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> RipPrintStart::toData() const
{
    QList<QVariant> data;
    // Writing and reading both walk kImageOrder, so their order cannot drift apart: nBytesPerLine
    // is at 0, nYDPI at 8.
    for (const auto field : kImageOrder)
        data << static_cast<uint>(info.*field);
    data << taskId;
    return data;
}

RipPrintStart RipPrintStart::fromData(const QList<QVariant> &data)
{
    // A field of the image info that is not in kImageOrder does not travel and keeps its initial
    // value here.
    RipPrintStart event;
    for (int i = 0; i < kImageValues; ++i)
        event.info.*kImageOrder[i] = data.value(i).toUInt();
    // A list holding just the nine numbers gives an empty id.
    event.taskId = textAt(data, kImageValues);
    return event;
}

QList<QVariant> RipHeadData::toData() const
{
    return {name};
}

RipHeadData RipHeadData::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0)};
}

QList<QVariant> CleanAllTask::toData() const
{
    return {command};
}

CleanAllTask CleanAllTask::fromData(const QList<QVariant> &data)
{
    // An empty list gives an empty command, for which isCleanAll is false, so it deletes nothing.
    return {textAt(data, 0)};
}

QList<QVariant> CloseBox::toData() const
{
    return {accept};
}

CloseBox CloseBox::fromData(const QList<QVariant> &data)
{
    // A missing value reads as false, which means Cancel and not OK.
    return {data.value(0).toBool()};
}

QList<QVariant> PrintTestFile::toData() const
{
    return {number};
}

PrintTestFile PrintTestFile::fromData(const QList<QVariant> &data)
{
    return {data.value(0).toUInt()};
}

QList<QVariant> RefreshControls::toData() const
{
    return {};
}

RefreshControls RefreshControls::fromData(const QList<QVariant> &)
{
    return {};
}

QList<QVariant> ZMotorStep::toData() const
{
    return {up};
}

ZMotorStep ZMotorStep::fromData(const QList<QVariant> &data)
{
    // False means Down, so an empty list would read as a step down; check the list against kValues
    // before acting.
    return {data.value(0).toBool()};
}

QList<QVariant> SetBoxText::toData() const
{
    // The box looks only at whether a second value is there.
    if (showButtons)
        return {text, true};
    return {text};
}

SetBoxText SetBoxText::fromData(const QList<QVariant> &data)
{
    // The second value's presence counts, not its content: a list of one text gives false, a text
    // followed by true gives true, and a text followed by false would give true as well. That is
    // why toData leaves the value out instead of sending false.
    return {textAt(data, 0), data.size() > 1};
}

QList<QVariant> ShowMessage::toData() const
{
    // showCancel at 3 comes before cancelText at 4, in the order of showMessage's parameters.
    return {title, message, okText, showCancel, cancelText, modal, mode};
}

ShowMessage ShowMessage::fromData(const QList<QVariant> &data)
{
    return {textAt(data, 0), textAt(data, 1), textAt(data, 2),       data.value(3).toBool(),
            textAt(data, 4), data.value(5).toBool(), data.value(6).toInt()};
}

QList<QVariant> AddInkStop::toData() const
{
    return {command};
}

AddInkStop AddInkStop::fromData(const QList<QVariant> &data)
{
    // The value read replaces the member's default, so an empty list gives an empty command, not
    // "stop".
    return {textAt(data, 0)};
}

QList<QVariant> AppCode::toData() const
{
    return {code};
}

AppCode AppCode::fromData(const QList<QVariant> &data)
{
    return {data.value(0).toUInt()};
}

} // namespace tlevent
