#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QLabel;
class QWidget;

// What the operator reads in the main window, as English source texts keyed
// by the form's object names: control texts, group titles and tool tips (the
// generated table), the items of the combo boxes the window fills, the table
// headers, the special-mode jog texts and the device message look-ups. Each
// text is passed through the caller's translation when it is applied.
class MainWindowTexts
{
public:
    enum Kind { Text, Title, ToolTip };
    struct Entry
    {
        const char *objectName;
        Kind kind;
        const char *english;
    };
    // One per text, title or tool tip the window sets (written by
    // app/forms/tools/make_main_form.py).
    static const Entry kEntries[];
    static const int kEntryCount;

    struct ComboItems
    {
        const char *combo;
        bool translated; // items pass through the translation
        bool retexted;   // the window's re-texting sets them again by index
        QStringList items;
    };
    static const QVector<ComboItems> &comboItems();

    struct TableHeader
    {
        const char *view;
        QStringList labels;
        QVector<int> widths; // at scale 1; empty: the sections stretch
    };
    // The five item models' tables; the head colour table's labels apart.
    static const QVector<TableHeader> &tableHeaders();
    static const QStringList &colorMatchHeader();

    static const QStringList &deviceEventNameKeys();
    static const QStringList &deviceEventTextKeys();

    using Translate = std::function<QString(const QString &english)>;

    // Sets every entry on the widget of that name below root.
    static void apply(QWidget *root, const Translate &tr);
    // Appends each list's items to its combo box (widget initialisation).
    static void fillCombos(QWidget *root, const Translate &tr);
    // Sets the items of the re-texted combos again, by index.
    static void retextCombos(QWidget *root, const Translate &tr);
    // In special mode (1) the four horizontal jog buttons read "Up",
    // "Down", "Right", "Left" instead; other modes change nothing.
    static void applySpecialMode(QWidget *root, int specialMode, const Translate &tr);
    // A text the window sets while it runs (the connection state): shown
    // translated, its English source kept on the label so that the window's
    // re-texting after a language switch shows it in the new language, as
    // long as nothing else has written the label since.
    static void setStateText(QLabel *label, const char *english, const Translate &tr);
    static void retextStateTexts(QWidget *root, const Translate &tr);
    // Key: the English text as the device library reports it; value: its translation.
    static QMap<QString, QString> lookup(const QStringList &keys, const Translate &tr);
    static QStringList translated(const QStringList &english, const Translate &tr);
};
