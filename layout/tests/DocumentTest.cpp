// The layout document: a page saved and opened again, the reading rules,
// refused documents, missing pictures and how the file is written.
#include "CanvasFixture.h"

#include "CanvasDoc.h"
#include "CmykSource.h"
#include "EveryKindDocument.h"
#include "LayoutDocumentJson.h"
#include "MemoryRoom.h"
#include "TiffFixtures.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QUndoStack>

#include <cmath>
#include <functional>

namespace {

// Runs the canvas's save and load against real files in the fixture's folder and the JSON reader
// and writer on their own. Pages are built on the canvas or written by hand as JSON, loaded, and
// then compared through the fixture's text snapshot, the item list, the undo stack and the error
// text. Pictures arrive after a load has returned, so tests that look at them call
// waitForPictures() first. A refused load is checked twice over: for its message and for a page
// left untouched.
class Document : public CanvasFixture
{
protected:
    QString path(const char *name = "page.rpldoc") const { return QString::fromStdString(m_dir->file(name)); }
    // Hands back the full path, so a call can stand directly as the argument of a load. A second
    // call with the same name overwrites the first file, so documents that must exist side by side
    // need names of their own.
    QString writeDoc(const QByteArray &json, const char *name = "in.rpldoc") const
    {
        trelvo::test::writeFile(path(name).toStdString(), json.toStdString());
        return path(name);
    }
    // The page with every number rounded to the thousandth the file keeps.
    std::string rounded() const
    {
        QString s = QString::fromStdString(snapshot());
        // Takes in every run of digits, also those inside colours, file names and texts. That does
        // no harm, as both pages of a comparison go through the same change.
        const QRegularExpression number(QStringLiteral("-?\\d+(\\.\\d+)?(e-?\\d+)?"));
        QString out;
        // The end of the last number copied; the text between it and the next match is passed on
        // unchanged.
        int at = 0;
        for (auto it = number.globalMatch(s); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += s.mid(at, m.capturedStart() - at);
            // Halves go up, towards the larger value: 12.3456 becomes floor(12345.6 + 0.5) / 1000
            // = 12.346, and -0.0005 becomes 0, not -0.001.
            const double v = std::floor(m.captured().toDouble() * 1000 + 0.5) / 1000;
            // A zero is printed without a sign and each number with three decimals, so equal
            // values give equal text.
            out += QString::number(v == 0 ? 0.0 : v, 'f', 3);
            at = m.capturedEnd();
        }
        // The text after the last number still has to be added; with no number at all this is the
        // whole snapshot.
        return (out + s.mid(at)).toStdString();
    }
    // Parses a document; fails the test unless it is accepted.
    static LayoutDocument parsed(const QByteArray &json)
    {
        LayoutDocument doc;
        // EXPECT rather than ASSERT, since gtest's ASSERT macros need a function that returns
        // void. After a refusal the caller goes on with whatever doc then holds.
        EXPECT_EQ(LayoutDocumentJson::read(json, &doc), LayoutDocumentJson::ReadResult::Ok) << json.toStdString();
        return doc;
    }
};

// Tells the kinds apart by the real class, as a dynamic_cast to another class gives null. The
// names appear in the expected stacking order and in failure messages.
QString kindOf(const QGraphicsItem *item)
{
    if (dynamic_cast<const ImageItem *>(item))
        return QStringLiteral("image");
    if (dynamic_cast<const TextItem *>(item))
        return QStringLiteral("text");
    if (dynamic_cast<const BarcodeItem *>(item))
        return QStringLiteral("code");
    return dynamic_cast<const GroupItem *>(item) ? QStringLiteral("group") : QStringLiteral("other");
}

// The elements go in as they are, separated by the caller's own commas, so a test can also pass
// elements that are no items at all, such as 5 or {}.
QByteArray itemsDoc(const QByteArray &items)
{
    return "{\"version\":1,\"canvas\":{\"widthMM\":100,\"heightMM\":80},\"items\":[" + items + "]}";
}

} // namespace

TEST_F(Document, APageComesBackWithEveryItem)
{
    m_canvas->setCanvasSize(300, 200);
    ImageItem *image = addImage(40, 30);
    // Has more decimals than the file keeps: 12.3456 is saved as 12.346. This is why the pages are
    // compared through rounded() and not through the plain snapshot.
    image->setPos(12.3456, 7.25);
    image->setCropResult(QRectF(5, 2.5, 20, 15), 30, 22.5);
    image->setRotationAngle(30);
    image->setMirrorHorizontal(true);
    // The stacking values 2, -1, 0 and, for the group below, 3 differ from the order of creation,
    // so a load that only kept the order of adding would not pass.
    image->setZValue(2);

    TextItem *text = addText(QStringLiteral("Lot 42"));
    text->setPos(100, 20);
    // The alpha of 128 checks that a colour's transparency is saved along with its red, green and
    // blue.
    text->setColor(QColor(10, 20, 30, 128));
    text->setBold(true);
    text->setItalic(true);
    text->setRotationAngle(-15);
    text->setMirrorVertical(true);
    text->setZValue(-1);

    BarcodeItem *code = addCode(25, 15, BarcodeModeDynamic, 4);
    code->setCurrentRow(2);
    code->setPos(150, 40);
    code->setRotationAngle(90);
    code->setMirrorHorizontal(true);
    code->setForegroundColor(QColor(0, 0, 200));
    code->setFontFamily(QStringLiteral("DejaVu Serif"));
    code->setFontSizePt(9.5);
    code->setBold(true);
    code->setShowHumanReadable(true);

    // A group holding an image and a group of a text and a code.
    ImageItem *inner = addImage(10, 10);
    inner->setPos(200, 100);
    TextItem *innerText = addText(QStringLiteral("inside"));
    innerText->setPos(220, 100);
    BarcodeItem *innerCode = addCode(20, 20, BarcodeModeDynamic);
    innerCode->setCurrentRow(0); // its data follows its row, as after an edit
    innerCode->setPos(220, 120);
    select({innerText, innerCode});
    m_canvas->groupSelected();
    // Relies on groupSelected() leaving the new group selected; that is the only handle on it
    // here, and the outer group is reached the same way.
    QGraphicsItem *innerGroup = m_canvas->scene()->selectedItems().first();
    select({inner, innerGroup});
    m_canvas->groupSelected();
    m_canvas->scene()->selectedItems().first()->setZValue(3);
    m_canvas->scene()->clearSelection();

    // Taken before the save, so a save that changed the page itself would show up in the
    // comparison too.
    const std::string before = rounded();
    QString error;
    ASSERT_TRUE(m_canvas->saveDocument(path(), &error)) << error.toStdString();
    EXPECT_TRUE(error.isEmpty());

    m_canvas->clearScene();
    // A size other than the saved one, so the load has something to change. The spy is made only
    // after this call and therefore counts the load's signal alone.
    m_canvas->setCanvasSize(50, 50);
    QSignalSpy size(m_canvas.get(), &RipCanvas::canvasSizeChanged);
    ASSERT_TRUE(m_canvas->loadDocument(path(), &error)) << error.toStdString();
    // The snapshot tells whether a picture is shown, so it may only be taken once the pictures
    // have been read.
    waitForPictures();
    EXPECT_EQ(m_canvas->canvasSizeMM(), QSizeF(300, 200));
    EXPECT_EQ(size.size(), 1);
    EXPECT_EQ(rounded(), before);
    EXPECT_EQ(m_canvas->undoStack()->count(), 0);
    EXPECT_TRUE(m_canvas->missingImagePaths().isEmpty());
}

TEST_F(Document, ADocumentWrittenBeforeOpensAsItDidThen)
{
    // Only pic.png is written. The document also names gone.png, which is left out on purpose and
    // must come back as an image with shown=0.
    writeImage("pic.png", 472, 354, 300);
    const QString doc = writeDoc(kEveryKindDocument, "page.rpldoc");
    // On the page before the load, this text must not be in the snapshot below: a load replaces
    // the page and does not add to it.
    addText(QStringLiteral("goes with the load"));
    QString error;
    ASSERT_TRUE(m_canvas->loadDocument(doc, &error)) << error.toStdString();
    waitForPictures();
    settle();

    // What opening it gave before its loading was rebuilt, item by item.
    const std::string page =
        QString::fromStdString(snapshot()).replace(QString::fromStdString(m_dir->path()), "<dir>").toStdString();
    // Compared to the last digit, without rounding. The lines stand in text order, not stacking
    // order, so stacking is checked separately below. Angles and mirrors are in t, with rot
    // staying 0, and keep the item's centre in place: for the 25x15 code at 90 degrees, t=0 1 1 0
    // 5 -5 takes (12.5, 7.5) to (7.5 + 5, 12.5 - 5), which is the same point.
    EXPECT_EQ(page,
              "pos=0,0 z=3 selectable=1 buttons=31 t=1 0 0 1 0 0 rot=0 group size=67.313000000000002x40 offset=200,100 scale=1.0000000000000002\n"
              "  pos=0,0 z=0 selectable=0 buttons=0 t=1 0 0 1 0 0 rot=0 group size=47.313000000000002x40 offset=220,100 scale=1.0000105680317042\n"
              "    pos=220,100 z=0 selectable=0 buttons=0 t=1 0 0 1 0 0 rot=0 text=inside font=DejaVu Sans/12/#ff000000/00 angle=0 scale=1 mirror=00\n"
              "    pos=220,120 z=0 selectable=0 buttons=0 t=1 0 0 1 0 0 rot=0 code type=0 sym=58 mode=1 data=SN1000 file= rows=10 offset=0 row=0 size=20x20 angle=0 mirror=00 fg=#000000 font=/12000\n"
              "  pos=200,100 z=0 selectable=0 buttons=0 t=1 0 0 1 0 0 rot=0 image size=9.9909999999999997x9.9909999999999997 angle=0 mirror=00 crop=0,0,9.9909999999999997,9.9909999999999997 shown=1 path=<dir>/pic.png\n"
              "pos=10,150 z=0 selectable=1 buttons=31 t=1 0 0 1 0 0 rot=0 text=same z font=DejaVu Sans/12/#ff000000/00 angle=0 scale=1 mirror=00\n"
              "pos=100,20 z=-1 selectable=1 buttons=31 t=0.96592582628906831 0.25881904510252074 0.25881904510252074 -0.96592582628906831 -1.6234654078344519 12.331444048425563 rot=0 text=Lot 42 font=DejaVu Sans/12/#800a141e/11 angle=-15 scale=1 mirror=01\n"
              "pos=12.346,7.25 z=2 selectable=1 buttons=31 t=-0.86602540378443871 0.49999999999999994 0.49999999999999994 0.86602540378443871 22.36538105676658 -5.992785792574935 rot=0 image size=30x22.5 angle=30 mirror=10 crop=5,2.5,20,15 shown=1 path=<dir>/pic.png\n"
              "pos=150,40 z=0 selectable=1 buttons=31 t=0 1 1 0 5 -5 rot=0 code type=0 sym=58 mode=1 data=SN1002 file= rows=10 offset=3 row=2 size=25x15 angle=90 mirror=10 fg=#0000c8 font=/9.5101\n"
              "pos=250,180 z=5 selectable=1 buttons=31 t=1 0 0 1 0 0 rot=0 text=last font=DejaVu Sans/12/#ff000000/00 angle=0 scale=1 mirror=00\n"
              "pos=60,120 z=0 selectable=1 buttons=31 t=1 0 0 1 0 0 rot=0 image size=30x22.5 angle=0 mirror=00 crop=5,2.5,20,15 shown=0 path=<dir>/gone.png\n");
    QStringList order;
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        order << QStringLiteral("%1@%2").arg(kindOf(item)).arg(item->zValue());
    // From the back to the front. The three items at 0 are of different kinds, so a swap among
    // them would be seen here.
    EXPECT_EQ(order.join(' '), "text@-1 code@0 text@0 image@0 image@2 group@3 text@5");

    // The last text is on top and the one selected, as its add left it.
    const QList<QGraphicsItem *> selected = m_canvas->scene()->selectedItems();
    ASSERT_EQ(selected.size(), 1);
    auto *last = dynamic_cast<TextItem *>(selected.first());
    ASSERT_TRUE(last);
    EXPECT_EQ(last->text(), "last");
    EXPECT_EQ(m_canvas->undoStack()->count(), 0) << "opening cannot be undone";
    EXPECT_EQ(m_canvas->missingImagePaths(), QStringList{path("gone.png")});

    // Items on the page record their moves, and so do groups in a group;
    // the other members do not.
    for (QGraphicsItem *item : m_canvas->canvasChildItems()) {
        QList<QGraphicsItem *> tree{item};
        // Walks the whole tree in one list that grows while it is read. The loop goes by index
        // because appending may move the list's storage, which would break iterators.
        for (int i = 0; i < tree.size(); ++i)
            tree << tree.at(i)->childItems();
        for (QGraphicsItem *each : tree) {
            auto *c = dynamic_cast<CanvasItem *>(each);
            // Child items that are not canvas items have no commitMove() and are passed over.
            if (!c)
                continue;
            // Read afresh for each item, as the moves recorded before it stay on the stack.
            const int before = m_canvas->undoStack()->count();
            c->commitMove(each->pos(), each->pos() + QPointF(1, 0));
            const bool records = each == item || dynamic_cast<GroupItem *>(each);
            EXPECT_EQ(m_canvas->undoStack()->count(), before + (records ? 1 : 0)) << kindOf(each).toStdString();
        }
    }
}

TEST_F(Document, TheFrameOfAnEmptyPage)
{
    // Saved without a place for the error text, which callers may leave out.
    ASSERT_TRUE(m_canvas->saveDocument(path(), nullptr));
    // As Qt's indented writer lays it out, keys in order.
    EXPECT_EQ(trelvo::test::readFile(path().toStdString()), "{\n"
                                                            "    \"canvas\": {\n"
                                                            "        \"heightMM\": 297,\n"
                                                            "        \"widthMM\": 210\n"
                                                            "    },\n"
                                                            "    \"items\": [\n"
                                                            "    ],\n"
                                                            "    \"version\": 1\n"
                                                            "}\n");
}

TEST_F(Document, NumbersAreRoundedToTheThousandthInDouble)
{
    LayoutDocument doc;
    DocItem item;
    item.type = QStringLiteral("text");
    // In thousandths x is 3000000123, above the 2147483647 a signed 32-bit integer can hold. y is
    // a negative half: -0.5 + 0.5 gives 0, so it must not be written as -0.001.
    item.pos = QPointF(3000000.1234, -0.0005);
    // A positive half: 2000.5 thousandths go up to 2001, which is 2.001.
    item.z = 2.0005;
    doc.items.append(item);
    const QByteArray json = LayoutDocumentJson::write(doc);
    // Beyond what 32-bit thousandths hold, and halves upwards.
    EXPECT_TRUE(json.contains("3000000.123")) << json.toStdString();
    EXPECT_TRUE(json.contains("\"z\": 2.001")) << json.toStdString();
    EXPECT_FALSE(json.contains("-0.001")) << json.toStdString();
    const LayoutDocument back = parsed(json);
    ASSERT_EQ(back.items.size(), 1);
    // The search in the text above would also accept 3000000.1234; only the value read back shows
    // that the fourth decimal is gone.
    EXPECT_DOUBLE_EQ(back.items.at(0).pos.x(), 3000000.123);
}

TEST_F(Document, ItemsOfEqualStackingKeepTheirOrder)
{
    // A sort that does not keep ties in order can still get a short list right by chance; with
    // forty items a mix-up is far more likely to show.
    for (int i = 0; i < 40; ++i)
        addText(QStringLiteral("t%1").arg(i));
    ASSERT_TRUE(m_canvas->saveDocument(path(), nullptr));
    const QByteArray json = QByteArray::fromStdString(trelvo::test::readFile(path().toStdString()));
    const LayoutDocument doc = parsed(json);
    ASSERT_EQ(doc.items.size(), 40);
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(doc.items.at(i).text.content, QStringLiteral("t%1").arg(i));
}

// Each row is a document that must be accepted, with a check of what was read from it. The common
// rule is that a value of the wrong type or out of range does not refuse the document: the member
// takes its default, and an element that cannot become an item is dropped.
TEST_F(Document, ReadingRules)
{
    struct Row
    {
        const char *what;
        QByteArray json;
        std::function<void(const LayoutDocument &)> check;
    };
    // value(0) gives an empty item when the list is empty, so a check then fails with a message
    // where at(0) would end the run.
    auto first = [](const LayoutDocument &d) { return d.items.value(0); };
    const Row rows[] = {
        {"an array at the top", "[1, 2]",
         [](const LayoutDocument &d) {
             EXPECT_EQ(d.widthMM, 210);
             EXPECT_EQ(d.heightMM, 297);
             EXPECT_TRUE(d.items.isEmpty());
         }},
        {"an object without members", "{}", [](const LayoutDocument &d) { EXPECT_EQ(d.version, 0); }},
        {"version as text", "{\"version\":\"7\"}", [](const LayoutDocument &d) { EXPECT_EQ(d.version, 0); }},
        {"version with a fraction", "{\"version\":1.5}", [](const LayoutDocument &d) { EXPECT_EQ(d.version, 0); }},
        {"canvas of another type", "{\"canvas\":{\"widthMM\":\"300\",\"heightMM\":null}}",
         [](const LayoutDocument &d) {
             // Neither a number written as text nor null counts as a number, so both sides fall
             // back.
             EXPECT_EQ(d.widthMM, 210);
             EXPECT_EQ(d.heightMM, 297);
         }},
        {"a huge width", "{\"canvas\":{\"widthMM\":1e300}}", [](const LayoutDocument &d) { EXPECT_EQ(d.widthMM, 210); }},
        {"elements that create nothing",
         itemsDoc("5, \"text\", {}, {\"type\":\"circle\"}, {\"type\":\"image\",\"image\":{\"source\":{}}},"
                  "{\"type\":\"image\",\"image\":{\"source\":{\"path\":\"\"}}}"),
         [](const LayoutDocument &d) { EXPECT_TRUE(d.items.isEmpty()); }},
        {"positions", itemsDoc("{\"type\":\"text\",\"pos\":[\"a\",5]},{\"type\":\"text\",\"pos\":[9]}"),
         [](const LayoutDocument &d) {
             ASSERT_EQ(d.items.size(), 2);
             // Each coordinate is read by itself: "a" gives 0 while the 5 beside it is kept. An
             // array with one element is not taken as a position at all, so its 9 is lost too.
             EXPECT_EQ(d.items.at(0).pos, QPointF(0, 5));
             EXPECT_EQ(d.items.at(1).pos, QPointF(0, 0));
         }},
        {"image defaults", itemsDoc("{\"type\":\"image\",\"image\":{\"source\":{\"path\":\"a.png\"}}}"),
         [&](const LayoutDocument &d) {
             // The file a.png need not exist, as the reader only parses and opens no picture. A
             // width of 0 and a null crop mean that the document gave none.
             const DocImage i = first(d).image;
             EXPECT_EQ(i.dpiX, 300);
             EXPECT_EQ(i.dpiY, 300);
             EXPECT_EQ(i.widthMM, 0);
             EXPECT_EQ(i.crop, QRectF());
         }},
        {"text colours",
         itemsDoc("{\"type\":\"text\",\"text\":{\"color\":\"#00ff00\"}},{\"type\":\"text\",\"text\":{\"color\":\"no\"}},"
                  "{\"type\":\"text\",\"text\":{\"color\":\"#80ff0000\",\"fontSizePt\":\"9\"}}"),
         [](const LayoutDocument &d) {
             ASSERT_EQ(d.items.size(), 3);
             EXPECT_EQ(d.items.at(0).text.color, QColor(0, 255, 0, 255));
             EXPECT_EQ(d.items.at(1).text.color, QColor(Qt::black));
             // With eight digits Qt reads the alpha first: 80 is 128, followed by ff0000 for red.
             EXPECT_EQ(d.items.at(2).text.color, QColor(255, 0, 0, 128));
             EXPECT_EQ(d.items.at(2).text.fontSizePt, 12);
         }},
        {"code defaults", itemsDoc("{\"type\":\"barcode\",\"barcode\":{\"currentRow\":2.5,\"bgColor\":\"red\"}}"),
         [&](const LayoutDocument &d) {
             const BarcodeState b = first(d).barcode;
             EXPECT_EQ(b.widthMM, 20);
             EXPECT_EQ(b.heightMM, 20);
             // A row of 2.5 is not cut down to 2 but counts as no whole number and gives the
             // default 0. Colour names such as "red" are accepted besides the # form.
             EXPECT_EQ(b.currentRow, 0);
             EXPECT_EQ(b.fgColor, QColor(Qt::black));
             EXPECT_EQ(b.bgColor, QColor(Qt::red));
             EXPECT_EQ(b.fontSizePt, 12);
         }},
        {"row keys", itemsDoc("{\"type\":\"barcode\",\"barcode\":{\"rowData\":{\"3\":\"c\",\"x\":\"zero\",\"01\":\"old\","
                              "\"1\":\"one\",\"2\":5}}}"),
         [&](const LayoutDocument &d) {
             // A key that is no number goes to row 0, and a value that is no text becomes an empty
             // one. "01" and "1" both mean row 1; a QJsonObject holds its keys sorted, "01" before
             // "1", so "one" is the text that stays.
             const QMap<int, QString> expected{{0, "zero"}, {1, "one"}, {2, ""}, {3, "c"}};
             EXPECT_EQ(first(d).barcode.rowData, expected);
         }},
        {"a group's members", itemsDoc("{\"type\":\"group\",\"rotation\":45,\"group\":{\"children\":[{\"type\":\"text\"},"
                                       "{\"type\":\"group\",\"group\":{}}]}}"),
         [&](const LayoutDocument &d) {
             ASSERT_EQ(d.items.size(), 1);
             EXPECT_EQ(first(d).rotation, 0); // not read for groups
             ASSERT_EQ(first(d).children.size(), 2);
             // A group without a list of children is still kept as an item, unlike an image
             // without a path.
             EXPECT_EQ(first(d).children.at(1).type, "group");
         }},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        r.check(parsed(r.json));
    }
}

TEST_F(Document, RefusedDocumentsLeaveTheCanvasAsItWas)
{
    QByteArray deep = "{\"type\":\"text\"}";
    // Because of the <= the text is wrapped kMaxGroupDepth + 1 times, one group more than the
    // limit allows.
    for (int i = 0; i <= LayoutDocumentJson::kMaxGroupDepth; ++i)
        deep = "{\"type\":\"group\",\"group\":{\"children\":[" + deep + "]}}";
    struct Row
    {
        const char *what;
        QString path;
        const char *error;
    };
    // The files are written while this table is built, before the first load, so each row has its
    // own file name. A version of 1e30 fits no int, yet must be told as newer and not fall back to
    // 0 as 1.5 does. An empty path gets the same message as a missing canvas.
    const Row rows[] = {
        {"no file", path("none.rpldoc"), "Cannot open the file for reading."},
        {"not JSON", writeDoc("{\"version\":1,", "a.rpldoc"), "The file is not a valid layout document."},
        {"an empty file", writeDoc("", "b.rpldoc"), "The file is not a valid layout document."},
        {"version 2", writeDoc("{\"version\":2,\"items\":[{\"type\":\"text\"}]}", "c.rpldoc"),
         "The document was written by a newer version."},
        {"a huge version", writeDoc("{\"version\":1e30}", "d.rpldoc"), "The document was written by a newer version."},
        {"groups nested too deep", writeDoc(itemsDoc(deep), "e.rpldoc"), "The file is not a valid layout document."},
        {"no path", QString(), "No canvas to load into."},
    };
    // Something to lose: a load that cleared the page before it had checked the document would
    // change this snapshot.
    addImage(10, 10);
    addText();
    const std::string page = snapshot();
    // A refused load must neither clear the undo stack nor add to it.
    const int history = m_canvas->undoStack()->count();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        QString error;
        EXPECT_FALSE(m_canvas->loadDocument(r.path, &error));
        EXPECT_EQ(error, QString(r.error));
        EXPECT_EQ(snapshot(), page);
        EXPECT_EQ(m_canvas->undoStack()->count(), history);
    }
    QString error;
    // This test never writes page.rpldoc, so the message also shows that the canvas is checked
    // before the file is opened.
    EXPECT_FALSE(CanvasDoc::loadDocument(nullptr, path(), &error));
    EXPECT_EQ(error, "No canvas to load into.");
}

TEST_F(Document, APageAtTheItemLimitOpensAndOneItemMoreIsRefused)
{
    auto texts = [](int n) {
        const QByteArray text = "{\"type\":\"text\",\"text\":{\"content\":\"1\",\"font\":\"DejaVu Sans\"}}";
        // Starts with one text and adds n - 1 more, each after a comma, so n must be at least 1.
        QByteArray items = text;
        for (int i = 1; i < n; ++i)
            items += "," + text;
        return items;
    };
    constexpr int limit = LayoutDocumentJson::kMaxItems;
    addText(QStringLiteral("kept"));
    const std::string page = snapshot();
    // In the second row the group counts as 1 and its members as limit - 1, which reaches the
    // limit; the text beside it is the one too many. Counting only top-level items would give 2
    // and let the page through.
    const struct
    {
        const char *what;
        QByteArray items;
    } over[] = {
        {"one text too many", texts(limit + 1)},
        {"a group counts with its members",
         "{\"type\":\"group\",\"group\":{\"children\":[" + texts(limit - 1) + "]}},{\"type\":\"text\"}"},
    };
    for (const auto &o : over) {
        SCOPED_TRACE(o.what);
        QString error;
        // The rows can share one file name here, as each is loaded right after it is written.
        EXPECT_FALSE(m_canvas->loadDocument(writeDoc(itemsDoc(o.items), "over.rpldoc"), &error));
        EXPECT_EQ(error, "The document holds more than 100000 items.");
        EXPECT_EQ(snapshot(), page);
    }

    // Not shown: a hundred thousand texts on one spot would take long to draw.
    m_canvas->hide();
    QString error;
    ASSERT_TRUE(m_canvas->loadDocument(writeDoc(itemsDoc(texts(limit)), "full.rpldoc"), &error))
        << error.toStdString();
    settle();
    // Exactly the limit, so the text "kept" from before has gone with the load.
    EXPECT_EQ(m_canvas->canvasItemCount(), limit);
    EXPECT_EQ(m_canvas->undoStack()->count(), 0);
    EXPECT_EQ(m_canvas->scene()->selectedItems().size(), 1);
}

TEST_F(Document, MissingPicturesBecomePlaceholdersAndAreListed)
{
    const QString present = writeImage("here.png", 20, 10, 254);
    const QByteArray missing = path("gone.png").toUtf8();
    const QByteArray alsoMissing = path("lost.png").toUtf8();
    // Gives dpiX but no dpiY, so that the placeholder shows each of them being read on its own.
    auto image = [](const QByteArray &file, const char *extra = "") {
        return "{\"type\":\"image\",\"pos\":[5,6],\"image\":{\"widthMM\":30,\"heightMM\":20,\"crop\":{\"x\":1,\"y\":2,"
               "\"w\":28,\"h\":18},\"source\":{\"path\":\"" +
               file + "\",\"dpiX\":150" + extra + "}}}";
    };
    // gone.png is named twice but expected once in the list, and lost.png shows that pictures
    // inside groups are looked at as well.
    const QString doc = writeDoc(itemsDoc(image(missing) + "," + image(missing) + "," + image(present.toUtf8()) +
                                          ",{\"type\":\"group\",\"group\":{\"children\":[" + image(alsoMissing) +
                                          "]}}"));
    ASSERT_TRUE(m_canvas->loadDocument(doc, nullptr));
    waitForPictures();
    EXPECT_EQ(m_canvas->missingImagePaths(), (QStringList{QString(missing), QString(alsoMissing)}));
    ImageItem *placeholder = nullptr;
    // Keeps the last match; both images of gone.png are described alike, so either one will do.
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        if (auto *i = dynamic_cast<ImageItem *>(item); i && i->sourcePath() == QString(missing))
            placeholder = i;
    ASSERT_TRUE(placeholder);
    EXPECT_TRUE(placeholder->pixmap().isNull());
    EXPECT_EQ(placeholder->pos(), QPointF(5, 6));
    // With no picture to measure, size and crop can only come from the document.
    EXPECT_EQ(placeholder->localWidthMM(), 30);
    EXPECT_EQ(placeholder->localHeightMM(), 20);
    EXPECT_EQ(placeholder->cropRectInOriginal(), QRectF(1, 2, 28, 18));
    EXPECT_EQ(placeholder->originalDpiX(), 150);
    EXPECT_EQ(placeholder->originalDpiY(), 300);
}

// A document never loses an item it cannot place now: each picture it
// names is read off the window's thread into an image that keeps its place,
// size and crop meanwhile. The layouts Qt's readers read come with their
// pictures (TIFFs of 1 bit, in CCITT group 4, with a palette, in tiles, in
// planes; an arithmetic-coded JPEG); a picture refused (a GIF named .png, a
// PNG whose read would hold more than the process's memory room: 600 x 600,
// its copy for the screen and its image's screen copy and preview, in a room
// of 1 MiB set here) stays a placeholder and is told, with why, as a missing
// one stays one and is listed. Saved again, the document names every picture
// it named.
TEST_F(Document, ADocumentKeepsEveryItemAndSaysWhichPicturesItCannotPlace)
{
    // Must be set before the load starts, and the object has to live until the end of the test so
    // that the setting holds while the pictures are read.
    const trelvo::test::ScopedVariable room(MemoryRoom::roomSetting().variable, "1");
    const struct
    {
        const char *name;
        std::function<bool(const QString &)> write;
        const char *refusal; // none: placed with its picture
    } pictures[] = {
        {"bilevel.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Bilevel); }, nullptr},
        {"g4.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::G4); }, nullptr},
        {"palette.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Palette); }, nullptr},
        {"tiled.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Tiled); }, nullptr},
        {"planar.tif", [](const QString &p) { return writeQtTiff(p, 64, 48, QtTiffLayout::Planar); }, nullptr},
        {"arithmetic.jpg",
         [](const QString &p) { return trelvo::test::writeFile(p.toStdString(), arithmeticJpeg(64, 48, true).toStdString()); },
         nullptr},
        {"large.png",
         [](const QString &p) {
             // One copy at 4 bytes a pixel is 600 x 600 x 4 = 1440000 bytes, already above the
             // 1048576 of the room. A 64 x 48 picture takes 12288 bytes a copy and fits.
             QImage large(600, 600, QImage::Format_RGB32);
             large.fill(Qt::green);
             return large.save(p, "PNG");
         },
         "PNG of 600 x 600 pixels: its decode takes 2938140 bytes, more than the 1048576 bytes of the memory room"},
        {"screen.png", [](const QString &p) { return trelvo::test::writeFile(p.toStdString(), "GIF89a\x01\x00\x01\x00\x00\x00\x00;"); },
         "a picture of the kind \"gif\", which the RIP does not take"},
    };
    QByteArray items;
    // Told in the order the files' paths sort in, each file read once.
    QStringList named, refused, why;
    // Writes each file and builds its element. refused and why grow together, so an index in one
    // belongs to the same index in the other, as in the two lists of the signal.
    for (const auto &picture : pictures) {
        const QString file = path(picture.name);
        ASSERT_TRUE(picture.write(file)) << picture.name;
        named << file;
        if (picture.refusal) {
            refused << file;
            why << QString::fromLatin1(picture.refusal);
        }
        items += QByteArray(items.isEmpty() ? "" : ",") + "{\"type\":\"image\",\"pos\":[5,6],\"image\":{\"widthMM\":30,"
                 "\"heightMM\":20,\"crop\":{\"x\":0,\"y\":0,\"w\":30,\"h\":20},\"source\":{\"path\":\"" + picture.name + "\"}}}";
    }
    const QString missing = path("gone.png");
    named << missing;
    items += ",{\"type\":\"image\",\"image\":{\"widthMM\":30,\"heightMM\":20,\"source\":{\"path\":\"gone.png\"}}}";
    // Connected before the load, so that no signal sent during it can be missed.
    QSignalSpy told(m_canvas.get(), &RipCanvas::sigPicturesRefused);
    ASSERT_TRUE(m_canvas->loadDocument(writeDoc(itemsDoc(items)), nullptr));
    waitForPictures();
    ASSERT_EQ(m_canvas->canvasItemCount(), int(std::size(pictures)) + 1);
    // One signal for the whole load, carrying all refused files and their reasons, not one signal
    // for each picture.
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told.at(0).at(0).toStringList(), refused);
    EXPECT_EQ(told.at(0).at(1).toStringList(), why);
    // Refused and missing are kept apart: a file that exists but was not taken is not listed here.
    EXPECT_EQ(m_canvas->missingImagePaths(), QStringList{missing});
    for (QGraphicsItem *item : m_canvas->canvasChildItems()) {
        const auto *image = dynamic_cast<ImageItem *>(item);
        ASSERT_NE(image, nullptr);
        SCOPED_TRACE(image->sourcePath().toStdString());
        const bool placed = !refused.contains(image->sourcePath()) && image->sourcePath() != missing;
        EXPECT_EQ(image->originalPixmap().isNull(), !placed);
        if (placed) {
            EXPECT_EQ(image->originalPixmap().size(), QSize(64, 48));
        }
        // Holds for placed images and placeholders alike. The document's 30 x 20 mm stays even
        // though a picture of 64 x 48 pixels has another ratio.
        EXPECT_EQ(image->localWidthMM(), 30);
        EXPECT_EQ(image->localHeightMM(), 20);
    }
    QString error;
    ASSERT_TRUE(m_canvas->saveDocument(path("again.rpldoc"), &error)) << error.toStdString();
    QFile again(path("again.rpldoc"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    // The reader is given no folder, so the paths compared below are the text of the file itself:
    // full paths, although the loaded document held bare names.
    const LayoutDocument saved = parsed(again.readAll());
    QStringList savedPaths;
    for (const DocItem &item : saved.items)
        savedPaths << item.image.path;
    // Both lists are sorted because only the set of names matters here, with each name once, not
    // the order of the items.
    savedPaths.sort();
    named.sort();
    EXPECT_EQ(savedPaths, named);
}

TEST_F(Document, ImagesOfOneSeparatedFileEachKeepTheirOwnSeparations)
{
    SeparatedTiff tiff;
    tiff.width = 3;
    tiff.height = 2;
    tiff.channels = 5;
    // Gives one pixel a different value in each channel: 10, 50, 90, 130 and 170. Channels lost or
    // swapped would thus change the samples.
    for (int c = 0; c < 5; ++c)
        tiff.at(1, 1, c) = uint8_t(40 * c + 10);
    ASSERT_TRUE(tiff.write(path("spot.tif")));
    const QByteArray image =
        "{\"type\":\"image\",\"image\":{\"widthMM\":30,\"heightMM\":20,\"source\":{\"path\":\"spot.tif\"}}}";
    ASSERT_TRUE(m_canvas->loadDocument(writeDoc(itemsDoc(image + "," + image + "," + image)), nullptr));
    waitForPictures();
    QList<ImageItem *> images;
    for (QGraphicsItem *item : m_canvas->canvasChildItems())
        images << dynamic_cast<ImageItem *>(item);
    ASSERT_EQ(images.size(), 3);
    for (ImageItem *i : images) {
        // The cast above gives null for an item that is not an image, so the pointer is tested
        // before it is used.
        ASSERT_TRUE(i && i->hasCmyk());
        EXPECT_EQ(i->cmykSource()->channels, 5);
        EXPECT_EQ(i->cmykSource()->samples, images.first()->cmykSource()->samples);
    }
    // Each its own record: one image going leaves the others whole.
    EXPECT_NE(images.at(0)->cmykSource(), images.at(1)->cmykSource());
    EXPECT_NE(images.at(1)->cmykSource(), images.at(2)->cmykSource());
    const QByteArray kept = images.at(2)->cmykSource()->samples;
    // A QGraphicsItem takes itself out of its scene when deleted, so the canvas will not delete it
    // again. From here on only the third pointer in the list may be used.
    delete images.at(0);
    delete images.at(1);
    EXPECT_EQ(images.at(2)->cmykSource()->samples, kept);
}

TEST_F(Document, RelativePicturePathsAreReadBesideTheDocument)
{
    QDir(QString::fromStdString(m_dir->path())).mkpath("job");
    QImage img(30, 20, QImage::Format_RGB32);
    img.fill(Qt::blue);
    ASSERT_TRUE(img.save(path("job/pic.png")));
    const QString doc = writeDoc(itemsDoc("{\"type\":\"image\",\"image\":{\"source\":{\"path\":\"pic.png\"}}}"),
                                 "job/page.rpldoc");
    const QString cwd = QDir::currentPath();
    // Moves the working folder elsewhere, so a path resolved against it and not against the
    // document's folder would not find pic.png.
    QDir::setCurrent(QDir::tempPath());
    // The result is kept and asserted only after the old working folder is back: an ASSERT that
    // failed here would leave the test at once and the later tests in the wrong folder. The wait
    // comes before the switch back because the picture may be read during it.
    const bool loaded = m_canvas->loadDocument(doc, nullptr);
    waitForPictures();
    QDir::setCurrent(cwd);
    ASSERT_TRUE(loaded);
    // The only item of the page, selected by the load, as the last item loaded is.
    ImageItem *image = m_canvas->currentSelectedImage();
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->pixmap().isNull());
    EXPECT_EQ(image->sourcePath(), path("job/pic.png"));
    EXPECT_TRUE(m_canvas->missingImagePaths().isEmpty());
}

TEST_F(Document, SavingReplacesTheFileWholeOrReportsWhyNot)
{
    addText();
    trelvo::test::writeFile(path().toStdString(), "the old layout");
    ASSERT_TRUE(m_canvas->saveDocument(path(), nullptr));
    EXPECT_NE(trelvo::test::readFile(path().toStdString()), "the old layout");
    // The pattern with a star at the end and the hidden files also catch a temporary file left
    // beside the target, such as the page's name with letters added.
    EXPECT_EQ(QDir(QString::fromStdString(m_dir->path())).entryList({"*.rpldoc*"}, QDir::Files | QDir::Hidden),
              QStringList{"page.rpldoc"});

    QString error;
    // A missing folder is not created on the way; the save fails and says so.
    EXPECT_FALSE(m_canvas->saveDocument(path("no/such/folder/page.rpldoc"), &error));
    EXPECT_EQ(error, "Cannot open the file for writing.");
    // The target can be written here, so the message comes from the missing canvas alone.
    EXPECT_FALSE(CanvasDoc::saveDocument(nullptr, path(), &error));
    EXPECT_EQ(error, "No canvas to save.");
}
