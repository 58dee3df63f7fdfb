#pragma once
#include "ActionBlocksTypes.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;

// The frame every step page shares: the working step m_stParam, an upper
// group box for the kind's controls and a lower one with the remark edit
// 1006 (and, on some pages, check box 1021 "在清洗界面显示"). Controls carry
// their dialog ids as object names. A page writes only what the operator
// changes into m_stParam; loading a step never rewrites its values.
class CStepPage : public QWidget
{
    Q_OBJECT
public:
    explicit CStepPage(int dialogId, int widthDlu, int heightDlu, QWidget *parent = nullptr);

    tagTL_ACTIONBLOCKS_NODE m_stParam;

    // Dialog units of the page templates in pixels.
    static QRect dlu(int x, int y, int w, int h);

protected:
    // Copies the step into m_stParam (null: only item := -1) and shows the remark.
    void loadCommon(const tagTL_ACTIONBLOCKS_NODE *pParam);
    QCheckBox *addCleanCheck();
    // Check box 1021 for the variant: shown and set from show, or hidden and show cleared.
    void loadCleanCheck(bool bClean, bool &show);
    QLineEdit *addNumberEdit(int id, const QRect &geometry, bool decimal = false);
    QComboBox *addCombo(int id, const QRect &geometry);
    QWidget *addLabel(const QString &text, const QRect &geometry, bool rightAligned = false);

    QGroupBox *m_upper;
    QGroupBox *m_lower;
    QPlainTextEdit *m_editRemark;
    QCheckBox *m_checkClean = nullptr;
};

// Integer text as the edits give it: leading digits with a sign; none gives 0.
int32_t pageInt(const QString &text);
