#pragma once
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;

// Asks for the name (and, for a head type, the print-head ID) of a new entry,
// or a new name for an existing one (dialog 130, caption "编辑").
class CDlgAddHead : public QDialog
{
    Q_OBJECT
public:
    explicit CDlgAddHead(QWidget *parent = nullptr);

    void setDotModeUse() { m_bHeadMode = false; }
    void SetValues(const QString &name, const QString &headId);
    void GetValues(QString &name, QString &headId) const;

    // Runs the dialog; 1 for "确定", 2 for "取消".
    int DoModal();

    // The print-head IDs the tool knows, with their entry texts.
    static bool isKnownHeadId(int id);

    void OnInitDialog();

public slots:
    void OnBnClickedOk();

private:
    QString m_strName;
    QString m_strHeadId;
    bool m_bHeadMode = true;

    QLineEdit *m_editName;
    QLabel *m_labelKind;
    QLabel *m_labelId;
    QComboBox *m_comboHeadId;
};
