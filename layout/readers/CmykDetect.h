#pragma once
#include <QString>

class QIODevice;

// Whether an image file holds CMYK data, from its headers alone: a
// separated TIFF, a 4-component JPEG, or a TIFF or PNG whose embedded
// profile is a CMYK profile.
namespace CmykDetect {

bool isCmykFile(const QString &path);
bool isCmyk(QIODevice *device);

} // namespace CmykDetect
