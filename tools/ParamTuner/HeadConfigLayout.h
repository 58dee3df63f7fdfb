#pragma once
#include "CPrintParam.h"
#include "ParamGroup.h"

// The two layouts of the head group "TL_HEAD_CONFIG": the stored layout of the
// parameter file (head-wide values and one "head_%d" text per head) and the
// editing layout of the tool (every value a parameter of its own, one child
// group per array). Both conversions pass through a zero-filled record.
class HeadConfigLayout
{
public:
    enum Outcome {
        NoHeadGroup, // the root has no child group "TL_HEAD_CONFIG"; nothing changed
        Converted,
        ReadFailed   // converted, but a value of the group could not be read (it became 0)
    };

    explicit HeadConfigLayout(CPrintParam &printParam) : m_printParam(printParam) {}

    // Stored layout into editing layout (after loading).
    Outcome toEditing(ParamGroup &root);
    // Editing layout into stored layout (on a copy, before saving).
    Outcome toStored(ParamGroup &root);

    // Appends the group in the editing layout built from the record.
    void writeEditGroup(ParamGroup &parent, const TL_HEAD_CONFIG &record);
    // Reads an editing-layout group into the record; false for another group
    // name or a malformed array group.
    bool readEditGroup(TL_HEAD_CONFIG &record, const ParamGroup &group);

private:
    CPrintParam &m_printParam;
};
