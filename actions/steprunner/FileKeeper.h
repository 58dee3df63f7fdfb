#pragma once
#include <string>

// Small file-system steps of the action storage.
namespace steprunner {

bool pathExists(const std::string &path);
// Creates the folder when it does not exist, one level only.
bool ensureFolder(const std::string &folder);
// Renames an unusable file to "<path>.bad-YYYYMMDD-hhmmss" (a number is
// added when that name is taken) so nothing the user had is lost, and
// returns the line of notice for the host.
std::string setAsideBadFile(const std::string &path);

} // namespace steprunner
