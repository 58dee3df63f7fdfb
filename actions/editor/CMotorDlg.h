#pragma once
#include "CStepPage.h"

class QRadioButton;

// Page 2002: the X, Y, Z, ink-stack and wiper motor moves.
class CMotorDlg : public CStepPage
{
    Q_OBJECT
public:
    explicit CMotorDlg(QWidget *parent = nullptr);

    void SetParam(bool bClean, const tagTL_ACTIONBLOCKS_NODE *pParam);

    bool m_bClean = true;
    QComboBox *m_comboDistance;
    QComboBox *m_comboSpeed;

private:
    void onDistanceModeChange(int index);
    void onSpeedModeChange(int index);
    void onDistanceEdited(const QString &text);
    void onSpeedEdited(const QString &text);
    void showDistance();

    bool isWholeDistance() const;
    // The set of the step's kind; null outside 0 to 4.
    template <class F>
    void withSet(F f);

    QLineEdit *m_editDistance;
    QLineEdit *m_editSpeed;
    QRadioButton *m_radioOrigin;
    QRadioButton *m_radioEnd;
};
