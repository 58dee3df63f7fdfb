/*
 * Shows eight check boxes in two rows of four and maps each one to its own bool in
 * m_stParam.headinkpump through headFlag.
 */
#include "CInkpumpDlg.h"

#include <QCheckBox>

CInkpumpDlg::CInkpumpDlg(QWidget *parent)
    : CStepPage(2010, 183, 162, parent)
{
    const int xs[] = {11, 53, 95, 137};
    for (int n = 0; n < 8; ++n) {
        auto *box = new QCheckBox(QStringLiteral("喷头%1").arg(n + 1), this);
        box->setObjectName(QString::number(1013 + n));
        // For n = 5 this gives column 1 (x 53) in the second row (y 27), labelled head 6.
        box->setGeometry(dlu(xs[n % 4], n < 4 ? 12 : 27, 35, 10));
        m_heads[n] = box;
        connect(box, &QCheckBox::clicked, this, [this, n](bool on) { *headFlag(m_stParam.headinkpump, n) = on; });
    }
}

// n must be 0 to 7, as it is not checked. The result points into pump and is valid as long as pump
// is.
bool *CInkpumpDlg::headFlag(tagTL_ACTIONBLOCKS_INKPUMP &pump, int n)
{
    bool *flags[] = {&pump.head1, &pump.head2, &pump.head3, &pump.head4,
                     &pump.head5, &pump.head6, &pump.head7, &pump.head8};
    return flags[n];
}

void CInkpumpDlg::SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    loadCommon(pParam);
    for (int n = 0; n < 8; ++n)
        m_heads[n]->setChecked(*headFlag(m_stParam.headinkpump, n));
}
