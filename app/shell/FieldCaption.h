#pragma once
#include <QString>

class QWidget;

// What the operator reads beside an input field: the title of its group and
// the text of the label or check box in front of it in its layout ("Color
// bar: Width"), either alone when the other is missing, without closing
// colons. Empty when nothing names it.
class FieldCaption
{
public:
    static QString of(const QWidget *field);
    // A field refused or accepted again: marked in red with the reason as
    // its tool tip (property "invalidValue"), or unmarked.
    static void mark(QWidget *field, bool invalid, const QString &reason = QString());
    // The field and every parent up to the page of a stacked widget are not
    // hidden: the group it belongs to is shown on its page.
    static bool isShownOnItsPage(const QWidget *field);
};
