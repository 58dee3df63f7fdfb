#pragma once
#include <QHash>
#include <QReadWriteLock>
#include <QString>

// The program's own translation table: context -> source text -> translation,
// loaded from a Qt translation source (.ts) file. Every text shown to the
// operator goes through translate(); untranslated texts show their source.
class Translator
{
public:
    static Translator *instance();

    Translator() = default;
    Translator(const Translator &) = delete;
    Translator &operator=(const Translator &) = delete;

    // The translation, or the source itself when the context or source is
    // not in the table. Safe on every thread, also while reload() runs.
    QString translate(const QString &context, const QString &source) const;

    // Empties the table and loads it again, taking the file name from the
    // user-interface settings and the language from the device settings.
    void reload();

    // The loading itself: "TranslationFile/<fileName>" in appDir when it
    // exists, else the built-in ":/translate/Translation_<language>.ts".
    void load(const QString &appDir, const QString &fileName, const QString &language);

    // Reads one translation source; what was read before an XML error stays.
    using Table = QHash<QString, QHash<QString, QString>>;
    static Table readSource(const QString &path);

private:
    mutable QReadWriteLock m_lock;
    Table m_table;
};
