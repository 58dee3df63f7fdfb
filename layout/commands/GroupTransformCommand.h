#pragma once
#include "GroupRefState.h"
#include "ValueCommand.h"

#include <QTransform>

class GroupItem;

struct GroupTransformState
{
    double rotation = 0;
    QTransform transform;
    double scaleFactor = 1;
    GroupRefState reference;
    bool hasReference = false;
};

// Rotation, transform and scale of a group as one step; the old state is
// the group's when the command is made.
class GroupTransformCommand : public ValueCommand<GroupItem, GroupTransformState>
{
public:
    using State = GroupTransformState;
    GroupTransformCommand(GroupItem *group, const State &newState);
    static State stateOf(const GroupItem *group);
};
