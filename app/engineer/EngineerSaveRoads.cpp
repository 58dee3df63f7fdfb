/*
 * Settles a parameter file in memory: its XML is read twice, and the folder and file it names are
 * checked in between. The first pass in settle collects the names and finds out whether the
 * document is well formed; acceptName then looks each name up on disk, and the second pass copies
 * the document with its own name put in. Whatever goes wrong is reported through the one Settled
 * value, whose ok stays false until the copy is complete. cleanRecordPath stands apart and turns a
 * cleaning file's name into the record's fixed-size field.
 */
#include "EngineerSaveRoads.h"

#include "ModulePaths.h"
#include "QtGbk.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstring>

namespace {

// The entry of folder named like name without regard to case, empty when none.
QString findEntry(const QString &folder, const QString &name, QDir::Filters kind)
{
    // Hidden entries are listed too, so that a hidden folder or file is still found. The result
    // has the spelling on disk, not the one asked for; a folder that does not exist lists nothing
    // and gives the empty string.
    const QStringList entries = QDir(folder).entryList(kind | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString &entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    return QString();
}

// A name from the file that becomes a path below the program's folder sub.
bool acceptName(const QString &appDir, const char *sub, const QString &name, QDir::Filters kind,
                const char *recordPrefix, EngineerSaveRoads::Failure notFound, EngineerSaveRoads::Settled *s)
{
    const QString folder = findEntry(appDir, QLatin1String(sub), QDir::Dirs);
    // Measured with the prefix, because both share the record's field: "wave\" takes 5 bytes and
    // leaves 254 for the name, "action\" takes 7 and leaves 252. One byte stays free for the
    // terminating zero.
    const std::optional<std::string> gbk = trelvo::text::toGbkChecked(QLatin1String(recordPrefix) + name);
    // Set ahead of the checks so that both failure exits carry the name; only success clears it
    // again.
    s->refused = name;
    if (!trelvo::paths::isPlainFileName(name.toStdString()) || !gbk ||
        gbk->size() >= std::size_t(EngineerSaveRoads::kRecordPathBytes)) {
        s->failure = EngineerSaveRoads::Failure::RefusedName;
        s->error = QStringLiteral("Refused name in parameter file: ") + name;
        return false;
    }
    const QString base = appDir + QLatin1Char('/') + folder;
    // Without this test a missing folder would make base the program's folder itself, and the name
    // would be looked up there.
    const QString entry = folder.isEmpty() ? QString() : findEntry(base, name, kind);
    if (entry.isEmpty() || !trelvo::paths::isInside(base.toStdString(), (base + QLatin1Char('/') + entry).toStdString())) {
        s->failure = notFound;
        s->error = QStringLiteral("Not found in %1: %2").arg(QLatin1String(sub), name);
        return false;
    }
    s->refused.clear();
    return true;
}

// The waveform entry names the "wave" folder itself, or nothing: no set.
bool namesNoWaveSet(const QString &value)
{
    const QString v = value.trimmed();
    // Blanks are trimmed for this test only. "wave" and "wave\" name no set, "wave\A" names the
    // set A.
    return EngineerSaveRoads::lastComponent(v).isEmpty() || v.compare(QLatin1String("wave"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString EngineerSaveRoads::lastComponent(const QString &value)
{
    // A missing separator counts as -1, so a plain name comes back whole. "a/b\c" is cut at 3 and
    // gives "c"; a trailing separator gives an empty string.
    const int cut = std::max(value.lastIndexOf(QLatin1Char('/')), value.lastIndexOf(QLatin1Char('\\')));
    return value.mid(cut + 1);
}

EngineerSaveRoads::Settled EngineerSaveRoads::settle(const QByteArray &bytes, const QString &ownName,
                                                     const QString &appDir)
{
    Settled s;
    // First pass: the document is well formed, and its names.
    QXmlStreamReader reader(bytes);
    bool hasName = false;
    // atEnd() is also true after a parse error, so broken XML ends the loop and shows up in
    // hasError() below.
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("param"))
            continue;
        const QString name = reader.attributes().value(QStringLiteral("name")).toString();
        const QString value = reader.attributes().value(QStringLiteral("value")).toString();
        if (name == QLatin1String("szName") && !hasName) {
            hasName = true;
        } else if (name == QLatin1String("sWaveCfgPathName") && !s.hasWave) {
            // Set even when the entry names no set: the flag tells that the entry exists, and
            // later duplicates are passed over.
            s.hasWave = true;
            s.waveDir = namesNoWaveSet(value) ? QString() : lastComponent(value);
        } else if (name == QLatin1String("sCleanCfgPathName") && !s.hasClean) {
            s.hasClean = true;
            s.clean = lastComponent(value);
        }
    }
    if (bytes.isEmpty() || bytes.size() > kMaxFileBytes || reader.hasError()) {
        s.failure = Failure::ParseFailed;
        s.error = QStringLiteral("XML parse failed: ") + ownName;
        return s;
    }
    // Empty names skip their check. The waveform folder comes first, and when it fails the
    // cleaning file is not looked at; acceptName has already filled in the failure and the log
    // line.
    if ((!s.waveDir.isEmpty() && !acceptName(appDir, "wave", s.waveDir, QDir::Dirs, "wave\\", Failure::WaveNotFound, &s))
        || (!s.clean.isEmpty()
            && !acceptName(appDir, "Action", s.clean, QDir::Files, "action\\", Failure::CleanNotFound, &s)))
        return s;

    // Second pass: the same document with the file's own name, indented by
    // one blank; attributes keep their order.
    QXmlStreamWriter writer(&s.content);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    bool renamed = false;
    // The first pass left the reader at its end; clear() resets it, and the bytes must be added
    // anew.
    reader.clear();
    reader.addData(bytes);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartDocument: {
            // A document without an XML declaration reports no version and is written as "1.0".
            const QString version =
                reader.documentVersion().isEmpty() ? QStringLiteral("1.0") : reader.documentVersion().toString();
            if (reader.isStandaloneDocument())
                writer.writeStartDocument(version, true);
            else
                writer.writeStartDocument(version);
            break;
        }
        case QXmlStreamReader::StartElement: {
            writer.writeStartElement(reader.qualifiedName().toString());
            // Only the first szName entry is renamed; later ones keep their value.
            const bool own = !renamed && reader.name() == QLatin1String("param") &&
                             reader.attributes().value(QStringLiteral("name")) == QLatin1String("szName");
            for (const QXmlStreamAttribute &a : reader.attributes()) {
                if (own && a.qualifiedName() == QLatin1String("value"))
                    writer.writeAttribute(a.qualifiedName().toString(), ownName);
                else
                    writer.writeAttribute(a);
            }
            renamed = renamed || own;
            break;
        }
        case QXmlStreamReader::EndElement:
            writer.writeEndElement();
            break;
        case QXmlStreamReader::Characters:
            // Blanks between elements are dropped because the writer puts in its own line breaks
            // and indentation.
            if (!reader.isWhitespace())
                writer.writeCharacters(reader.text().toString());
            break;
        case QXmlStreamReader::Comment:
            writer.writeComment(reader.text().toString());
            break;
        case QXmlStreamReader::ProcessingInstruction:
            writer.writeProcessingInstruction(reader.processingInstructionTarget().toString(),
                                              reader.processingInstructionData().toString());
            break;
        case QXmlStreamReader::DTD:
            writer.writeDTD(reader.text().toString());
            break;
        case QXmlStreamReader::EntityReference:
            writer.writeEntityReference(reader.name().toString());
            break;
        default:
            break;
        }
    }
    writer.writeEndDocument();
    s.ok = true;
    return s;
}

bool EngineerSaveRoads::cleanRecordPath(const QString &clean, char *field, int size)
{
    const std::optional<std::string> gbk = trelvo::text::toGbkChecked((QStringLiteral("action\\") + clean).toLower());
    // A text of exactly size bytes is refused, as no terminating zero would fit. "Deep.XML"
    // becomes "action\deep.xml", 15 bytes.
    if (!gbk || gbk->size() >= std::size_t(size))
        return false;
    // Clears the whole field, which ends the text and removes the tail of a longer path stored
    // before.
    std::memset(field, 0, std::size_t(size));
    std::memcpy(field, gbk->data(), gbk->size());
    return true;
}
