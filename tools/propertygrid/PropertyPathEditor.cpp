/*
 * Joins a frameless text field and a "..." button into one editor and forwards their click and
 * Enter as signals, leaving it to the receiver to choose a path or commit.
 */
#include "PropertyPathEditor.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

PropertyPathEditor::PropertyPathEditor(QWidget *parent) : QWidget(parent)
{
    m_edit = new QLineEdit(this);
    m_edit->setFrame(false);
    m_button = new QToolButton(this);
    m_button->setText("...");
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);
    // The view gives focus to the editor as a whole; the proxy passes it on to the field, so
    // typing works at once.
    setFocusProxy(m_edit);
    connect(m_button, &QToolButton::clicked, this, &PropertyPathEditor::sigBrowse);
    connect(m_edit, &QLineEdit::returnPressed, this, &PropertyPathEditor::sigEditingFinished);
}

QString PropertyPathEditor::text() const
{
    return m_edit->text();
}

void PropertyPathEditor::setText(const QString &text)
{
    m_edit->setText(text);
}
