/*
 * Reads a group's rotation, transform, scale and reference snapshot, and applies such a state on
 * undo and redo.
 */
#include "GroupTransformCommand.h"

#include "GroupItem.h"

GroupTransformCommand::State GroupTransformCommand::stateOf(const GroupItem *group)
{
    if (!group)
        return State();
    return {group->rotation(), group->transform(), group->scaleFactor(), group->referenceState(),
            group->hasReference()};
}

GroupTransformCommand::GroupTransformCommand(GroupItem *group, const State &newState)
    : ValueCommand(
          group, stateOf(group), newState,
          [](GroupItem *g, const State &s) {
              // Qt turns an item about this point, so it is set to the centre before the rotation.
              g->setTransformOriginPoint(g->boundingRect().center());
              g->setTransform(s.transform);
              g->setRotation(s.rotation);
              g->setScaleFactor(s.scaleFactor);
              // A state taken without a snapshot leaves the group's current one alone.
              if (s.hasReference)
                  g->setReferenceState(s.reference);
          },
          QObject::tr("Transform Group"))
{
}
