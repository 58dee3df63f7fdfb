#pragma once
#include "AppStartup.h"
#include "AppUiConfig.h"
#include "TestSupport.h"

// Widgets of the foundation read the interface mode and font from the
// process-wide store: give this test program one over a folder of its own,
// and the built-in resources.
inline void useOwnUiStore()
{
    static trelvo::test::TempDir dir{"uistore"};
    static const bool done = [] {
        initFoundationResources();
        AppUiEnvConfig::instance()->setConfig(new AppUiConfig(QString::fromStdString(dir.path())));
        return true;
    }();
    (void)done;
}
