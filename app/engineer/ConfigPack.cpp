/*
 * Turns files into pack entries and takes them out again. Writing goes through entryBytes, which
 * puts a fixed header before the data; read walks the same layout until the device ends and
 * gathers the entries in a map by type. parse wraps bytes in memory as a device for read. Both
 * directions must agree on field order, widths and byte order, as nothing in the pack describes
 * them.
 */
#include "ConfigPack.h"

#include "BoardFilesStore.h"
#include "QtGbk.h"
#include "TlBoardRecords.h"

#include <QBuffer>
#include <QIODevice>
#include <QtEndian>

QByteArray ConfigPack::entryBytes(quint32 type, const QByteArray &data, const QString &name)
{
    // The header is 208 bytes: type at 0, size at 4, name at 8. A 4096-byte block thus makes an
    // entry of 4304 bytes.
    QByteArray bytes(kHeaderSize, '\0');
    qToLittleEndian<quint32>(type, bytes.data());
    qToLittleEndian<quint32>(static_cast<quint32>(data.size()), bytes.data() + 4);
    trelvo::text::toGbkField(bytes.data() + 8, kNameSize, name);
    return bytes + data;
}

bool ConfigPack::writeEntry(QIODevice &out, quint32 type, const QByteArray &data, const QString &name)
{
    const QByteArray bytes = entryBytes(type, data, name);
    return out.write(bytes) == bytes.size();
}

QString ConfigPack::nameOf(const char *field, quint32 type)
{
    // A name of spaces alone is trimmed to nothing, so an entry of type 2 then becomes
    // "unknown_type_2.bin".
    const QString name = trelvo::text::fromGbkField(field, kNameSize).trimmed();
    return name.isEmpty() ? QStringLiteral("unknown_type_%1.bin").arg(type) : name;
}

ConfigPack::Read ConfigPack::read(QIODevice &in)
{
    Read result;
    const auto fail = [&result](Error error, quint32 announced = 0) {
        result.error = error;
        result.announced = announced;
        result.entries.clear();
        return result;
    };
    for (;;) {
        char word[4];
        const qint64 got = in.read(word, 4);
        // The device may end only between two entries: no byte left is the normal end, one to
        // three bytes are a broken type. An empty device therefore reads as a valid pack without
        // entries.
        if (got == 0 && in.atEnd())
            return result;
        if (got != 4)
            return fail(Error::Type);
        const quint32 type = qFromLittleEndian<quint32>(word);
        if (in.read(word, 4) != 4)
            return fail(Error::FileSize);
        const quint32 size = qFromLittleEndian<quint32>(word);
        char name[kNameSize];
        if (in.read(name, kNameSize) != kNameSize)
            return fail(Error::FileName);
        // Bounded before anything is allocated: what is left, and no more
        // than any entry may hold.
        const qint64 left = in.isSequential() ? in.bytesAvailable() : in.size() - in.pos();
        // Both sides are 64-bit, so an announced 0xFFFFFFFF stays 4294967295 instead of turning
        // negative, and is refused before the read.
        if (qint64(size) > left || qint64(size) > kMaxEntrySize)
            return fail(Error::FileData, size);
        QByteArray data = in.read(size);
        // The device can still deliver less than it said it had.
        if (data.size() != qint64(size))
            return fail(Error::FileData, size);
        result.entries[type] = ConfigPackEntry{type, nameOf(name, type), data};
    }
}

ConfigPack::Read ConfigPack::parse(const QByteArray &pack)
{
    QBuffer buffer;
    buffer.setData(pack);
    buffer.open(QIODevice::ReadOnly);
    return read(buffer);
}

QString ConfigPack::errorText(const Read &read)
{
    switch (read.error) {
    case Error::None:
        break;
    case Error::Type:
        return QStringLiteral("Failed to read type");
    case Error::FileSize:
        return QStringLiteral("Failed to read fileSize");
    case Error::FileName:
        return QStringLiteral("Failed to read fileName field");
    case Error::FileData:
        return QStringLiteral("Failed to read file data, expected %1").arg(read.announced);
    }
    return QString();
}

QByteArray ConfigPack::subConfigImage(const QByteArray &xml)
{
    // Level 9 is the strongest compression, which matters because the area has a fixed size.
    return BoardFilesStore::makeBlock(qCompress(BoardFilesStore::subConfigStream(xml), 9), TL_FLASH_SUBCFG_SIZE);
}
