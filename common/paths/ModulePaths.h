#pragma once
#include <string>

// Every file a program or library opens is found from its own folder, never
// from the current directory. These give the folders as absolute paths.
namespace trelvo::paths {

// Folder of the running executable (no trailing separator).
std::string executableDir();

// Folder of the shared object (or executable) that contains the given address;
// pass the address of a function private to the calling library (a static
// one): an exported name can resolve to another module's symbol.
std::string moduleDir(const void *addressInModule);

// Joins a folder and a relative path with '/'; backslashes of Windows-style
// relative paths become '/'.
std::string join(const std::string &dir, const std::string &relative);

// True when name is a plain file name: not empty, no separator, not "." or
// "..", not absolute. Names read from files, boards or peers are checked with it.
bool isPlainFileName(const std::string &name);

// True when path, made canonical, lies inside folder (also canonical).
bool isInside(const std::string &folder, const std::string &path);

// The existing file or folder a relative Windows-style path names below base
// ("wave\xp600" finds "wave/XP600"): '\' and '/' both separate, each part is
// matched without regard to letter case. Empty when it does not exist, leaves
// base, or is absolute or names a drive.
std::string resolveCaseless(const std::string &base, const std::string &relative);

} // namespace trelvo::paths
