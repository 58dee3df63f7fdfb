#pragma once
#include <QString>

// Texts of the device messages in the operator's language, from the language
// list "System/Language-20230829.xml": elements "value" (attribute "name", the
// English key) holding "items" (attributes "id", the language, and "text").
// A list that cannot be opened is given up for the life of the object.
class LanguageList
{
public:
    // appDir: the program folder.
    explicit LanguageList(const QString &appDir);

    // The text of key for the language, or the key itself.
    QString text(const QString &key, const QString &languageId);
    // 0, or -1 once the list failed to open.
    int state() const { return m_state; }

private:
    QString m_path;
    int m_state = 0;
};
