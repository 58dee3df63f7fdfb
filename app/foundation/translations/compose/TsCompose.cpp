// ts_compose OUTPUT.ts TRANSLATIONS.ts FORM.ui
//
// Writes the built-in Chinese translation source: the committed
// translations, plus the main window's Chinese form texts. The window re-texts its
// controls with the English texts of its text table; the form holds the
// Chinese text of each control, so each English text whose control the form
// names becomes a translation in the window's context. A translation already
// committed for the same English text wins (one English text on two controls
// with different form texts needs a choice; the committed file makes it).
#include "MainWindowTexts.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QSaveFile>
#include <QVector>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cstdio>

namespace {

const char kWindowContext[] = "TrelvoPrinterClassic";

struct Message
{
    QString source;
    QString translation;
    QString type; // "unfinished", "vanished" or empty
};

struct Context
{
    QString name;
    QVector<Message> messages;
};

// Contexts in file order; a later context of the same name joins the earlier.
bool readSource(const QString &path, QVector<Context> &contexts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    Context *current = nullptr;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("context")) {
                contexts.append(Context());
                current = &contexts.last();
            } else if (current && xml.name() == QLatin1String("name")) {
                const QString name = xml.readElementText();
                current->name = name;
                for (int i = 0; i + 1 < contexts.size(); ++i)
                    if (contexts[i].name == name) {
                        contexts.removeLast();
                        current = &contexts[i];
                        break;
                    }
            } else if (xml.name() == QLatin1String("message")) {
                message = Message();
            } else if (xml.name() == QLatin1String("source")) {
                message.source = xml.readElementText();
            } else if (xml.name() == QLatin1String("translation")) {
                message.type = xml.attributes().value(QLatin1String("type")).toString();
                message.translation = xml.readElementText();
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("message") && current) {
            current->messages.append(message);
        }
    }
    if (xml.hasError()) {
        std::fprintf(stderr, "%s: line %lld: %s\n", qPrintable(path), xml.lineNumber(),
                     qPrintable(xml.errorString()));
        return false;
    }
    return true;
}

// Text, title and tool tip of every named widget of the form: the string
// that is the first element inside such a property. Every element passes
// through the one loop, so a widget that stands first inside a property is
// opened like any other and each </widget> closes the widget it belongs to.
bool readForm(const QString &path, QHash<QString, QString> &texts)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QStringList widgets;
    QString openProperty; // a text, title or tool tip property with no element in it yet
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            const QString property = openProperty;
            openProperty.clear();
            if (xml.name() == QLatin1String("widget")) {
                widgets.append(xml.attributes().value(QLatin1String("name")).toString());
            } else if (xml.name() == QLatin1String("property") && !widgets.isEmpty()) {
                const QString name = xml.attributes().value(QLatin1String("name")).toString();
                if (name == QLatin1String("text") || name == QLatin1String("title")
                    || name == QLatin1String("toolTip"))
                    openProperty = name;
            } else if (xml.name() == QLatin1String("string") && !property.isEmpty()) {
                const QString text = xml.readElementText();
                if (!text.isEmpty())
                    texts.insert(widgets.last() + QLatin1Char('/') + property, text);
            }
        } else if (xml.isEndElement()) {
            openProperty.clear();
            if (xml.name() == QLatin1String("widget"))
                widgets.removeLast();
        }
    }
    return !xml.hasError();
}

// Some form texts are English placeholders; those give no translation.
bool hasChinese(const QString &text)
{
    for (const QChar c : text)
        if (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF)
            return true;
    return false;
}

QString propertyOf(MainWindowTexts::Kind kind)
{
    switch (kind) {
    case MainWindowTexts::Title:
        return QStringLiteral("title");
    case MainWindowTexts::ToolTip:
        return QStringLiteral("toolTip");
    default:
        return QStringLiteral("text");
    }
}

void addFormTexts(QVector<Context> &contexts, const QHash<QString, QString> &form)
{
    Context *window = nullptr;
    for (Context &c : contexts)
        if (c.name == QLatin1String(kWindowContext))
            window = &c;
    if (!window) {
        contexts.append(Context{QLatin1String(kWindowContext), {}});
        window = &contexts.last();
    }
    QSet<QString> known;
    for (const Message &m : window->messages)
        known.insert(m.source);
    for (int i = 0; i < MainWindowTexts::kEntryCount; ++i) {
        const MainWindowTexts::Entry &e = MainWindowTexts::kEntries[i];
        const QString english = QString::fromUtf8(e.english);
        const QString chinese = form.value(QString::fromLatin1(e.objectName) + QLatin1Char('/') + propertyOf(e.kind));
        if (!hasChinese(chinese) || known.contains(english))
            continue;
        known.insert(english);
        window->messages.append(Message{english, chinese, QString()});
    }
}

bool write(const QString &path, const QVector<Context> &contexts)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter xml(&file);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(4);
    xml.writeStartDocument();
    xml.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    xml.writeStartElement(QStringLiteral("TS"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    xml.writeAttribute(QStringLiteral("language"), QStringLiteral("zh_CN"));
    for (const Context &c : contexts) {
        xml.writeStartElement(QStringLiteral("context"));
        xml.writeTextElement(QStringLiteral("name"), c.name);
        for (const Message &m : c.messages) {
            xml.writeStartElement(QStringLiteral("message"));
            xml.writeTextElement(QStringLiteral("source"), m.source);
            xml.writeStartElement(QStringLiteral("translation"));
            if (!m.type.isEmpty())
                xml.writeAttribute(QStringLiteral("type"), m.type);
            xml.writeCharacters(m.translation);
            xml.writeEndElement();
            xml.writeEndElement();
        }
        xml.writeEndElement();
    }
    xml.writeEndDocument();
    return !xml.hasError() && file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT.ts TRANSLATIONS.ts FORM.ui\n", argv[0]);
        return 2;
    }
    QVector<Context> contexts;
    QHash<QString, QString> form;
    if (!readSource(QString::fromLocal8Bit(argv[2]), contexts)) {
        std::fprintf(stderr, "cannot read %s\n", argv[2]);
        return 1;
    }
    if (!readForm(QString::fromLocal8Bit(argv[3]), form)) {
        std::fprintf(stderr, "cannot read %s\n", argv[3]);
        return 1;
    }
    addFormTexts(contexts, form);
    if (!write(QString::fromLocal8Bit(argv[1]), contexts)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
