#pragma once
#include "LayoutDocument.h"

#include <QByteArray>

// The layout document's JSON text (".rpldoc"): written indented with every
// number rounded to the thousandth, read with a default for every member
// that is missing, of another type or out of range.
namespace LayoutDocumentJson {

// Version this program writes; newer documents are refused.
constexpr int kVersion = 1;
// Bounds on what a document may make us build. The item limit counts every
// item, groups and their members alike; a page of that many opens in a few
// seconds.
constexpr int kMaxGroupDepth = 32;
constexpr int kMaxItems = 100000;
constexpr qint64 kMaxDocumentBytes = qint64(256) << 20;
// Largest magnitude a number member may have (1000 km: anything beyond
// is damage, not a layout).
constexpr double kMaxMagnitude = 1e9;

enum class ReadResult { Ok, NotADocument, Newer, TooManyItems };

ReadResult read(const QByteArray &json, LayoutDocument *doc);
QByteArray write(const LayoutDocument &doc);
// v rounded to the nearest thousandth, halves upwards.
double rounded(double v);

} // namespace LayoutDocumentJson
