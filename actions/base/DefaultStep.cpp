/*
 * Rebuilds a step in place with the default values while its remarks survive, and hands out one
 * shared step that is reset on every call, so a pointer from an earlier call sees the reset too.
 */
#include "ActionBlocksBase.h"

namespace actionblocks {

void ResetToDefaultStep(tagTL_ACTIONBLOCKS_NODE &step)
{
    // Moved out first, because the assignment below wipes the whole step.
    std::string remarks = std::move(step.remarks);
    step = tagTL_ACTIONBLOCKS_NODE();
    for (tagTL_ACTIONBLOCKS_MOTOR *m : {&step.xmotor, &step.ymotor, &step.zmotor}) {
        m->DistanceMode = 1;
        m->nSpeedMode = 1;
    }
    for (tagTL_ACTIONBLOCKS_AUXMOTOR *m : {&step.icmotor, &step.simotor}) {
        m->DistanceMode = 1;
        m->nSpeedMode = 1;
    }
    step.flash.time_mode = 1;
    step.flash.hz_mode = 1;
    step.remarks = std::move(remarks);
}

} // namespace actionblocks

const tagTL_ACTIONBLOCKS_NODE *ActionBlocks_GetInitParam()
{
    static tagTL_ACTIONBLOCKS_NODE initStep;
    actionblocks::ResetToDefaultStep(initStep);
    return &initStep;
}
