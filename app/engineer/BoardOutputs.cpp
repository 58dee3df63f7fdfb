/*
 * Reads and switches the main board's outputs; toggle needs a first read to know which way to
 * switch, and both switching methods report the word read afterwards.
 */
#include "BoardOutputs.h"

#include "DeviceCommand.h"

std::optional<quint32> BoardOutputs::read(TLHANDLE handle)
{
    unsigned word = 0;
    if (!DeviceCommand::isValid(handle) || tlGetMB24vOut(handle, &word) != 0)
        return std::nullopt;
    return word;
}

std::optional<quint32> BoardOutputs::toggle(TLHANDLE handle, int output)
{
    unsigned word = 0;
    if (tlGetMB24vOut(handle, &word) != 0)
        return std::nullopt;
    const bool on = !isOn(word, output);
    tlMB24vOut(handle, output, on ? 1 : 0);
    if (const std::optional<quint32> after = read(handle))
        return after;
    // For output 3 the bit is 4, so a word of 1 becomes 5 when switched on.
    const quint32 bit = 1u << (output - 1);
    return on ? (word | bit) : (word & ~bit);
}

std::optional<quint32> BoardOutputs::setAll(TLHANDLE handle, bool on)
{
    for (int n = 1; n <= kCount; ++n)
        tlMB24vOut(handle, n, on ? 1 : 0);
    return read(handle);
}
