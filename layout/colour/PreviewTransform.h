#pragma once
// Library-internal: the one colour transform of the image previews, from the
// current input profile to sRGB.
#include <QByteArray>
#include <QImage>

namespace PreviewTransform {

// Passes an image through the transform; a null image when there is no
// transform (the caller then shows the pixels unsimulated). The transform is
// made on first use and made again after the input profile changed. The
// window's thread only.
QImage simulate(const QImage &image);

// What the transform is made of now, for previews made on another thread:
// the input profile's bytes and its change count (RgbProfile). Asked on the
// window's thread.
struct Source
{
    QByteArray inputProfile; // empty: no transform
    quint64 changeCount = 0;
};
Source source();
// As simulate, on any thread, through a transform of its own made of
// source: the same pixels as simulate while the input profile is the one
// source was taken of.
QImage simulate(const QImage &image, const Source &source);

} // namespace PreviewTransform
