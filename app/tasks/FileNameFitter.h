#pragma once
#include <QObject>
#include <QString>

class QLabel;

// Shows a file in a label of the task information: its name fitted to the
// label's width (fitFileName, two lines at most) again whenever the width or
// the font changes, its full path in the tool tip. The label takes the width
// its panel gives it: a long name never widens the panel.
class FileNameFitter : public QObject
{
    Q_OBJECT
public:
    // Attaches itself to the label, which owns it.
    explicit FileNameFitter(QLabel *label);

    void setPath(const QString &path);

    static constexpr int kLines = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refit();

    QLabel *m_label;
    QString m_name;
};
