/*
 * Holds one row's name, typed value and options, and answers the view's questions about them.
 * Values given by the program pass through convert, while text from an editor is first judged by
 * parseText. The row keeps its data in its own members and data() works out text and fonts on
 * request, so a setter must call emitDataChanged for the list to repaint. Drawing options shared
 * by the rows are read from dynamic properties of the tree widget.
 */
#include "PropertyGridProperty.h"

#include <QBrush>
#include <QFont>
#include <QTreeWidget>

#include <cmath>
#include <limits>

PropertyGridProperty::PropertyGridProperty(const QString &name) : m_kind(Group), m_name(name)
{
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

PropertyGridProperty::PropertyGridProperty(Kind kind, const QString &name, const QVariant &value,
                                           const QString &description, quintptr rowData)
    : m_kind(kind), m_name(name), m_description(description), m_rowData(rowData)
{
    // All three copies start out converted to the kind, so isModified compares values of the same
    // type.
    m_value = convert(kind, value);
    m_original = m_value;
    m_previous = m_value;
    setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
}

void PropertyGridProperty::setName(const QString &name)
{
    m_name = name;
    emitDataChanged();
}

// A value that cannot be converted to a number becomes 0 here, whereas parseText reports failure.
QVariant PropertyGridProperty::convert(Kind kind, const QVariant &value)
{
    switch (kind) {
    case Int:
        return QVariant::fromValue<qint32>(value.value<qint32>());
    case UInt:
        return QVariant::fromValue<quint32>(value.value<quint32>());
    case Float:
        return QVariant::fromValue<float>(value.value<float>());
    case Double:
        return QVariant::fromValue<double>(value.value<double>());
    case Group:
        return QVariant();
    default:
        return QVariant::fromValue<QString>(value.toString());
    }
}

void PropertyGridProperty::setValue(const QVariant &value)
{
    if (m_kind == Group)
        return;
    m_value = convert(m_kind, value);
    emitDataChanged();
}

// Remembers the old value before replacing it. A plain setValue leaves m_previous alone, so
// previousValue speaks of edits only.
void PropertyGridProperty::applyEdit(const QVariant &value)
{
    m_previous = m_value;
    setValue(value);
}

// Decimals are shown with six places: 0.25 gives "0.250000" and 0.0000001 gives "0.000000". The
// delegate compares editor text with this result to detect an untouched field.
QString PropertyGridProperty::valueText() const
{
    switch (m_kind) {
    case Int:
        return QString::asprintf("%d", m_value.value<qint32>());
    case UInt:
        return QString::asprintf("%u", m_value.value<quint32>());
    case Float:
        return QString::asprintf("%f", double(m_value.value<float>()));
    case Double:
        return QString::asprintf("%f", m_value.value<double>());
    case Group:
        return QString();
    default:
        return m_value.toString();
    }
}

bool PropertyGridProperty::addOption(const QString &option)
{
    if (m_options.contains(option))
        return false;
    m_options.append(option);
    return true;
}

// Leaves value untouched when it returns false. Blanks around a number are dropped, but text and
// path rows keep them.
bool PropertyGridProperty::parseText(const QString &text, QVariant &value) const
{
    const QString t = text.trimmed();
    bool ok = false;
    switch (m_kind) {
    case Int: {
        // toInt fails outside the 32-bit range, so "3000000000" is refused rather than wrapped.
        const qint32 v = t.toInt(&ok);
        if (ok)
            value = QVariant::fromValue<qint32>(v);
        return ok;
    }
    case UInt: {
        const quint32 v = t.toUInt(&ok);
        if (ok)
            value = QVariant::fromValue<quint32>(v);
        return ok;
    }
    case Float: {
        const double v = t.toDouble(&ok);
        // A typed number beyond the float range is refused rather than made infinite.
        if (!ok || !std::isfinite(v) || std::fabs(v) > double(std::numeric_limits<float>::max()))
            return false;
        value = QVariant::fromValue<float>(float(v));
        return true;
    }
    case Double: {
        const double v = t.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        value = QVariant::fromValue<double>(v);
        return true;
    }
    case Group:
        return false;
    default:
        value = QVariant::fromValue<QString>(text);
        return true;
    }
}

// The child belongs to this row afterwards. Without a tree widget, spanning has to wait until the
// group itself is put in a list.
void PropertyGridProperty::addSubItem(PropertyGridProperty *row)
{
    addChild(row);
    if (treeWidget())
        row->spanGroups();
}

void PropertyGridProperty::spanGroups()
{
    // Spanning takes effect only once the row is in a list.
    if (isGroup())
        setFirstColumnSpanned(true);
    for (int i = 0; i < childCount(); ++i)
        subItem(i)->spanGroups();
}

// The cast requires every child to be a PropertyGridProperty, so add children through addSubItem
// and not with a plain QTreeWidgetItem.
PropertyGridProperty *PropertyGridProperty::subItem(int index) const
{
    return static_cast<PropertyGridProperty *>(child(index));
}

QVariant PropertyGridProperty::data(int column, int role) const
{
    if (role == Qt::DisplayRole) {
        if (column == 0)
            return m_name;
        if (column == 1)
            return valueText();
        return QVariant();
    }
    if (role == Qt::EditRole)
        return column == 1 ? m_value : QVariant();
    if (role == Qt::FontRole) {
        QFont font;
        // Group titles are bold in any case; a value is bold only while it differs from its
        // original and the list has markModified set. A row outside a list has no such property to
        // ask.
        if (m_kind == Group)
            font.setBold(true);
        else if (column == 1 && isModified() && treeWidget()
                 && treeWidget()->property("markModified").toBool())
            font.setBold(true);
        return font;
    }
    if (role == Qt::ForegroundRole && m_kind == Group && treeWidget()) {
        const QVariant color = treeWidget()->property("groupNameColor");
        if (color.isValid())
            return QBrush(color.value<QColor>());
    }
    if (role == Qt::ToolTipRole)
        return m_description.isEmpty() ? QVariant() : QVariant(m_description);
    return QTreeWidgetItem::data(column, role);
}
