// The head group of the dialog's tree: editing layout after loading, stored
// layout on the copy that is saved.
#include "CParamTunerDlg.h"

#include "HeadConfigLayout.h"

bool CParamTunerDlg::ConvertHeadConfigForEditing(ParamGroup &root)
{
    return HeadConfigLayout(m_printParam).toEditing(root) != HeadConfigLayout::NoHeadGroup;
}

bool CParamTunerDlg::ConvertHeadConfigForSaving(ParamGroup &root)
{
    return HeadConfigLayout(m_printParam).toStored(root) != HeadConfigLayout::NoHeadGroup;
}

void CParamTunerDlg::WriteHeadConfigEditGroup(ParamGroup &parent, const TL_HEAD_CONFIG &record)
{
    HeadConfigLayout(m_printParam).writeEditGroup(parent, record);
}

bool CParamTunerDlg::ReadHeadConfigEditGroup(TL_HEAD_CONFIG &record, const ParamGroup &group)
{
    return HeadConfigLayout(m_printParam).readEditGroup(record, group);
}
