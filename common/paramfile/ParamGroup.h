#pragma once
#include "ParamItem.h"

#include <string>
#include <vector>

// One group of a parameter tree: its parameters, then its child groups.
// A group owns its whole sub-tree; copies are deep.
struct ParamGroup
{
    std::string name;
    std::string alias;
    std::vector<ParamItem> items;
    std::vector<ParamGroup> groups;

    bool operator==(const ParamGroup &o) const
    {
        return name == o.name && alias == o.alias && items == o.items && groups == o.groups;
    }
    bool operator!=(const ParamGroup &o) const { return !(*this == o); }
};
