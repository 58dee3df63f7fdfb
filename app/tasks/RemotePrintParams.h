#pragma once
#include "TlPrintTask.h"

#include <QString>

#include <map>
#include <string>

// The print parameters other programs set for the files they hand over (the
// remote commands fill the map, a raster received over TCP asks for them).
// Each key has its type and range; a value that is not a number of that type
// in that range refuses the whole set, so that a task never prints with half
// of what the sender asked for. Keys whose value is empty count as absent.
class RemotePrintParams
{
public:
    using Map = std::map<std::string, std::string>;

    // Applies the keys of map to task in their fixed order. False (task
    // untouched) with a message naming the key and the value otherwise.
    static bool apply(const Map &map, TL_PRINT_TASK &task, QString *error);

    // The keys known, in the order they are applied.
    static int keyCount();
    static const char *keyAt(int index);
};
