#include "TranslationTableBridge.h"

#include "Translator.h"

QString TranslationTableBridge::translate(const char *context, const char *sourceText, const char *, int) const
{
    if (!context || !sourceText)
        return QString();
    const QString source = QString::fromUtf8(sourceText);
    const QString translated = Translator::instance()->translate(QString::fromUtf8(context), source);
    // A null result lets Qt show the source text itself.
    return translated == source ? QString() : translated;
}
