#pragma once
// The operator's hand on item views and menus, for window tests offscreen:
// clicks and double clicks on a view's viewport where an item is drawn, a
// right click that opens a context menu, and the choice of a menu entry
// with the mouse, whether the menu is shown with popup() or exec().
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace driver {

// The centre of an index as drawn, scrolled into view first.
inline QPoint centreOf(QAbstractItemView *view, const QModelIndex &index)
{
    view->scrollTo(index);
    return view->visualRect(index).center();
}

inline void click(QAbstractItemView *view, const QModelIndex &index,
                  Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, centreOf(view, index));
}

inline void doubleClick(QWidget *target, const QPoint &at)
{
    QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(target, Qt::LeftButton, Qt::NoModifier, at);
}

inline void doubleClick(QAbstractItemView *view, const QModelIndex &index)
{
    doubleClick(view->viewport(), centreOf(view, index));
}

// A right click: the press (which makes the item under it current in an
// item view) and the context menu event the platform sends with it.
inline void rightClick(QWidget *target, const QPoint &at)
{
    QTest::mousePress(target, Qt::RightButton, Qt::NoModifier, at);
    QTest::mouseRelease(target, Qt::RightButton, Qt::NoModifier, at);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, target->mapToGlobal(at));
    QApplication::sendEvent(target, &event);
}

inline void rightClick(QAbstractItemView *view, const QModelIndex &index)
{
    rightClick(view->viewport(), centreOf(view, index));
}

// A click on the check box in a checkable group box's title.
inline void tick(QGroupBox *box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.subControls = QStyle::SC_GroupBoxCheckBox;
    option.text = box->title();
    option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
    const QRect check = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxCheckBox, box);
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, check.center());
}

// An edit's text replaced as the operator types it: all selected, then the keys.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// What a menu showed: its entries' texts and enabled states, in order.
struct MenuSeen
{
    bool opened = false;
    QStringList texts;
    QStringList enabled; // the texts of the enabled, visible entries

    bool isEnabled(const QString &text) const { return enabled.contains(text); }
};

// Chooses an entry of the next menu that opens, by its text, with a click;
// an empty text (or a disabled entry) closes the menu without a choice.
class MenuChooser
{
public:
    explicit MenuChooser(const QString &entry = QString())
        : m_entry(entry)
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { look(); });
        m_timer.start();
    }

    const MenuSeen &seen() const { return m_seen; }
    bool done() const { return m_done; }

private:
    void look()
    {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        m_timer.stop();
        m_done = true;
        m_seen.opened = true;
        QAction *chosen = nullptr;
        for (QAction *a : menu->actions()) {
            if (a->isSeparator())
                continue;
            m_seen.texts << a->text();
            if (a->isEnabled() && a->isVisible())
                m_seen.enabled << a->text();
            if (a->text() == m_entry && a->isEnabled() && a->isVisible())
                chosen = a;
        }
        if (!chosen) {
            menu->close();
            return;
        }
        const QPoint at = menu->actionGeometry(chosen).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, at);
    }

    QString m_entry;
    QTimer m_timer;
    MenuSeen m_seen;
    bool m_done = false;
};

} // namespace driver
