/*
 * Converts preview images from the current input profile to sRGB. One path keeps a single cached
 * transform and rebuilds it when the input profile's change count moves. The other opens its own
 * profile from bytes that source() captured earlier, and drops its transform after one image. Both
 * go through makeTransform and run, so equal profiles give equal pixels.
 */
#include "PreviewTransform.h"

#include "ColourProfiles.h"
#include "RgbProfile.h"

namespace PreviewTransform {

namespace {

// A transform from the input profile to sRGB, 8-bit RGBA in and out,
// perceptual; null when one cannot be made.
cmsHTRANSFORM makeTransform(cmsHPROFILE input)
{
    if (!input)
        return nullptr;
    cmsHTRANSFORM transform = nullptr;
    cmsHPROFILE srgb = cmsCreate_sRGBProfile();
    if (srgb) {
        transform = cmsCreateTransform(input, TYPE_RGBA_8, srgb, TYPE_RGBA_8, INTENT_PERCEPTUAL, 0);
        // A Little CMS transform does not need its profiles once it exists, so both this one and
        // the caller's input may be closed.
        cmsCloseProfile(srgb);
    }
    return transform;
}

QImage run(cmsHTRANSFORM transform, const QImage &image)
{
    if (!transform || image.isNull())
        return QImage();
    QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    // Rows may be padded; convert row by row in place.
    for (int y = 0; y < rgba.height(); ++y) {
        uchar *row = rgba.scanLine(y);
        // With flags 0 Little CMS leaves the extra channel alone, so converting in place keeps
        // each pixel's alpha.
        cmsDoTransform(transform, row, row, cmsUInt32Number(rgba.width()));
    }
    return rgba;
}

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
        // A failed attempt counts as made too: the null is returned again, without a retry, until
        // the change count moves.
        if (made && madeFor == changes)
            return transform;
        if (transform)
            cmsDeleteTransform(transform);
        made = true;
        madeFor = changes;
        transform = makeTransform(currentInputProfile());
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
    return run(holder().get(), image);
}

Source source()
{
    Source out;
    out.changeCount = RgbProfile::inputChangeCount();
    out.inputProfile = profileBytes(currentInputProfile());
    return out;
}

QImage simulate(const QImage &image, const Source &source)
{
    if (source.inputProfile.isEmpty() || image.isNull())
        return QImage();
    cmsHPROFILE input =
        cmsOpenProfileFromMem(source.inputProfile.constData(), cmsUInt32Number(source.inputProfile.size()));
    cmsHTRANSFORM transform = makeTransform(input);
    if (input)
        cmsCloseProfile(input);
    QImage out = run(transform, image);
    if (transform)
        cmsDeleteTransform(transform);
    return out;
}

} // namespace PreviewTransform
