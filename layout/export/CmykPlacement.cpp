/*
 * Gives the first four source channels their own numbers and spots the next ones from 4 up, and
 * lists the rest as alpha; source must already be set.
 */
#include "CmykPlacement.h"

#include "CmykSource.h"

void CmykPlacement::mapChannels(int spots)
{
    channelMap.assign(std::size_t(source->channels), -1);
    alphaChannels.clear();
    int next = 4;
    for (int c = 0; c < source->channels; ++c) {
        if (c < 4) {
            channelMap[std::size_t(c)] = c;
        } else if (CmykSourceInfo::isSpot(*source, c - 4)) {
            // Spots beyond the page's count have no channel to go to.
            if (next < 4 + spots)
                channelMap[std::size_t(c)] = next;
            ++next;
        } else {
            alphaChannels.push_back(c);
        }
    }
}
