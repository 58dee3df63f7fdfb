#pragma once
#include <QString>

class QDomElement;

// Reads and writes single parameter values of a parameter XML file: the
// first "param" element (depth first, document order) whose "name" matches.
class ParamXmlHelper
{
public:
    static ParamXmlHelper *instance();

    // The value of the first matching param whose value is not empty; empty
    // when there is none or the file cannot be read or parsed.
    QString getParamValue(const QString &path, const QString &name);
    QString getConfigName(const QString &path);
    // Whether the file has a param of that name (whatever its value).
    bool hasParam(const QString &path, const QString &name);

    // Sets the value of the first matching param and writes the file back,
    // indented by 4 spaces, through a temporary file and a rename. False, file
    // untouched, when nothing matched or the file cannot be read or written.
    bool setParamValue(const QString &path, const QString &name, const QString &value);
    bool setConfigName(const QString &path, const QString &name);

private:
    ParamXmlHelper() = default;
    static QString findValue(const QDomElement &element, const QString &name);
    static bool findParam(const QDomElement &element, const QString &name);
    static bool setValue(QDomElement element, const QString &name, const QString &value);
};
