#pragma once
#include "PropertyGridProperty.h"

#include <QColor>
#include <QHash>
#include <QWidget>

#include <functional>

class QLabel;
class QTreeWidget;
class PropertyTreeWidget;

// A property grid: a two-column list (name, value) of folding group rows and
// typed value rows, with a description area under it that shows the selected
// row's name and description. Value rows are edited in place: a number or text
// field, a drop-down of the options when editing is off, or a text field with
// a chooser button for file and folder rows. The grid owns its rows.
class PropertyGrid : public QWidget
{
    Q_OBJECT
public:
    // Picks a file or folder for a path row; an empty result is a cancel.
    using PathChooser = std::function<QString(const PropertyGridProperty &row, const QString &current)>;

    explicit PropertyGrid(QWidget *parent = nullptr);

    void addProperty(PropertyGridProperty *row);
    void removeAll();
    int propertyCount() const;
    PropertyGridProperty *property(int index) const;
    // Expands or collapses the group rows of every level.
    void expandAll(bool expand);
    // The value row (any level) whose row data is rowData, or null.
    PropertyGridProperty *findItemByData(quintptr rowData) const;
    // Every value row by its row data (for many lookups at once).
    QHash<quintptr, PropertyGridProperty *> rowsByData() const;
    // The first row (any level) with this name, or null.
    PropertyGridProperty *findItemByName(const QString &name) const;

    // Values that differ from the value their row was built with are drawn bold.
    void setMarkModifiedProperties(bool mark);
    void setGroupNameColor(const QColor &color);
    void setDescriptionRows(int rows);
    void setHeaderVisible(bool visible);
    // Share of the width that the name column takes (two thirds by default).
    void setNameColumnShare(int numerator, int denominator);
    int nameColumnWidth() const;

    // Opens the in-place editor of a value row; false for a group row.
    bool editProperty(PropertyGridProperty *row);
    void setCurrentProperty(PropertyGridProperty *row);
    PropertyGridProperty *currentProperty() const;
    QString descriptionText() const;

    // The chooser of file and folder rows (by default the file-open dialog and
    // the folder browser).
    void setPathChooser(PathChooser chooser) { m_pathChooser = std::move(chooser); }
    QString choosePath(const PropertyGridProperty &row, const QString &current) const;

    QTreeWidget *treeWidget() const;
    // The row of a model index of the list.
    PropertyGridProperty *rowAt(const QModelIndex &index) const;

    // Stores an edited value and reports it; used by the in-place editors.
    void commitEdit(PropertyGridProperty *row, const QVariant &value);

signals:
    // The operator changed a value (not sent for setValue by the program).
    void sigPropertyChanged(PropertyGridProperty *row);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateDescription();
    void layoutColumns();

    PropertyTreeWidget *m_tree;
    QLabel *m_description;
    PathChooser m_pathChooser;
    int m_shareNum = 2;
    int m_shareDen = 3;
};
