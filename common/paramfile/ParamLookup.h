#pragma once
#include "ParamGroup.h"

#include <string>

// Array fields of the configuration record stored as array groups.
//
// ReadParamArray: every child group named `name` is read; each of its
// parameters must have the requested type and a name "<name>_<i>"; element i
// (0 <= i < count) receives the value. False for a null destination or a
// parameter that breaks the layout (elements stored before it stay).
bool ReadParamArray(const ParamGroup &group, std::string name, void *dest, int count, std::string type);

// ReadParamArray2D: the first child group named `name` holds row groups
// "<name>_<r>"; row r is read with ReadParamArray into row r of the
// destination (rows of rowLength elements). False for a null destination or
// a row group whose name does not begin with `name`; a failing row is not
// reported.
bool ReadParamArray2D(const ParamGroup &group, std::string name, void *dest, int rows, int rowLength,
                      std::string type);
