#pragma once
#include "ParamGroup.h"

#include <string>
#include <vector>

// The English names and descriptions of the tree the tool shows: the
// catalogue of the default parameter file with the head group in its
// editing layout. "System/english.xml" is written with them at build time.
namespace ParamEnglishNames {

struct Entry
{
    const char *key;
    const char *alias;
    const char *desc;
};

// Puts the English name and description on every group and parameter of the
// tree; returns the keys of those that have none (they keep their texts).
std::vector<std::string> apply(ParamGroup &root);

} // namespace ParamEnglishNames
