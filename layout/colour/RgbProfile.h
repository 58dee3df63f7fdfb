#pragma once
#include <QString>
#include <QtGlobal>

// The process-wide input RGB profile: how the RGB pixels of the images on
// every canvas are to be understood. Built in until a profile file is set.
class RgbProfile
{
public:
    // A non-empty path loads that profile file (false, and nothing changes,
    // when it cannot be read or is no ICC profile); an empty path goes back
    // to the built-in profile.
    static bool setInputProfile(const QString &iccPath);
    static void resetInputProfile();
    // Counts every change of the input profile, so that what was made from
    // it (the preview transform, the image previews) knows to be redone.
    static quint64 inputChangeCount();
};

// The process-wide output CMYK profile of the CMYK export, likewise.
bool setOutputCmykProfile(const QString &iccPath);
void resetOutputCmykProfile();
