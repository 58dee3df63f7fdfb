/*
 * Builds the request bytes for two scanner types and turns their 9-byte replies into a distance.
 * Both reply formats are looked for at offset 0 and at offset 1, so one stray leading byte is
 * tolerated. A reply that fails is refused with a reason and leaves the value at 0.
 */
#include "ScannerFrames.h"

#include <cmath>

namespace {

constexpr unsigned char kMeijiFrame[6] = {0x01, 0x03, 0x25, 0x12, 0x00, 0x02};
constexpr unsigned char kFastusFrame[6] = {0x02, 0x43, 0xB0, 0x01, 0x03, 0xF2};

QByteArray swapPairs(const unsigned char *bytes, int size)
{
    // An odd last byte would stay zero; the frames passed in here have 8 and 6 bytes.
    QByteArray out(size, '\0');
    for (int i = 0; i + 1 < size; i += 2) {
        out[i] = char(bytes[i + 1]);
        out[i + 1] = char(bytes[i]);
    }
    return out;
}

int32_t bigEndian(const unsigned char *b)
{
    // The casts to uint32_t keep a first byte of 0x80 or more from being shifted into the sign bit
    // of an int.
    return int32_t(uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | uint32_t(b[3]));
}

int digitValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    return 0;
}

QString hexBytes(const unsigned char *b, int size)
{
    return QByteArray(reinterpret_cast<const char *>(b), size).toHex(' ');
}

} // namespace

uint16_t ScannerFrames::crcModbus(const unsigned char *data, int size)
{
    // Bitwise Modbus CRC, least significant bit first, hence the reflected polynomial 0xA001 and
    // the right shifts.
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
    }
    return crc;
}

QByteArray ScannerFrames::request(int type)
{
    if (type == Meiji) {
        unsigned char frame[8];
        std::copy(kMeijiFrame, kMeijiFrame + 6, frame);
        const uint16_t crc = crcModbus(kMeijiFrame, 6);
        // Modbus sends the CRC low byte first; the pair swap below then puts the high byte ahead
        // in the returned array.
        frame[6] = uint8_t(crc & 0xFF);
        frame[7] = uint8_t(crc >> 8);
        return swapPairs(frame, 8);
    }
    return swapPairs(kFastusFrame, 6);
}

double ScannerFrames::hexTextValue(const QString &text)
{
    const int n = text.size();
    double value = 0;
    for (int i = 0; i < n; ++i)
        value = value * 16 + digitValue(text.at(i));
    // A second sum takes every other digit from the last one backwards, weighted 1/16, 1, 16 and
    // so on: "1234" gives 4660 + 4/16 + 2 = 4662.25.
    double place = 1.0 / 16;
    for (int k = 0; n - 1 - 2 * k >= 0; ++k, place *= 16)
        value += digitValue(text.at(n - 1 - 2 * k)) * place;
    return value;
}

bool ScannerFrames::parseReply(int type, const unsigned char *b, int size, int32_t *value, QString *why)
{
    // Lets the branches below set a reason even when the caller passed a null why.
    QString ignored;
    QString &reason = why ? *why : ignored;
    *value = 0;
    if (size < kReplySize) {
        reason = QStringLiteral("scanner reply cut short: %1").arg(hexBytes(b, size));
        return false;
    }
    if (type == Meiji) {
        // A whole frame carries its check sum; behind one stray byte the
        // reply has room for its low byte only.
        if (b[0] == 0x01 && b[1] == 0x03 && b[2] == 0x04) {
            const uint16_t crc = crcModbus(b, 7);
            if (b[7] == (crc & 0xFF) && b[8] == (crc >> 8)) {
                *value = bigEndian(b + 3);
                return true;
            }
        } else if (b[1] == 0x01 && b[2] == 0x03 && b[3] == 0x04) {
            if (b[8] == (crcModbus(b + 1, 7) & 0xFF)) {
                *value = bigEndian(b + 4);
                return true;
            }
        }
        reason = QStringLiteral("scanner reply refused: %1").arg(hexBytes(b, kReplySize));
        return false;
    }

    // Points at the two reading bytes, and stays null unless they stand between 02 06 and a
    // closing 03.
    const unsigned char *data = nullptr;
    if (b[0] == 0x02 && b[1] == 0x06) {
        if (b[4] == 0x03)
            data = b + 2;
    } else if (b[1] == 0x02 && b[2] == 0x06 && b[5] == 0x03) {
        data = b + 3;
    }
    if (!data) {
        reason = QStringLiteral("scanner reply refused: %1").arg(hexBytes(b, kReplySize));
        return false;
    }
    QString text = QString::asprintf("%02x%02x", data[0], data[1]);
    if (text.contains(QLatin1String("7fff"))) {
        reason = QStringLiteral("scanner out of range: %1").arg(text);
        return false;
    }
    bool negative = false;
    if (text.startsWith(QLatin1Char('F')) || text.startsWith(QLatin1Char('f'))) {
        text.remove(0, 1);
        negative = true;
    }
    const double v = hexTextValue(text);
    if (!std::isfinite(v)) {
        reason = QStringLiteral("scanner reading is no number: %1").arg(text);
        return false;
    }
    const double whole = std::trunc(v);
    // Bytes 00 64 give 100.25, cut to 100, then (100 + 3500) * 100 = 360000, which is 36 mm. Bytes
    // F0 00 lose their F and give (0 - 4108 + 3500) * 100 = -60800, or -6.08 mm.
    const float reading = float(negative ? whole - 4108 : whole);
    *value = int32_t(std::trunc((reading + 3500.0f) * 100.0f));
    return true;
}
