#pragma once
#include "TrelvoPrinter.h"

#include <QtGlobal>

#include <optional>

// The sixteen 24 V outputs of the main board (numbered 1 to 16, bit n - 1 of
// the output word). Switching one flips what the board reports, not what
// the button shows, and the word is read back afterwards so the buttons
// follow the board.
class BoardOutputs
{
public:
    static constexpr int kCount = 16;

    static bool isOn(quint32 word, int output) { return output >= 1 && output <= kCount && (word >> (output - 1)) & 1u; }

    // The output word; nothing when the device is not valid or the read fails.
    static std::optional<quint32> read(TLHANDLE handle);
    // Switches the output to the opposite of the board's state; the word
    // read back afterwards (the expected word when that read fails), or
    // nothing when the word could not be read first (nothing switched).
    static std::optional<quint32> toggle(TLHANDLE handle, int output);
    // Switches every output, 1 to 16; the word read back afterwards.
    static std::optional<quint32> setAll(TLHANDLE handle, bool on);
};
