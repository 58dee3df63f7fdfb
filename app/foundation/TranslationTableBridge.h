#pragma once
#include <QTranslator>

// Hands Qt's own translation calls (tr() of the layout canvas library, its
// undo commands and dialogs) to the program's translation table, with the
// class name tr() passes as context. There is still one table; this only
// lets code that translates the Qt way reach it.
class TranslationTableBridge : public QTranslator
{
public:
    using QTranslator::QTranslator;

    QString translate(const char *context, const char *sourceText, const char *disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};
