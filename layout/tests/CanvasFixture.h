#pragma once
#include "BarcodeItem.h"
#include "GroupItem.h"
#include "ImageItem.h"
#include "RipCanvas.h"
#include "TextItem.h"
#include "TestSupport.h"

#include <QApplication>
#include <QGraphicsScene>
#include <QImage>
#include <QUndoStack>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

// Readable texts in the failure messages.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

// A canvas in a window of known size, with helpers that put items on the
// page the way the operator's actions do.
class CanvasFixture : public ::testing::Test
{
public:
    void SetUp() override;
    void TearDown() override;

    // A PNG of w x h pixels at dpi, one colour (transparent when alpha is 0).
    QString writeImage(const QString &name, int w, int h, double dpi, QColor color = QColor(200, 40, 40),
                       const char *format = "PNG");
    // One image item of widthMM x heightMM (at 300 dpi), added and selected.
    ImageItem *addImage(double widthMM, double heightMM);
    // Adds pictures as the Image button does, and waits until their reads
    // have put them on the page (or told why not).
    void addPictures(const QStringList &paths);
    // Waits until the pictures being read for the page are read.
    void waitForPictures();
    TextItem *addText(const QString &text = QStringLiteral("Lot 42"));
    BarcodeItem *addCode(double widthMM = 20, double heightMM = 20, BarcodeMode mode = BarcodeModeStatic,
                         int startRow = 0);
    void select(const QList<QGraphicsItem *> &items);
    // Lets queued work (the selection text, deferred fits) run.
    static void settle();

    // Every item of the page and its whole state, numbers exact: two equal
    // snapshots mean the page is the same.
    std::string snapshot() const;

    std::unique_ptr<trelvo::test::TempDir> m_dir;
    std::unique_ptr<RipCanvas> m_canvas;
};
