#pragma once
#include "TlPrintTask.h"

#include <QString>

#include <map>
#include <string>

// The print parameters other programs set for the files they hand over (the
// remote commands fill the map, a raster received over TCP asks for them).
// Each key is read as the senders' conversions read it (a whole number from
// its leading digits, "2.5" is 2); a value that does not convert, or lies
// outside what a print can take, refuses the whole set, so that a task never
// prints with half of what the sender asked for. Keys whose value is empty
// count as absent.
class RemotePrintParams
{
public:
    using Map = std::map<std::string, std::string>;

    // Applies the keys of map to task in their fixed order. False (task
    // untouched) otherwise, with the error as the conversion names it
    // ("invalid stoi argument", "stod argument out of range", ...) or, for a
    // value out of range, naming the key; the refused key is logged.
    static bool apply(const Map &map, TL_PRINT_TASK &task, QString *error);

    // The keys known, in the order they are applied.
    static int keyCount();
    static const char *keyAt(int index);
};
