/*
 * Shows a fixed sentence for a step of kind TL_AB_X_RESET and clears the text for a null step or
 * another kind, so no earlier text stays behind.
 */
#include "CCarResetDlg.h"

#include <QLabel>

CCarResetDlg::CCarResetDlg(QWidget *parent)
    : CStepPage(2006, 187, 164, parent)
{
    m_text = new QLabel(this);
    m_text->setObjectName("1035");
    m_text->setGeometry(dlu(16, 23, 140, 43));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void CCarResetDlg::SetParam(const tagTL_ACTIONBLOCKS_NODE *pParam)
{
    loadCommon(pParam);
    m_text->setText(pParam && pParam->kind == TL_AB_X_RESET ? QStringLiteral("执行小车复位动作。") : QString());
}
