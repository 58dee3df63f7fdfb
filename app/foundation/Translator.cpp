/*
 * Answers text lookups from a two-level hash, context first and source text second. reload()
 * collects folder, file name and language from the two configurations for load(), which picks a
 * file, lets readSource() parse it into a fresh table and swaps that in under the write lock.
 * Lookups hold the read lock, so they see the old table or the new one, not a half-filled one.
 * Before the first load the table is empty and each text comes back as its source.
 */
#include "Translator.h"

#include "AppCenterConfig.h"
#include "AppUiConfig.h"
#include "XLogger.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace {

// Reads the text of the current element; an element nested inside it is a
// read error, which ends loading.
QString elementText(QXmlStreamReader &xml)
{
    return xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
}

bool endOf(QXmlStreamReader &xml, const QLatin1String &name)
{
    return xml.isEndElement() && xml.name() == name;
}

// Starts just behind the opening message tag and stops at its closing tag; start tags other than
// source and translation are passed over.
void readMessage(QXmlStreamReader &xml, QHash<QString, QString> &messages)
{
    QString source;
    QString translation;
    bool typed = false;
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (endOf(xml, QLatin1String("message")))
            break;
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("source")) {
            source = elementText(xml);
        } else if (xml.name() == QLatin1String("translation")) {
            // Must come before elementText(), which moves the reader to the end tag, where no
            // attributes are left. Any type, whatever its value, keeps the message out.
            typed = xml.attributes().hasAttribute(QLatin1String("type"));
            translation = elementText(xml);
        }
    }
    if (xml.hasError())
        return;
    // Without an entry the lookup yields the source, so an empty translation never blanks a text.
    // Of two messages with the same source in one context, the later wins.
    if (!source.isEmpty() && !typed && !translation.isEmpty())
        messages.insert(source, translation);
}

} // namespace

Translator *Translator::instance()
{
    static Translator table;
    return &table;
}

QString Translator::translate(const QString &context, const QString &source) const
{
    // Held until the return, because ctx points into the table that load() swaps.
    QReadLocker lock(&m_lock);
    const auto ctx = m_table.constFind(context);
    if (ctx == m_table.constEnd())
        return source;
    return ctx->value(source, source);
}

void Translator::reload()
{
    IAppCenterConfig *device = AppCenterEnvConfig::instance()->config();
    load(device->appDirPath(), AppUiEnvConfig::instance()->config()->translationFile(), device->language());
}

void Translator::load(const QString &appDir, const QString &fileName, const QString &language)
{
    const QString folder = QDir(appDir).absolutePath() + QStringLiteral("/TranslationFile/");
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        XLOG_ERROR(QStringLiteral("Failed to create directory:") + QDir(folder).absolutePath());

    QString path = folder + fileName;
    if (!QFileInfo::exists(path))
        path = QStringLiteral(":/translate/Translation_%1.ts").arg(language);

    // Parsed before the lock is taken, so lookups go on with the old table meanwhile. The lock,
    // declared after this table, is released first; the old entries are freed afterwards.
    Table table = readSource(path);
    QWriteLocker lock(&m_lock);
    m_table.swap(table);
}

Translator::Table Translator::readSource(const QString &path)
{
    Table table;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return table;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd() && !xml.hasError()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("context"))
            continue;
        QString name;
        QHash<QString, QString> messages;
        while (!xml.atEnd() && !xml.hasError()) {
            xml.readNext();
            if (endOf(xml, QLatin1String("context")))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("name"))
                name = elementText(xml);
            else if (xml.name() == QLatin1String("message"))
                readMessage(xml, messages);
        }
        // A later context of the same name replaces the earlier one whole;
        // a context cut off by an error keeps the messages read before it.
        if (!name.isEmpty())
            table.insert(name, messages);
    }
    // What was read before the error stays; the operator's service learns
    // why the rest shows untranslated.
    if (xml.hasError())
        XLOG_FOR(XLogger::Error, "load",
                 QStringLiteral("Translation source damaged, loading stopped: %1, line %2, column %3: %4")
                     .arg(path)
                     .arg(xml.lineNumber())
                     .arg(xml.columnNumber())
                     .arg(xml.errorString()));
    return table;
}
