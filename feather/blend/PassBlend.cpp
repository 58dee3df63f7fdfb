// Exports of the feathering library.
#include "CPrintEclosion.h"
#include "EclosionImageWriter.h"

#include <new>

namespace {
CPrintEclosionVirtual *g_current = nullptr;
}

bool CreateObject_PRINTECLOSIONVIRTUAL(CPrintEclosionVirtual **object)
{
    auto *created = new (std::nothrow) CPrintEclosion();
    if (!created)
        return false;
    g_current = created;
    // The object is already current here, so DeleteObject can destroy it even when the caller
    // passed null.
    if (object)
        *object = created;
    return true;
}

bool DeleteObject_PRINTECLOSIONVIRTUAL()
{
    // Deleting null does nothing, so a repeated call also returns true.
    delete g_current;
    g_current = nullptr;
    return true;
}

void SetEclosionDiagnosticFolder(const char *folder)
{
    trelvo::feather::EclosionImageWriter::setFolder(folder ? folder : "");
}
