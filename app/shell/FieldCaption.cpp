/*
 * Derives a readable name for an input field from the widgets laid out around it, and marks or
 * checks such fields. of climbs the parents twice: once for the nearest caption in front of the
 * field, once for the nearest titled group box. The layout search in inFront handles form, grid
 * and linear layouts differently.
 */
#include "FieldCaption.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QStackedWidget>
#include <QVariant>

namespace {

// Other widgets give an empty text, which makes the search in of climb on to the next container.
QString textOf(const QWidget *w)
{
    if (const auto *label = qobject_cast<const QLabel *>(w))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(w))
        return button->text();
    return QString();
}

// The second trim takes the blank left in front of a colon: "Width :" becomes "Width".
QString trimmedCaption(QString text)
{
    text = text.trimmed();
    while (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        text.chop(1);
    return text.trimmed();
}

// The widget in front of field in the layout that holds it, or null.
const QWidget *inFront(const QLayout *layout, const QWidget *field)
{
    const int at = layout->indexOf(const_cast<QWidget *>(field));
    // indexOf sees direct items only, so a field inside a nested layout is searched for there.
    if (at < 0) {
        for (int i = 0; i < layout->count(); ++i)
            if (const QLayout *inner = layout->itemAt(i)->layout())
                if (const QWidget *found = inFront(inner, field))
                    return found;
        return nullptr;
    }
    if (const auto *form = qobject_cast<const QFormLayout *>(layout))
        return form->labelForField(const_cast<QWidget *>(field));
    if (const auto *grid = qobject_cast<const QGridLayout *>(layout)) {
        int row = 0, column = 0, rows = 0, columns = 0;
        grid->getItemPosition(at, &row, &column, &rows, &columns);
        // Walks left within the field's own row, passing over empty cells and cells without a
        // widget.
        for (int c = column - 1; c >= 0; --c)
            if (QLayoutItem *item = grid->itemAtPosition(row, c))
                if (item->widget())
                    return item->widget();
        return nullptr;
    }
    // Takes the nearest earlier widget; spacers and nested layouts are passed over.
    for (int i = at - 1; i >= 0; --i)
        if (const QWidget *w = layout->itemAt(i)->widget())
            return w;
    return nullptr;
}

} // namespace

QString FieldCaption::of(const QWidget *field)
{
    QString label;
    // A field alone in a container of its own is named by what stands in
    // front of the container.
    for (const QWidget *w = field; w && w->parentWidget() && !qobject_cast<const QGroupBox *>(w) && label.isEmpty();
         w = w->parentWidget()) {
        if (const QLayout *layout = w->parentWidget()->layout())
            if (const QWidget *front = inFront(layout, w))
                label = trimmedCaption(textOf(front));
    }
    // The group says which of the page's like-named fields it is.
    QString group;
    for (const QWidget *w = field ? field->parentWidget() : nullptr; w && group.isEmpty(); w = w->parentWidget())
        if (const auto *box = qobject_cast<const QGroupBox *>(w))
            group = trimmedCaption(box->title());
    if (label.isEmpty() || group.isEmpty())
        return label.isEmpty() ? group : label;
    // Group "Ink" and label "Width:" give "Ink: Width"; with only one of them found, that one
    // stands alone.
    return group + QStringLiteral(": ") + label;
}

void FieldCaption::mark(QWidget *field, bool invalid, const QString &reason)
{
    // An unset property reads as false, so clearing a field that was never marked leaves its own
    // style sheet and tool tip alone.
    if (field->property("invalidValue").toBool() == invalid)
        return;
    field->setProperty("invalidValue", invalid);
    field->setStyleSheet(invalid ? QStringLiteral("border: 1px solid #E04040;") : QString());
    field->setToolTip(invalid ? reason : QString());
}

bool FieldCaption::isShownOnItsPage(const QWidget *field)
{
    for (const QWidget *w = field; w; w = w->parentWidget()) {
        if (qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true; // the page itself may be the one not on show
        if (w->isWindow())
            return true;
        // isHidden tells only of a widget hidden itself, hence the walk up the parents; isVisible
        // would also be false for a page not on show.
        if (w->isHidden())
            return false;
    }
    return true;
}
