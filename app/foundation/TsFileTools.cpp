/*
 * Turns the XML of a translation source into a rewritten file. The three functions that take bytes
 * share rewrite(), which parses them into a document, removes form contexts, applies at most one
 * further edit and saves; cleanTsFile() reads a file and joins the same path. The editing
 * functions change the given document in place.
 */
#include "TsFileTools.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

namespace {

enum class Extra { None, Clear, Origin };

QString contextName(const QDomElement &context)
{
    return context.firstChildElement(QStringLiteral("name")).text().trimmed();
}

// Copies the matches into a plain list, because a QDomNodeList follows the document and would
// shift while nodes are removed. The copied elements still refer to the document's own nodes, so
// edits through them take effect.
QList<QDomElement> elementsNamed(const QDomDocument &doc, const QString &tag)
{
    QList<QDomElement> list;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        list << nodes.at(i).toElement();
    return list;
}

// Attributes stay. The empty text node makes the element save as an opening and a closing tag
// instead of one self-closing tag.
void emptyElement(QDomElement &e)
{
    while (e.hasChildNodes())
        e.removeChild(e.firstChild());
    e.appendChild(e.ownerDocument().createTextNode(QString()));
}

bool rewrite(QString &error, const QByteArray &source, const QString &outputPath, Extra extra)
{
    error.clear();
    if (source.isEmpty()) {
        error = QStringLiteral("Input XML data is empty");
        return false;
    }
    QDomDocument doc;
    QString message;
    int line = 0, column = 0;
    if (!doc.setContent(source, false, &message, &line, &column)) {
        error = QStringLiteral("XML parse error at line %1, column %2: %3").arg(line).arg(column).arg(message);
        return false;
    }
    if (doc.documentElement().isNull()) {
        error = QStringLiteral("No root element found in XML");
        return false;
    }
    removeFormContexts(doc);
    if (extra == Extra::Clear)
        clearTranslations(doc);
    else if (extra == Extra::Origin)
        prepareOriginTranslations(doc);
    return writeTsDocument(error, doc, outputPath);
}

} // namespace

bool cleanTs(QString &error, const QByteArray &source, const QString &outputPath)
{
    return rewrite(error, source, outputPath, Extra::None);
}

bool clearTsTranslations(QString &error, const QByteArray &source, const QString &outputPath)
{
    return rewrite(error, source, outputPath, Extra::Clear);
}

bool exportOriginTs(QString &error, const QByteArray &source, const QString &outputPath)
{
    return rewrite(error, source, outputPath, Extra::Origin);
}

bool cleanTsFile(QString &error, const QString &inputPath, const QString &outputPath)
{
    error.clear();
    QFile file(inputPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("Failed to open input file: %1").arg(inputPath);
        return false;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    return cleanTs(error, in.readAll().toUtf8(), outputPath);
}

// With contexts "Main" and "MainClass", cutting the last 5 characters of "MainClass" gives "Main",
// which exists, so "MainClass" goes. "PrinterClass" without "Printer" stays. All names are
// collected first, so the order in the file does not matter.
void removeFormContexts(QDomDocument &doc)
{
    const QList<QDomElement> contexts = elementsNamed(doc, QStringLiteral("context"));
    QSet<QString> names;
    for (const QDomElement &c : contexts) {
        const QString name = contextName(c);
        if (!name.isEmpty())
            names.insert(name);
    }
    QSet<QString> formContexts;
    for (const QString &name : names) {
        if (name.endsWith(QLatin1String("Class")) && names.contains(name.left(name.size() - 5)))
            formContexts.insert(name);
    }
    if (formContexts.isEmpty())
        return;
    for (QDomElement c : contexts) {
        if (!c.firstChildElement(QStringLiteral("name")).isNull() && formContexts.contains(contextName(c)))
            c.parentNode().removeChild(c);
    }
}

void clearTranslations(QDomDocument &doc)
{
    for (QDomElement t : elementsNamed(doc, QStringLiteral("translation")))
        emptyElement(t);
}

// Only the type "vanished" costs a message its place; a translation of another type is emptied and
// keeps its attributes. Messages are removed after the loop, once every translation has been
// looked at.
void prepareOriginTranslations(QDomDocument &doc)
{
    QList<QDomElement> vanished;
    for (QDomElement t : elementsNamed(doc, QStringLiteral("translation"))) {
        const QDomElement parent = t.parentNode().toElement();
        if (t.attribute(QStringLiteral("type")) == QLatin1String("vanished")) {
            if (!parent.isNull() && parent.tagName() == QLatin1String("message"))
                vanished << parent;
        } else {
            emptyElement(t);
        }
    }
    for (QDomElement m : vanished)
        m.parentNode().removeChild(m);
}

// An existing file is replaced only by commit(), so a failure before that leaves it as it was. On
// success the error text is not touched; clearing it is up to the caller.
bool writeTsDocument(QString &error, const QDomDocument &doc, const QString &outputPath)
{
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        error = QStringLiteral("Failed to open output file: %1").arg(outputPath);
        return false;
    }
    QTextStream out(&file);
    out.setCodec("UTF-8");
    doc.save(out, 4);
    // Moves the text still buffered in the stream into the file; a commit before this would lack
    // the end of the document.
    out.flush();
    if (!file.commit()) {
        error = QStringLiteral("Failed to open output file: %1").arg(outputPath);
        return false;
    }
    return true;
}
