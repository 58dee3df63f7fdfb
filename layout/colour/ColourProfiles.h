#pragma once
// Library-internal: the Little CMS handles of the two process-wide profiles.
// Callers never close them.
#include <lcms2.h>

// The custom input profile when one is set, else the built-in one (opened on
// first use); null only when the built-in bytes cannot be opened.
cmsHPROFILE currentInputProfile();
cmsHPROFILE currentOutputCmykProfile();

#include <QByteArray>

// The ICC bytes of a profile; empty when it cannot be serialised.
QByteArray profileBytes(cmsHPROFILE profile);
