/*
 * A two-column tree of PropertyGridProperty rows is combined with a description label below it.
 * Every item is taken to be a PropertyGridProperty, which is what makes the static casts valid.
 * Edits come in through commitEdit, which converts the value, stores it, refreshes the description
 * and then emits sigPropertyChanged. Column widths follow a stored ratio that is reapplied
 * whenever the grid or the list's viewport changes size.
 */
#include "PropertyGrid.h"

#include "PropertyGridDelegate.h"

#include <QEvent>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

// The list of the grid; it only opens the item lookup of its model indexes.
class PropertyTreeWidget : public QTreeWidget
{
public:
    using QTreeWidget::QTreeWidget;
    QTreeWidgetItem *rowOf(const QModelIndex &index) const { return itemFromIndex(index); }
};

PropertyGrid::PropertyGrid(QWidget *parent) : QWidget(parent)
{
    // Registration by pointer type lets rows travel as arguments of queued signals.
    qRegisterMetaType<PropertyGridProperty *>();
    m_tree = new PropertyTreeWidget(this);
    m_tree->setObjectName("propertyGridList");
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Property"), tr("Value")});
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setAlternatingRowColors(false);
    m_tree->setUniformRowHeights(true);
    m_tree->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
                            | QAbstractItemView::EditKeyPressed);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setItemDelegate(new PropertyGridDelegate(this, m_tree));

    m_description = new QLabel(this);
    m_description->setObjectName("propertyGridDescription");
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setFrameShape(QFrame::StyledPanel);
    m_description->setTextFormat(Qt::PlainText);
    // This comes after the frame shape is set because the height calculation reads the label's
    // frame width.
    setDescriptionRows(3);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_tree, 1);
    layout->addWidget(m_description);

    // The list's own area changes size after the grid's (scroll bars, first show).
    m_tree->viewport()->installEventFilter(this);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this] { updateDescription(); });
    // A click on the value of a row opens its editor at once, as in a property sheet.
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item, int column) {
        // Only column 1 opens an editor; a click on the name just selects the row. Groups are
        // turned away inside editProperty.
        if (column == 1)
            editProperty(static_cast<PropertyGridProperty *>(item));
    });
}

QTreeWidget *PropertyGrid::treeWidget() const
{
    return m_tree;
}

PropertyGridProperty *PropertyGrid::rowAt(const QModelIndex &index) const
{
    return static_cast<PropertyGridProperty *>(m_tree->rowOf(index));
}

void PropertyGrid::addProperty(PropertyGridProperty *row)
{
    // The tree takes ownership of the row here, so callers must not delete it while it is in the
    // grid.
    m_tree->addTopLevelItem(row);
    row->spanGroups();
    layoutColumns();
}

void PropertyGrid::removeAll()
{
    // Clearing deletes all rows, so row pointers held elsewhere, including those from rowsByData,
    // dangle afterwards. The description is refreshed explicitly because no current row remains.
    m_tree->clear();
    updateDescription();
}

int PropertyGrid::propertyCount() const
{
    return m_tree->topLevelItemCount();
}

PropertyGridProperty *PropertyGrid::property(int index) const
{
    return static_cast<PropertyGridProperty *>(m_tree->topLevelItem(index));
}

void PropertyGrid::expandAll(bool expand)
{
    if (expand)
        m_tree->expandAll();
    else
        m_tree->collapseAll();
}

// Walks the tree depth first and returns the first match, or null. Groups are skipped, so their
// data can never shadow that of a real row.
PropertyGridProperty *PropertyGrid::findItemByData(quintptr rowData) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        auto *row = static_cast<PropertyGridProperty *>(*it);
        if (!row->isGroup() && row->rowData() == rowData)
            return row;
    }
    return nullptr;
}

QHash<quintptr, PropertyGridProperty *> PropertyGrid::rowsByData() const
{
    QHash<quintptr, PropertyGridProperty *> rows;
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        auto *row = static_cast<PropertyGridProperty *>(*it);
        // Keeping the first row for a duplicate key makes the lookup agree with findItemByData.
        if (!row->isGroup() && !rows.contains(row->rowData()))
            rows.insert(row->rowData(), row);
    }
    return rows;
}

// Unlike the search by data, this one also matches groups; with duplicate names the first in tree
// order wins.
PropertyGridProperty *PropertyGrid::findItemByName(const QString &name) const
{
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it) {
        auto *row = static_cast<PropertyGridProperty *>(*it);
        if (row->name() == name)
            return row;
    }
    return nullptr;
}

void PropertyGrid::setMarkModifiedProperties(bool mark)
{
    m_tree->setProperty("markModified", mark);
    // Setting a dynamic property does not repaint the rows by itself, so the viewport is updated
    // explicitly.
    m_tree->viewport()->update();
}

void PropertyGrid::setGroupNameColor(const QColor &color)
{
    m_tree->setProperty("groupNameColor", color);
    m_tree->viewport()->update();
}

void PropertyGrid::setDescriptionRows(int rows)
{
    const QFontMetrics fm(m_description->font());
    m_description->setVisible(rows > 0);
    // With a line spacing of 15 and a frame width of 1, three rows give 45 + 2 + 4 = 51 pixels.
    // Zero rows hides the label altogether.
    m_description->setFixedHeight(fm.lineSpacing() * rows + 2 * m_description->frameWidth() + 4);
}

void PropertyGrid::setHeaderVisible(bool visible)
{
    m_tree->setHeaderHidden(!visible);
}

void PropertyGrid::setNameColumnShare(int numerator, int denominator)
{
    // The share must lie strictly between 0 and 1 so that both columns keep some width; anything
    // else leaves the previous ratio in force. This also keeps the denominator from being zero in
    // layoutColumns.
    if (numerator <= 0 || denominator <= 0 || numerator >= denominator)
        return;
    m_shareNum = numerator;
    m_shareDen = denominator;
    layoutColumns();
}

int PropertyGrid::nameColumnWidth() const
{
    return m_tree->columnWidth(0);
}

bool PropertyGrid::editProperty(PropertyGridProperty *row)
{
    if (!row || row->isGroup())
        return false;
    // Making the row current first also updates the description through currentItemChanged, and
    // scrolling brings the cell into view before its editor opens.
    m_tree->setCurrentItem(row, 1);
    m_tree->scrollToItem(row);
    m_tree->editItem(row, 1);
    return true;
}

void PropertyGrid::setCurrentProperty(PropertyGridProperty *row)
{
    m_tree->setCurrentItem(row);
}

PropertyGridProperty *PropertyGrid::currentProperty() const
{
    return static_cast<PropertyGridProperty *>(m_tree->currentItem());
}

QString PropertyGrid::descriptionText() const
{
    return m_description->text();
}

QString PropertyGrid::choosePath(const PropertyGridProperty &row, const QString &current) const
{
    // An installed chooser replaces the file dialogs completely. Otherwise a cancelled dialog
    // returns an empty string, which the caller has to tell apart from a chosen path.
    if (m_pathChooser)
        return m_pathChooser(row, current);
    auto *owner = const_cast<PropertyGrid *>(this);
    if (row.kind() == PropertyGridProperty::Folder)
        return QFileDialog::getExistingDirectory(owner, row.name(), current);
    return QFileDialog::getOpenFileName(owner, row.name(), current);
}

void PropertyGrid::commitEdit(PropertyGridProperty *row, const QVariant &value)
{
    if (!row || row->isGroup())
        return;
    const QVariant converted = PropertyGridProperty::convert(row->kind(), value);
    // The comparison uses the converted value, so an edit that ends up equal to the stored one
    // changes nothing and emits no signal.
    if (converted == row->value())
        return;
    row->applyEdit(converted);
    updateDescription();
    // Emitted last, so that listeners already find the new value in the row and the description up
    // to date.
    emit sigPropertyChanged(row);
}

bool PropertyGrid::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::Resize)
        layoutColumns();
    // The resize is only observed; passing on the base result lets the viewport still handle the
    // event itself.
    return QWidget::eventFilter(watched, event);
}

void PropertyGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutColumns();
}

void PropertyGrid::updateDescription()
{
    // Groups are described too; a row without a description shows just its name.
    auto *row = currentProperty();
    if (!row) {
        m_description->clear();
        return;
    }
    m_description->setText(row->description().isEmpty() ? row->name()
                                                         : row->name() + "\n" + row->description());
}

void PropertyGrid::layoutColumns()
{
    const int width = m_tree->viewport()->width();
    // A viewport without width is skipped. Multiplying before dividing keeps the integer ratio
    // from collapsing to 0: a share of 1/3 of 400 pixels gives 133, and the stretched last section
    // takes the rest.
    if (width > 0)
        m_tree->setColumnWidth(0, width * m_shareNum / m_shareDen);
}
