#pragma once
#include "RipEngineApi.h"

#include <QString>

// The process-wide table of loaded RIP engine objects: each load opens the
// library (by absolute path), makes one object through its CreateHandle and
// keeps the library, the object and its FreeHandle together until
// freePluginHandle. GUI thread only.

// The object, or null when the library does not load, lacks CreateHandle or
// FreeHandle, or CreateHandle gives none (that entry is still kept).
IImageRipApi *loadPluginHandle(const char *path);
// Frees the object and its library; an object of no entry is ignored.
void freePluginHandle(IImageRipApi *object);
// The object's library's GetRipLastError, or null when it has none or the
// object is of no entry.
RipLastErrorFn pluginLastErrorFunction(IImageRipApi *object);
// The same for its CancelRip.
RipCancelFn pluginCancelFunction(IImageRipApi *object);
// Why the last loadPluginHandle gave null: the loader's own error text.
QString pluginLoadError();
// Entries in the table (tests).
int pluginHandleCount();
