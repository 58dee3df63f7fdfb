#pragma once
#include "AppCenterConfig.h"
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

// The main window reads the process-wide device settings store: give this
// test program one over a folder of its own too, not the folder of the test
// programs, which other test programs running at the same time change.
inline void useOwnCenterStore()
{
    static trelvo::test::TempDir dir{"centerstore"};
    static const bool done = [] {
        trelvo::test::writeFile(dir.path() + "/System/DeviceConfig.ini", "[config]\npath=trelvo_default.xml\n");
        AppCenterEnvConfig::instance()->setConfig(new AppCenterConfig(QString::fromStdString(dir.path())));
        return true;
    }();
    (void)done;
}
