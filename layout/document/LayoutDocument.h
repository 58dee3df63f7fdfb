#pragma once
#include "BarcodeState.h"

#include <QColor>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

// One page of the canvas as the layout document stores it: the page size
// and every item, groups holding their members. Lengths in mm, angles in
// degrees, positions in the parent's coordinates.
struct DocImage
{
    double widthMM = 0;
    double heightMM = 0;
    QRectF crop;  // mm of the uncropped picture
    QString path; // the picture file as the item holds it
    double dpiX = 300;
    double dpiY = 300;
};

struct DocText
{
    QString content;
    QString font;
    double fontSizePt = 12;
    QColor color = Qt::black;
    bool bold = false;
    bool italic = false;
};

struct DocItem
{
    QString type; // "image", "text", "barcode" or "group"
    QPointF pos;
    double z = 0;
    double rotation = 0;
    bool mirrorH = false;
    bool mirrorV = false;
    DocImage image;
    DocText text;
    BarcodeState barcode; // as the document reads it: 20 x 20 mm without a size
    double groupWidthMM = 0;
    double groupHeightMM = 0;
    QVector<DocItem> children;
};

struct LayoutDocument
{
    int version = 0;
    double widthMM = 210;
    double heightMM = 297;
    QVector<DocItem> items;
};
