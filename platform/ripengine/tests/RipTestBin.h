#pragma once
#include "ModulePaths.h"
#include "TestSupport.h"

#include <string>

namespace riptest {

// The staged program folder: TRELVO_BIN_DIR when the test runner passes it,
// else bin/ beside the tests' own folder.
inline std::string binDir()
{
    std::string dir = trelvo::test::binDir();
    return dir.empty() ? trelvo::paths::join(trelvo::paths::executableDir(), "../bin") : dir;
}

} // namespace riptest
