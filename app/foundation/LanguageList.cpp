/*
 * Looks up one message text by streaming through the XML list afresh on each call, keeping nothing
 * in memory but the path and the open state. Each way of missing a text ends in the key itself, so
 * callers can show the result unchecked.
 */
#include "LanguageList.h"

#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QXmlStreamReader>

// Made absolute here, so a later change of the working directory does not move the list.
LanguageList::LanguageList(const QString &appDir)
    : m_path(QDir(appDir).absolutePath() +
             QStringLiteral("/System/Language-20230829.xml"))
{
}

QString LanguageList::text(const QString &key, const QString &languageId)
{
    // Only a failed open sets this state, so that error is logged once; a parse error leaves it at
    // 0 and the next call reads the file again.
    if (m_state == -1)
        return key;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_state = -1;
        XLOG_FOR(XLogger::Error, "GetLanguageString", QStringLiteral("Translation file open failed!"));
        return key;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("value") ||
            xml.attributes().value(QLatin1String("name")) != key)
            continue;
        // Only the first "value" of the key counts.
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("value"))
                return key;
            // A matching entry with an empty or absent "text" gives an empty string, not the key.
            if (xml.isStartElement() && xml.name() == QLatin1String("items") &&
                xml.attributes().value(QLatin1String("id")) == languageId)
                return xml.attributes().value(QLatin1String("text")).toString();
        }
    }
    // Reached with an error only when the XML breaks before the answer is found; damage further
    // down goes unnoticed.
    if (xml.hasError())
        XLOG_FOR(XLogger::Error, "GetLanguageString",
                 QStringLiteral("Language list parse failed: ") + xml.errorString());
    return key;
}
