#pragma once
#include "EditMerge.h"
#include "TrelvoPrinter.h"

#include <QString>

// The fields of the configuration record, each a unit of an edit: a number
// (one element of an array) or a text (one string of a text array), as the
// record's declaration lays them out; of the masks the engineering page
// edits one check box at a time, each of those bits.
class ConfigRecordFields
{
public:
    static const EditMerge::Fields &fields();
    // "stMotorSpeedConfig.stYMotorSpeedConfig.fGear", with the index of an
    // array element ("...fMaterialGear[2]"); empty for an offset inside no field.
    static QString name(std::size_t offset);
    // The value of the field at offset as the record holds it.
    static QString valueText(const TL_PRINTER_CONFIG &record, std::size_t offset);
};
