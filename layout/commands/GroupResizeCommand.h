#pragma once
#include "GroupRefState.h"
#include "ValueCommand.h"

class GroupItem;

// A group and its children between two scaling snapshots.
class GroupResizeCommand : public ValueCommand<GroupItem, GroupRefState>
{
public:
    GroupResizeCommand(GroupItem *group, const GroupRefState &oldRef, const GroupRefState &newRef);
};
