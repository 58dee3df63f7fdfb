/*
 * Builds the in-place editors for the value column and carries text between them and the rows. The
 * view calls createEditor, then setEditorData to fill the widget, and setModelData once commitData
 * is emitted. What was entered goes through the row's parseText and, if accepted, to the grid's
 * commitEdit, so the item model is never written here. The drop-down and path editors emit
 * commitData and closeEditor themselves, while the plain text field leaves both to the view.
 */
#include "PropertyGridDelegate.h"

#include "PropertyGrid.h"
#include "PropertyPathEditor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace {

// A filter on keystrokes only: unfinished text such as "-" or an empty field passes, and so does a
// ten-digit number beyond the type, such as 3000000000 for Int. The range is checked later by
// parseText.
QRegularExpression numberPattern(PropertyGridProperty::Kind kind)
{
    switch (kind) {
    case PropertyGridProperty::Int:
        return QRegularExpression(R"(\s*[-+]?\d{0,10}\s*)");
    case PropertyGridProperty::UInt:
        return QRegularExpression(R"(\s*\+?\d{0,10}\s*)");
    default:
        return QRegularExpression(R"(\s*[-+]?(\d*\.?\d*)([eE][-+]?\d{0,3})?\s*)");
    }
}

bool isNumber(PropertyGridProperty::Kind kind)
{
    return kind == PropertyGridProperty::Int || kind == PropertyGridProperty::UInt
        || kind == PropertyGridProperty::Float || kind == PropertyGridProperty::Double;
}

} // namespace

PropertyGridDelegate::PropertyGridDelegate(PropertyGrid *grid, QObject *parent)
    : QStyledItemDelegate(parent), m_grid(grid)
{
}

QWidget *PropertyGridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    PropertyGridProperty *row = m_grid->rowAt(index);
    // With a null editor the view opens nothing, which keeps group rows and the name column
    // read-only.
    if (!row || row->isGroup() || index.column() != 1)
        return nullptr;
    // createEditor is const, but emitting the delegate's signals later needs a non-const object.
    auto *self = const_cast<PropertyGridDelegate *>(this);
    if (!row->options().isEmpty() && !row->isAllowEdit() && !row->isPath()) {
        auto *combo = new QComboBox(parent);
        combo->setObjectName("propertyOptionEditor");
        combo->addItems(row->options());
        // activated comes from a choice by the operator, not from setCurrentIndex, so filling the
        // box in setEditorData does not commit.
        connect(combo, QOverload<int>::of(&QComboBox::activated), self, [self, combo] {
            emit self->commitData(combo);
            emit self->closeEditor(combo);
        });
        return combo;
    }
    if (row->isPath()) {
        auto *editor = new PropertyPathEditor(parent);
        editor->setObjectName("propertyPathEditor");
        PropertyGrid *grid = m_grid;
        connect(editor, &PropertyPathEditor::sigBrowse, self, [self, grid, editor, row] {
            const QString chosen = grid->choosePath(*row, editor->text());
            if (chosen.isEmpty())
                return;
            // The text goes in first because commitData makes setModelData read it back from the
            // editor. An empty answer has already returned, leaving the editor open and unchanged.
            editor->setText(chosen);
            emit self->commitData(editor);
            emit self->closeEditor(editor);
        });
        // Enter in the text part commits what was typed.
        connect(editor, &PropertyPathEditor::sigEditingFinished, self, [self, editor] {
            emit self->commitData(editor);
            emit self->closeEditor(editor);
        });
        return editor;
    }
    auto *edit = new QLineEdit(parent);
    edit->setObjectName("propertyTextEditor");
    edit->setFrame(false);
    if (isNumber(row->kind()))
        edit->setValidator(new QRegularExpressionValidator(numberPattern(row->kind()), edit));
    return edit;
}

void PropertyGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    PropertyGridProperty *row = m_grid->rowAt(index);
    if (!row)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A value that is not among the options gives index -1, so nothing is selected, and
        // setModelData then stores nothing until an option is picked.
        combo->setCurrentIndex(combo->findText(row->valueText(), Qt::MatchExactly));
    } else if (auto *path = qobject_cast<PropertyPathEditor *>(editor)) {
        path->setText(row->valueText());
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(row->valueText());
    }
}

void PropertyGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    PropertyGridProperty *row = m_grid->rowAt(index);
    if (!row)
        return;
    QString text;
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        if (combo->currentIndex() < 0)
            return;
        text = combo->currentText();
    } else if (auto *path = qobject_cast<PropertyPathEditor *>(editor)) {
        text = path->text();
    } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        text = edit->text();
    } else {
        return;
    }
    // An editor left as it was opened changes nothing: the shown text of a
    // decimal is rounded, the value behind it is not.
    if (!qobject_cast<QComboBox *>(editor) && text == row->valueText())
        return;
    QVariant value;
    // Text that is no value of the row's kind leaves the value as it was.
    if (row->parseText(text, value))
        m_grid->commitEdit(row, value);
}
