#pragma once
#include <QWidget>

class QLineEdit;
class QToolButton;

// The editor of a file or folder row: the path as text and a "..." button
// that asks the grid's chooser; a chosen path is committed at once.
class PropertyPathEditor : public QWidget
{
    Q_OBJECT
public:
    explicit PropertyPathEditor(QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }
    QToolButton *browseButton() const { return m_button; }

signals:
    void sigBrowse();
    void sigEditingFinished();

private:
    QLineEdit *m_edit;
    QToolButton *m_button;
};
