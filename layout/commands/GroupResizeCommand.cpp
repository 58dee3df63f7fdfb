/*
 * Both directions hand a complete snapshot to restoreFromReference, so undo and redo share one
 * path.
 */
#include "GroupResizeCommand.h"

#include "GroupItem.h"

GroupResizeCommand::GroupResizeCommand(GroupItem *group, const GroupRefState &oldRef, const GroupRefState &newRef)
    : ValueCommand(
          group, oldRef, newRef, [](GroupItem *g, const GroupRefState &r) { g->restoreFromReference(r); },
          QObject::tr("Resize Group"))
{
}
