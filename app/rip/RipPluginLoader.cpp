/*
 * Loads RIP engine libraries and tracks the object made from each in one table, which the later
 * calls search by the object's pointer. A load adds an entry and freePluginHandle removes it, so
 * exports looked up in between are good only until then. The error text is shared too, and each
 * load starts by clearing it.
 */
#include "RipPluginLoader.h"

#include <dlfcn.h>

#include <vector>

namespace {

struct PluginHandleEntry
{
    void *library;
    IImageRipApi *object;
    RipFreeHandleFn freeHandle;
};

std::vector<PluginHandleEntry> &table()
{
    // Released with the program, without calling any FreeHandle.
    static auto *entries = new std::vector<PluginHandleEntry>;
    return *entries;
}

QString &lastError()
{
    static QString text;
    return text;
}

} // namespace

IImageRipApi *loadPluginHandle(const char *path)
{
    lastError().clear();
    // RTLD_NOW makes an unresolved symbol fail here instead of at a later call; RTLD_LOCAL keeps
    // engines that export the same names apart.
    void *library = path ? dlopen(path, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!library) {
        const char *why = dlerror();
        // With a null path nothing was opened, so dlerror may have no text to give.
        lastError() = QString::fromLocal8Bit(why ? why : "no library path");
        return nullptr;
    }
    auto create = reinterpret_cast<RipCreateHandleFn>(dlsym(library, "CreateHandle"));
    auto free = reinterpret_cast<RipFreeHandleFn>(dlsym(library, "FreeHandle"));
    if (!create || !free) {
        lastError() = QStringLiteral("%1: %2").arg(QString::fromLocal8Bit(path),
                                                   create ? QStringLiteral("no FreeHandle") : QStringLiteral("no CreateHandle"));
        dlclose(library);
        return nullptr;
    }
    IImageRipApi *object = create();
    table().push_back({library, object, free});
    if (!object)
        lastError() = QStringLiteral("%1: CreateHandle gave no object").arg(QString::fromLocal8Bit(path));
    return object;
}

void freePluginHandle(IImageRipApi *object)
{
    auto &entries = table();
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->object != object)
            continue;
        // Copied first, since erase invalidates the iterator and the entry is still needed.
        const PluginHandleEntry entry = *it;
        entries.erase(it);
        entry.freeHandle(entry.object);
        // FreeHandle is code of this library, so the library is closed only after it has run.
        dlclose(entry.library);
        return;
    }
}

namespace {

// An export of the object's library, or null.
void *pluginExport(IImageRipApi *object, const char *name)
{
    // Entries may hold a null object, so a null argument is kept from matching one.
    for (const PluginHandleEntry &entry : table())
        if (entry.object == object && object)
            return dlsym(entry.library, name);
    return nullptr;
}

} // namespace

RipLastErrorFn pluginLastErrorFunction(IImageRipApi *object)
{
    return reinterpret_cast<RipLastErrorFn>(pluginExport(object, "GetRipLastError"));
}

RipCancelFn pluginCancelFunction(IImageRipApi *object)
{
    return reinterpret_cast<RipCancelFn>(pluginExport(object, "CancelRip"));
}

QString pluginLoadError()
{
    return lastError();
}

// Counts entries whose CreateHandle gave no object too.
int pluginHandleCount()
{
    return int(table().size());
}
