#include "PreviewTransform.h"

#include "ColourProfiles.h"
#include "RgbProfile.h"

namespace PreviewTransform {

namespace {

struct Holder
{
    cmsHTRANSFORM transform = nullptr;
    bool made = false;
    quint64 madeFor = 0; // input profile change count it was made for

    ~Holder()
    {
        if (transform)
            cmsDeleteTransform(transform);
    }

    cmsHTRANSFORM get()
    {
        const quint64 changes = RgbProfile::inputChangeCount();
        if (made && madeFor == changes)
            return transform;
        if (transform)
            cmsDeleteTransform(transform);
        transform = nullptr;
        made = true;
        madeFor = changes;
        cmsHPROFILE input = currentInputProfile();
        if (!input)
            return nullptr;
        cmsHPROFILE srgb = cmsCreate_sRGBProfile();
        if (srgb) {
            transform = cmsCreateTransform(input, TYPE_RGBA_8, srgb, TYPE_RGBA_8, INTENT_PERCEPTUAL, 0);
            cmsCloseProfile(srgb);
        }
        return transform;
    }
};

Holder &holder()
{
    static Holder h;
    return h;
}

} // namespace

QImage simulate(const QImage &image)
{
    cmsHTRANSFORM transform = holder().get();
    if (!transform || image.isNull())
        return QImage();
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    // Rows may be padded; convert row by row in place.
    for (int y = 0; y < rgba.height(); ++y) {
        uchar *row = rgba.scanLine(y);
        cmsDoTransform(transform, row, row, cmsUInt32Number(rgba.width()));
    }
    return rgba;
}

} // namespace PreviewTransform
