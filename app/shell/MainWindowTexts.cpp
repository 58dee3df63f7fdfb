/*
 * Puts English source texts through the caller's translation and onto the main window's widgets,
 * which it finds by object name below a root. The item lists, headers and message keys are static
 * tables, built on first use and handed out by reference. Filling a combo box appends its items
 * and re-texting changes them in place by index, so the filling has to come first. State labels
 * carry their English source with them as a property, which lets them follow a language switch
 * without a table row. A name that finds no widget is passed over silently.
 */
#include "MainWindowTexts.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QWidget>

namespace {

// Walks the tree once, so that apply() need not search it again for each table entry. The root
// itself is not in the result, as findChildren returns descendants. When two widgets share a name,
// the later one found replaces the earlier.
QHash<QString, QWidget *> widgetsByName(QWidget *root)
{
    QHash<QString, QWidget *> byName;
    const QList<QWidget *> all = root->findChildren<QWidget *>();
    for (QWidget *w : all)
        if (!w->objectName().isEmpty())
            byName.insert(w->objectName(), w);
    return byName;
}

// QAbstractButton takes in push buttons, tool buttons, check boxes and radio buttons alike. A
// widget that is neither a label nor a button keeps its text.
void setText(QWidget *w, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
    else if (auto *button = qobject_cast<QAbstractButton *>(w))
        button->setText(text);
}

// Dynamic property names on a state label: the English source, and the translation last written.
// The second is what tells whether other code has changed the label since.
const char kStateSource[] = "stateTextSource";
const char kStateShown[] = "stateTextShown";

// The search is by type as well as name, so a widget of that name which is no combo box also gives
// null; both callers check for it.
QComboBox *comboNamed(QWidget *root, const char *name)
{
    return root->findChild<QComboBox *>(QLatin1String(name));
}

} // namespace

// The order of items carries meaning: PrintSettingsFields stores the current index of many of
// these boxes in the printer record. With "To Left", "To Right", "Bi-Dir" in comboBox_2, choosing
// "To Right" stores 1. An item inserted before it would make the same stored 1 mean something
// else, so new items belong at the end.
const QVector<MainWindowTexts::ComboItems> &MainWindowTexts::comboItems()
{
    static const QStringList speeds{"Slow", "Middle", "Fast"};
    static const QStringList cleanModes{"Off", "Flash", "Clean action"};
    // The two flags are separate: comboBox_8 shows its items untranslated, while comboBox_27 and
    // comboBox_28 are translated when filled but left alone by a later re-texting.
    static const QVector<ComboItems> lists{
        {"comboBox_previewMode", true, true, {"Print files", "Picture files"}},
        {"comboBox_GYSpeed", true, true, speeds},
        {"comboBox_10", true, true, speeds},
        {"comboBox_17", true, true, speeds},
        {"comboBox_2", true, true, {"To Left", "To Right", "Bi-Dir"}},
        {"comboBox_8",
         false,
         false,
         {"0.5 HZ", "1 HZ", "2 HZ", "4 HZ", "8 HZ", "16 HZ", "32 HZ", "64 HZ", "128 HZ", "256 HZ", "512 HZ",
          "1K HZ"}},
        {"comboBox_9", true, true, {"Off", "Step", "SContinue"}},
        {"comboBox_11", true, true, {"Normal", "Even", "Enhance", "Ink mode", "Plus Even"}},
        {"comboBox_21", true, true, {"None", "Right Side", "Left Side", "Both"}},
        {"comboBox_22", true, true, {"Status bar", "Groove", "Common"}},
        {"comboBox_13", true, true, cleanModes},
        {"comboBox_15", true, true, cleanModes},
        {"comboBox_14", true, true, {"Print Time", "Print count"}},
        {"comboBox_16", true, true, {"M1", "M2", "M3"}},
        {"comboBox_23",
         true,
         true,
         {"Normal Print", "One W-RGB", "One cylinder", "Two cylinder", "Two Section", "Two W-RGB-"}},
        {"comboBox_24", true, true, {"Normal", "Reverse"}},
        // Six link modes: the items the record's link mode indexes.
        {"comboBox_25", true, true, {"Off", "16 Column", "256 Random", "256 Column", "16 Serration", "Old Eclosion"}},
        {"comboBox_26", true, true, {"Convention", "Irre-Spiral", "Bottle", "Step Cylinder", "Step Cone"}},
        {"comboBox_SelStation", true, true, {"B Start", "A Start", "AB Start"}},
        {"comboBox_27", true, false, {"9600", "115200"}},
        {"comboBox_28", true, false, {"MEIJI", "FASTUS"}},
        {"comboBox_cuttingKnifeMode", true, true, {"manual", "automatic"}},
    };
    return lists;
}

// Labels and widths pair by position, so a new column needs an entry in both lists. The labels
// here are the English source; translated() turns them into the operator's language without
// changing their order.
const QVector<MainWindowTexts::TableHeader> &MainWindowTexts::tableHeaders()
{
    static const QVector<TableHeader> headers{
        {"tableView_canvastasks",
         {"Name", "Create date", "Status", "Mode", "Original path"},
         {100, 250, 150, 100, 500}},
        {"tableView_task",
         {"Name", "Dpi", "Size", "Status", "Start print time", "Page", "Path"},
         {300, 150, 150, 150, 200, 200, 500}},
        {"tableView_historyTask",
         {"Name", "Size", "Status", "Page", "Path", "Start print time"},
         {300, 150, 150, 200, 600, 200}},
        {"tableView_log", {"Item", "Event", "Status", "Describe", "Data time"}, {80, 150, 150, 500, 200}},
        {"tableView_headCorrect", {"Head", "X-Left", "X-Right", "Y-"}, {}},
    };
    return headers;
}

const QStringList &MainWindowTexts::colorMatchHeader()
{
    static const QStringList labels{"Head",  "Col 1", "Col 2", "Col 3", "Col 4",
                                    "Col 5", "Col 6", "Col 7", "Col 8"};
    return labels;
}

// QT_TRANSLATE_NOOP leaves the literal as it is and marks it for Qt's extraction tool. It is
// needed because lookup() translates a variable, which that tool cannot follow back to its text.
const QStringList &MainWindowTexts::deviceEventNameKeys()
{
    static const QStringList keys{QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Action"),
                                  QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Open_2"),
                                  QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "initialization")};
    return keys;
}

// Each text is both the key that lookup() puts in its map and the source it translates. A change
// of case, hyphen or spacing makes a different key, so "Y-home reset stop" and "Y home reset stop"
// would not match.
const QStringList &MainWindowTexts::deviceEventTextKeys()
{
    static const QStringList keys{
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Clean head"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print file"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Flash is open"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Flash is closed"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Print test file"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "board connection"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y end motion stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y-home reset stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z end motion stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z-home reset stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X motor reset stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y motor reset stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z motor reset stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Online successfully"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y origin motion stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z origin motion stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Connection succeeded"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The Head stops inking"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X-home reset execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y end motion execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y-home reset execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z end motion execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z-home reset execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X motor left shift stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Printing system startup"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X motor right shift stop"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Y origin motion execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Z origin motion execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The printing operation stops"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X motor left shift execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "X motor right shift execution"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Software startup initialization"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Software reinitialization action"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "USB communication lost and reconnected"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Wait for the board initialization to complete"),
        QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "The Gigabit network board card is powered off and reconnected"),
    };
    return keys;
}

void MainWindowTexts::apply(QWidget *root, const Translate &tr)
{
    // Built anew on each call, so widgets created or deleted between two calls do no harm.
    const QHash<QString, QWidget *> byName = widgetsByName(root);
    for (int i = 0; i < kEntryCount; ++i) {
        const Entry &e = kEntries[i];
        QWidget *w = byName.value(QLatin1String(e.objectName));
        if (!w)
            continue;
        const QString text = tr(QLatin1String(e.english));
        switch (e.kind) {
        case Text:
            setText(w, text);
            break;
        case Title:
            // A title entry whose widget is no group box changes nothing; a tool tip, by contrast,
            // can go on any widget.
            if (auto *group = qobject_cast<QGroupBox *>(w))
                group->setTitle(text);
            break;
        case ToolTip:
            w->setToolTip(text);
            break;
        }
    }
}

// Appends without clearing, so it must run once per window: after a second call comboBox_24 would
// hold "Normal", "Reverse", "Normal", "Reverse", and indexes 2 and 3 would have no meaning.
void MainWindowTexts::fillCombos(QWidget *root, const Translate &tr)
{
    for (const ComboItems &list : comboItems()) {
        QComboBox *combo = comboNamed(root, list.combo);
        if (!combo)
            continue;
        for (const QString &item : list.items)
            combo->addItem(list.translated ? tr(item) : item);
    }
}

// Changes the item texts in place instead of clearing and refilling, which keeps the current index
// and thus the operator's choice through a language switch.
void MainWindowTexts::retextCombos(QWidget *root, const Translate &tr)
{
    for (const ComboItems &list : comboItems()) {
        // The texts below are translated without a look at the translated flag, so a row may be
        // marked retexted only if it is marked translated too.
        if (!list.retexted)
            continue;
        QComboBox *combo = comboNamed(root, list.combo);
        if (!combo)
            continue;
        // Bounded by both sizes: a box holding two items of a three-item list gets indexes 0 and 1
        // set, and items beyond the list keep their text.
        for (int i = 0; i < list.items.size() && i < combo->count(); ++i)
            combo->setItemText(i, tr(list.items.at(i)));
    }
}

// Writes over whatever the buttons read at the time, and nothing here puts the usual texts back.
// It therefore has to run after any step that sets the same buttons, and again after a language
// switch.
void MainWindowTexts::applySpecialMode(QWidget *root, int specialMode, const Translate &tr)
{
    if (specialMode != 1)
        return;
    static const struct
    {
        const char *button;
        const char *text;
    } kSpecial[] = {
        {"tbtn_moveLeft", QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Up")},
        {"tbtn_moveRight", QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Down")},
        {"tbtn_feed", QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Right")},
        {"tbtn_back", QT_TRANSLATE_NOOP("TrelvoPrinterClassic", "Left")},
    };
    for (const auto &row : kSpecial)
        if (auto *button = root->findChild<QAbstractButton *>(QLatin1String(row.button)))
            button->setText(tr(QLatin1String(row.text)));
}

// The translations are taken at the time of the call, so a map made before a language switch keeps
// the old language until it is made again. A key given twice ends up as one entry.
QMap<QString, QString> MainWindowTexts::lookup(const QStringList &keys, const Translate &tr)
{
    QMap<QString, QString> map;
    for (const QString &key : keys)
        map.insert(key, tr(key));
    return map;
}

// Gives one text for each input in the same order, so the result still lines up with the column
// widths of a table header.
QStringList MainWindowTexts::translated(const QStringList &english, const Translate &tr)
{
    QStringList out;
    out.reserve(english.size());
    for (const QString &text : english)
        out << tr(text);
    return out;
}

// Keeps the translated text beside its source, because retextStateTexts() must compare the label
// with what was really written, not with what the translation would give by then. The label must
// not be null.
void MainWindowTexts::setStateText(QLabel *label, const char *english, const Translate &tr)
{
    const QString source = QString::fromUtf8(english);
    const QString shown = tr(source);
    label->setProperty(kStateSource, source);
    label->setProperty(kStateShown, shown);
    label->setText(shown);
}

void MainWindowTexts::retextStateTexts(QWidget *root, const Translate &tr)
{
    const QList<QLabel *> labels = root->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        const QVariant source = label->property(kStateSource);
        // A label never given a state text has no source property and is skipped. So is one whose
        // text differs from the remembered one: other code has written it since, and its text must
        // stay.
        if (!source.isValid() || label->text() != label->property(kStateShown).toString())
            continue;
        const QString shown = tr(source.toString());
        // Without this update the next language switch would compare the label with the previous
        // translation, find a difference and leave it in the old language.
        label->setProperty(kStateShown, shown);
        label->setText(shown);
    }
}
