#pragma once
#include <QByteArray>
#include <QString>

#include <cstdint>

// The frames of the two distance scanners on the board's serial line:
// "MEIJI" (type 0, Modbus RTU) and "FASTUS" (any other type, fixed frames).
// The board's serial calls take 16-bit words, so every frame goes out and
// comes back with the two bytes of each pair exchanged in the request.
// Readings are in units of 0.0001 mm.
class ScannerFrames
{
public:
    enum Type { Meiji = 0, Fastus = 1 };

    // The request as handed to the board, pairs exchanged.
    static QByteArray request(int type);
    // A reply of 9 bytes in the order received: the reading, or false when
    // the reply is not one (cut short, wrong framing, a bad check sum, the
    // FASTUS "out of range" word 7fff). why names what was wrong.
    static bool parseReply(int type, const unsigned char *reply, int size, int32_t *value, QString *why);
    // The digits of a FASTUS reading: every hexadecimal digit's value, plus
    // the last digit, the third from last ... each weighted one sixteenth of
    // its place.
    static double hexTextValue(const QString &text);
    static uint16_t crcModbus(const unsigned char *data, int size);

    static constexpr int kReplySize = 9;
};
