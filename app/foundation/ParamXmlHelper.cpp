/*
 * Parses the whole file into a DOM tree on each call and walks it recursively, so no state is kept
 * between calls and changes made by others are seen at once. Reading, testing and setting use
 * separate walks that treat empty values differently. Setting changes the tree in memory first and
 * replaces the file only after a match.
 */
#include "ParamXmlHelper.h"

#include <QDomDocument>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

namespace {

bool readDocument(const QString &path, QDomDocument &doc)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    return doc.setContent(&file, false);
}

bool isMatch(const QDomElement &e, const QString &name)
{
    return e.tagName() == QLatin1String("param") && e.attribute(QStringLiteral("name")) == name;
}

} // namespace

ParamXmlHelper *ParamXmlHelper::instance()
{
    static ParamXmlHelper helper; // thread-safe one-time creation
    return &helper;
}

QString ParamXmlHelper::findValue(const QDomElement &element, const QString &name)
{
    if (isMatch(element, name))
        return element.attribute(QStringLiteral("value"));
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QString found = findValue(child, name);
        // An empty value counts as not found and the search goes on. Example: of two params "a"
        // with values "" and "5", getParamValue gives "5", while setParamValue changes the first
        // one.
        if (!found.isEmpty())
            return found;
    }
    return QString();
}

bool ParamXmlHelper::findParam(const QDomElement &element, const QString &name)
{
    if (isMatch(element, name))
        return true;
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        if (findParam(child, name))
            return true;
    return false;
}

// The element is passed by value, but QDomElement copies share one node, so the change shows in
// the caller's document.
bool ParamXmlHelper::setValue(QDomElement element, const QString &name, const QString &value)
{
    if (isMatch(element, name)) {
        element.setAttribute(QStringLiteral("value"), value);
        return true;
    }
    for (QDomElement child = element.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        if (setValue(child, name, value))
            return true;
    }
    return false;
}

QString ParamXmlHelper::getParamValue(const QString &path, const QString &name)
{
    QDomDocument doc;
    if (!readDocument(path, doc))
        return QString();
    return findValue(doc.documentElement(), name);
}

bool ParamXmlHelper::hasParam(const QString &path, const QString &name)
{
    QDomDocument doc;
    return readDocument(path, doc) && findParam(doc.documentElement(), name);
}

QString ParamXmlHelper::getConfigName(const QString &path)
{
    return getParamValue(path, QStringLiteral("szName"));
}

bool ParamXmlHelper::setParamValue(const QString &path, const QString &name, const QString &value)
{
    QDomDocument doc;
    // Both steps come before the file is opened for writing, so a missing param leaves it
    // untouched.
    if (!readDocument(path, doc) || !setValue(doc.documentElement(), name, value))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    QTextStream out(&file);
    doc.save(out, 4, QDomNode::EncodingFromDocument);
    out.flush();
    // The flush has to come first, as the stream buffers text and its status shows write errors
    // only afterwards. If the status is bad, commit is skipped and the old file stays.
    return out.status() == QTextStream::Ok && file.commit();
}

bool ParamXmlHelper::setConfigName(const QString &path, const QString &name)
{
    return setParamValue(path, QStringLiteral("szName"), name);
}
