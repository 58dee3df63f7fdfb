/*
 * Paints a closed combo box in the colours of its selected ink and turns text typed over it into a
 * selection or a new ink name. One table by index feeds the static lookups; the list's delegate
 * uses the same colour lookup as the box. A change of index runs through onCurrentIndexChanged to
 * applyBoxColors. Typing starts in mousePressEvent and is settled in focusOutEvent, which Enter
 * reaches through clearFocus. The names of inks 6 and 7 are read from the settings at each lookup.
 */
#include "CustomColorComboBox.h"

#include "AppUiConfig.h"
#include "CustomDelegate.h"

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kRenamedInk(211, 211, 212);

struct InkColors
{
    const char *fixedName;   // the name a typed text is matched with; null for inks 6 and 7
    QColor boxText;
    QColor boxBackground;
    QColor listPen;
    QColor listBackground;
};

// By index; the box and the list differ for C (161/166) and G (its pen).
const InkColors kInks[CustomColorComboBox::kItems] = {
    {"K", kWhite, QColor(0, 0, 0), kWhite, QColor(0, 0, 0)},
    {"C", kWhite, QColor(0, 161, 233), kWhite, QColor(0, 166, 233)},
    {"M", kBlack, QColor(228, 0, 127), kBlack, QColor(228, 0, 127)},
    {"Y", kBlack, QColor(255, 241, 0), kBlack, QColor(255, 241, 0)},
    {"LC", kBlack, QColor(126, 206, 244), kBlack, QColor(126, 206, 244)},
    {"LM", kBlack, QColor(241, 158, 194), kBlack, QColor(241, 158, 194)},
    {nullptr, kBlack, QColor(255, 247, 153), kBlack, QColor(255, 247, 153)},   // "LY"
    {nullptr, kBlack, QColor(159, 160, 160), kBlack, QColor(159, 160, 160)},   // "LK"
    {"White", kBlack, QColor(255, 255, 255), kBlack, QColor(255, 255, 255)},
    {"Oil", kWhite, QColor(200, 0, 200), kWhite, QColor(200, 0, 200)},
    {"Spot", kBlack, QColor(134, 233, 183), kBlack, QColor(134, 233, 183)},
    {"O", kBlack, QColor(255, 247, 153), kBlack, QColor(255, 247, 153)},
    {"R", kBlack, QColor(255, 0, 0), kBlack, QColor(255, 0, 0)},
    {"G", kBlack, QColor(0, 255, 0), kWhite, QColor(0, 255, 0)},
    {"B", kWhite, QColor(0, 0, 255), kWhite, QColor(0, 0, 255)},
    {"Close", kBlack, QColor(255, 255, 255), kBlack, QColor(255, 255, 255)},
};

// The names inks 6 and 7 keep their own colours under.
const char *const kDefaultName6 = "LY";
const char *const kDefaultName7 = "LK";

// %1 takes the text colour and %2 the background, both as #rrggbb: ink C gives #ffffff on #00a1e9.
const char *const kBoxStyle =
    "QComboBox {border: none; color: %1; background-color:%2;} "
    "QComboBox::drop-down { width: 0px; background: none; } "
    "QComboBox::down-arrow { border-image: url();}";

} // namespace

CustomColorComboBox::Colors CustomColorComboBox::colorsOf(int index, const QString &name6, const QString &name7)
{
    Colors c;
    // For an index such as the -1 of an emptied box, valid stays false and applyBoxColors keeps
    // the style it has.
    if (index < 0 || index >= kItems)
        return c;
    const InkColors &ink = kInks[index];
    c.valid = true;
    c.boxText = ink.boxText;
    c.boxBackground = ink.boxBackground;
    c.listPen = ink.listPen;
    c.listBackground = ink.listBackground;
    // A renamed ink 6 or 7 is no longer the light ink its colour shows.
    const bool renamed = (index == 6 && name6 != QLatin1String(kDefaultName6))
                         || (index == 7 && name7 != QLatin1String(kDefaultName7));
    // With name6 set to "Pink", index 6 gets (211, 211, 212) in box and list, while the box text
    // stays black.
    if (renamed) {
        c.boxBackground = kRenamedInk;
        c.listBackground = kRenamedInk;
        c.keepPen = true;
    }
    return c;
}

int CustomColorComboBox::indexOfName(const QString &text, const QString &name6, const QString &name7)
{
    // The first match wins: if ink 6 is named "K", typing "k" still gives 0. With name6 "Pink" and
    // name7 "LK", "pink" gives 6 and "ly" gives -1.
    for (int i = 0; i < kItems; ++i) {
        const QString name = kInks[i].fixedName ? QString::fromLatin1(kInks[i].fixedName) : (i == 6 ? name6 : name7);
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

CustomColorComboBox::CustomColorComboBox(int index, QWidget *parent, IAppUiConfig *settings)
    : QComboBox(parent)
    , m_settings(settings ? settings : AppUiEnvConfig::instance()->config())
    , m_delegate(std::make_unique<CustomDelegate>(this))
{
    setEditable(false);
    // The view does not take ownership of a delegate, so m_delegate keeps it alive for the box.
    setItemDelegate(m_delegate.get());
    fillItems();
    setCurrentIndex(index);
    setMaxVisibleItems(kItems);
    // Connected after the index was set: the box takes its colours once,
    // from the style timer.
    connect(this, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CustomColorComboBox::onCurrentIndexChanged);
    m_styleTimer.setSingleShot(true);
    // The index is read when the timer fires, so a selection made during the delay is the one
    // painted.
    connect(&m_styleTimer, &QTimer::timeout, this, [this] {
        m_styleTimer.stop();
        onCurrentIndexChanged(currentIndex());
    });
    m_styleTimer.start(kStyleDelayMs);
}

// Defined here because unique_ptr needs the complete CustomDelegate type to delete it.
CustomColorComboBox::~CustomColorComboBox() = default;

QString CustomColorComboBox::inkName(int index) const
{
    return m_settings->inkOrderName(index);
}

void CustomColorComboBox::fillItems()
{
    for (int i = 0; i < kCloseIndex; ++i)
        addItem(inkName(i));
    addItem(QStringLiteral("Close"));
}

void CustomColorComboBox::reloadItems()
{
    // Saved first, since clear() drops the index to -1. The refill still fires
    // onCurrentIndexChanged, so the colours end up as those of the restored index.
    const int index = currentIndex();
    clear();
    fillItems();
    setCurrentIndex(index);
}

void CustomColorComboBox::applyBoxColors(int index)
{
    const Colors c = colorsOf(index, inkName(6), inkName(7));
    if (!c.valid)
        return;
    setStyleSheet(QString::fromLatin1(kBoxStyle).arg(c.boxText.name(), c.boxBackground.name()));
}

void CustomColorComboBox::onCurrentIndexChanged(int index)
{
    setEditable(false);
    applyBoxColors(index);
}

void CustomColorComboBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        setFocus(Qt::OtherFocusReason);
        setEditable(true);
        // A typed text selects an item; it never becomes one.
        setInsertPolicy(QComboBox::NoInsert);
    }
    QComboBox::mousePressEvent(event);
}

void CustomColorComboBox::contextMenuEvent(QContextMenuEvent *)
{
    // On an editable box this empties the edit line and leaves the index alone, so the colours
    // applied next are still those of the selected ink.
    setCurrentText(QString());
    applyBoxColors(currentIndex());
}

void CustomColorComboBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Must come before setEditable(false): clearing the focus runs focusOutEvent, which takes
        // the typed text only while the box is editable.
        clearFocus();
        setEditable(false);
        update();
    }
    QComboBox::keyPressEvent(event);
}

void CustomColorComboBox::focusOutEvent(QFocusEvent *event)
{
    const QString text = currentText();
    if (!text.isEmpty() && isEditable()) {
        const int index = currentIndex();
        // Alt counts at the moment the focus leaves, not while typing. An empty text renames
        // nothing.
        if ((QGuiApplication::keyboardModifiers() & Qt::AltModifier) && (index == 6 || index == 7)) {
            setItemText(index, text);
            // Stored before the signal, because a host that answers with reloadItems reads the
            // names back from the settings.
            m_settings->setInkOrderName(index, text);
            emit sigItemTextChanged();
            return;
        }
        // Typed text is compared with the fixed names, not the configured ones, except for inks 6
        // and 7. Without a match the index stays, and the box shows its old item again once it is
        // no longer editable.
        const int match = indexOfName(text, inkName(6), inkName(7));
        if (match >= 0)
            setCurrentIndex(match);
    }
    clearFocus();
    // Needed even after a match: typing the name of the item already selected changes no index, so
    // onCurrentIndexChanged does not run to end the editing.
    setEditable(false);
    QComboBox::focusOutEvent(event);
}
