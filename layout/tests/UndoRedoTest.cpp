// Every edit of the canvas is one undo step, and undo and redo give back the
// page exactly as it was before and after it.
#include "CanvasFixture.h"

#include "BarcodeDataCommand.h"
#include "BarcodeEditCommand.h"
#include "BarcodeReloadCommand.h"
#include "BarcodeTransformCommand.h"
#include "TextContentCommand.h"
#include "TextFontCommand.h"

#include <QTextStream>

#include <functional>

namespace {

// A page of every kind: an image, a text, a dynamic code and a group of an
// image and a code, some of them turned, mirrored or cropped already.
struct Page
{
    // A page is built anew for each row of the edit table, so these pointers are used within one
    // turn of the loop only.
    ImageItem *image = nullptr;
    TextItem *text = nullptr;
    BarcodeItem *code = nullptr;
    GroupItem *group = nullptr;
    ImageItem *member = nullptr;
};

class UndoRedo : public CanvasFixture
{
protected:
    // Building the page edits the canvas itself, and the crop is even handed the undo stack. The
    // test therefore reads the stack's index after this method has run and does not count from
    // zero.
    Page build()
    {
        Page p;
        p.image = addImage(40, 30);
        p.image->setRotationAngle(30);
        // 40 by 30 is 4:3 while 50 by 20 is 5:2, so an edit that worked the size out again from
        // the source would show in the snapshot.
        p.image->setPhysicalSize(50, 20); // not in the source's proportions
        p.text = addText();
        p.text->setMirrorHorizontal(true);
        p.code = addCode(20, 20, BarcodeModeDynamic, 2);
        p.member = addImage(20, 10);
        // Cuts the 20 by 10 image to its middle 10 by 10 before it joins the group, so the group
        // has a member with a crop of its own to keep.
        m_canvas->cropImage(p.member, QRectF(5, 0, 10, 10), m_canvas->undoStack());
        BarcodeItem *memberCode = addCode(10, 10);
        select({p.member, memberCode});
        m_canvas->groupSelected();
        // The new group is fetched through the selection, which relies on groupSelected leaving it
        // selected. With nothing selected, value(0) gives null and the cast passes that null on.
        p.group = dynamic_cast<GroupItem *>(m_canvas->scene()->selectedItems().value(0));
        // Rows of the table without a prepare step start with nothing selected because of this.
        m_canvas->scene()->clearSelection();
        return p;
    }
    QList<QGraphicsItem *> all(const Page &p) const { return {p.image, p.text, p.code, p.group}; }
};

// One row of the table. What prepare does comes before the first snapshot and the index reading,
// so only the effect of act is measured.
struct Edit
{
    const char *what;
    // May be null, and the loop tests for that. It is given the fixture as well as the canvas
    // because select() belongs to the fixture.
    std::function<void(UndoRedo &, RipCanvas &, const Page &)> prepare; // selection and the like
    // Must change the snapshot and move the undo stack on by exactly one step.
    std::function<void(RipCanvas &, const Page &)> act;
};

} // namespace

// Runs each edit on a fresh page and compares whole snapshots, so a side effect on an item the
// edit was not aimed at is caught too. A new kind of edit needs only a new row.
TEST_F(UndoRedo, EveryEditIsOneStepThatUndoAndRedoRestoreExactly)
{
    auto selectAll = [](UndoRedo &, RipCanvas &c, const Page &) { c.selectAll(); };
    auto selectImage = [](UndoRedo &f, RipCanvas &, const Page &p) { f.select({p.image}); };
    auto selectGroup = [](UndoRedo &f, RipCanvas &, const Page &p) { f.select({p.group}); };
    // Values such as 33.3, 0.37 and 0.1 have no exact binary form. An undo that computed the
    // inverse, say scaling by 1/0.37, could miss the old state by a rounding error, where one that
    // puts saved values back cannot.
    const Edit edits[] = {
        {"typed position of an image", selectImage,
         [](RipCanvas &c, const Page &) { c.setSelectedItemPosition(12.3, 45.6); }},
        {"typed position of a group", selectGroup,
         [](RipCanvas &c, const Page &) { c.setSelectedItemPosition(0.1, 0.7); }},
        {"typed size of a group", selectGroup, [](RipCanvas &c, const Page &) { c.setSelectedItemSize(33.3, 7.7); }},
        {"rotate all", selectAll, [](RipCanvas &c, const Page &) { c.rotateSelected(33.3); }},
        {"mirror all horizontally", selectAll, [](RipCanvas &c, const Page &) { c.mirrorSelectedH(); }},
        {"mirror all vertically", selectAll, [](RipCanvas &c, const Page &) { c.mirrorSelectedV(); }},
        {"scale all", selectAll, [](RipCanvas &c, const Page &) { c.scaleSelected(0.37); }},
        {"reset all", selectAll, [](RipCanvas &c, const Page &) { c.resetSelectedTransform(); }},
        {"delete all", selectAll, [](RipCanvas &c, const Page &) { c.deleteSelected(); }},
        {"group image, text and code",
         [](UndoRedo &f, RipCanvas &, const Page &p) {
             f.select({p.image, p.text, p.code});
         },
         [](RipCanvas &c, const Page &) { c.groupSelected(); }},
        {"ungroup", selectGroup, [](RipCanvas &c, const Page &) { c.ungroupSelected(); }},
        {"raise", selectImage, [](RipCanvas &c, const Page &) { c.raiseSelected(); }},
        {"lower", selectAll, [](RipCanvas &c, const Page &) { c.lowerSelected(); }},
        {"paste",
         [](UndoRedo &, RipCanvas &c, const Page &) {
             // Selecting and copying belong to the preparation, so that the paste alone is held to
             // the one-step rule.
             c.selectAll();
             c.copySelected();
         },
         [](RipCanvas &c, const Page &) { c.paste(); }},
        {"duplicate", selectAll, [](RipCanvas &c, const Page &) { c.duplicateSelected(); }},
        {"matrix duplicate", selectAll, [](RipCanvas &c, const Page &) { c.matrixDuplicate(2, 3, 1.5, 2.5); }},
        {"split an image", selectImage, [](RipCanvas &c, const Page &) { c.splitSelected(4, 1, 1); }},
        {"split a group", selectGroup, [](RipCanvas &c, const Page &) { c.splitSelected(3, 2, 2); }},
        {"crop", selectImage,
         [](RipCanvas &c, const Page &p) { c.cropImage(p.image, QRectF(3.3, 1.1, 20.2, 10.7), c.undoStack()); }},
        {"align left", selectAll, [](RipCanvas &c, const Page &) { c.alignLeft(5, 2); }},
        {"align right", selectAll, [](RipCanvas &c, const Page &) { c.alignRight(5, 2); }},
        {"align top", selectAll, [](RipCanvas &c, const Page &) { c.alignTop(5, 2); }},
        {"align bottom", selectAll, [](RipCanvas &c, const Page &) { c.alignBottom(5, 2); }},
        {"align centre column", selectAll, [](RipCanvas &c, const Page &) { c.alignHCenter(5, 2); }},
        {"align centre row", selectAll, [](RipCanvas &c, const Page &) { c.alignVCenter(5, 2); }},
        {"automatic layout with turns", nullptr,
         [](RipCanvas &c, const Page &) {
             // A failed ASSERT leaves only this lambda. The loop still goes on to its own checks
             // for the row.
             ASSERT_EQ(c.autoLayout({3, 7, true, false}), RipCanvas::NoError);
         }},
        {"add text", nullptr,
         [](RipCanvas &c, const Page &) { c.addText("more", "DejaVu Sans", 9, Qt::red, true, true); }},
        {"add code", nullptr,
         [](RipCanvas &c, const Page &) {
             c.addBarcodeItem(BarcodeType1D, 20, BarcodeModeStatic, {}, "12345", QString(), 40, 15, Qt::black,
                              Qt::white, QString(), 10, false, false, 0, true);
         }},
        {"edit a code", nullptr,
         [](RipCanvas &c, const Page &p) {
             // Starts from the code's captured state and changes six fields in one command, so a
             // single undo has to take back all six.
             BarcodeState s;
             s.capture(p.code);
             s.symbology = 71;
             s.widthMM = 35;
             s.heightMM = 25;
             s.rowOffset = 7;
             s.currentRow = 3;
             s.italic = true;
             c.undoStack()->push(new BarcodeEditCommand(p.code, s));
         }},
        {"reload a code's rows", nullptr,
         [](RipCanvas &c, const Page &p) {
             // The rows and the file path change together, and one step must restore both.
             c.undoStack()->push(new BarcodeReloadCommand(p.code, {{0, "a"}, {1, "b"}}, "/data/rows.txt"));
         }},
        {"change a code's data", nullptr,
         [](RipCanvas &c, const Page &p) {
             c.undoStack()->push(new BarcodeDataCommand(p.code, p.code->data(), "OTHER"));
         }},
        {"transform a code", nullptr,
         [](RipCanvas &c, const Page &p) {
             c.undoStack()->push(new BarcodeTransformCommand(p.code, {12.5, true, false, 22.2, 11.1}));
         }},
        {"edit a text", nullptr,
         [](RipCanvas &c, const Page &p) {
             c.undoStack()->push(new TextContentCommand(p.text, p.text->text(), "Lot 43"));
         }},
        {"change a text's font", nullptr,
         [](RipCanvas &c, const Page &p) {
             // The old values come first, then the new ones. They have to match the text as it
             // stands, or the snapshot after undo would differ from the one before; the two old
             // flags are written out as false, not read from the item.
             c.undoStack()->push(new TextFontCommand(p.text, p.text->fontFamily(), p.text->fontSizePt(),
                                                     p.text->color(), false, false, "DejaVu Serif", 17.5, Qt::blue,
                                                     true, true));
         }},
    };
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.what);
        // The framework has already called SetUp once and will call TearDown once at the end.
        // Tearing down first and setting up again keeps the calls paired in each turn and gives
        // the row an empty canvas and stack.
        TearDown();
        SetUp();
        const Page page = build();
        // Calling an empty std::function would throw.
        if (e.prepare)
            e.prepare(*this, *m_canvas, page);
        const std::string before = snapshot();
        const int index = m_canvas->undoStack()->index();
        e.act(*m_canvas, page);
        const std::string after = snapshot();
        // Without this check an edit that did nothing would pass all the snapshot comparisons
        // below.
        EXPECT_NE(after, before) << "the edit changed nothing";
        // An edit that pushed two commands would stand at index + 2, and the single undo below
        // would take back only half of it.
        EXPECT_EQ(m_canvas->undoStack()->index(), index + 1) << "one undo step";
        m_canvas->undo();
        EXPECT_EQ(snapshot(), before);
        m_canvas->redo();
        EXPECT_EQ(snapshot(), after);
        // The second undo shows that redo left the command fit to be undone again, which matters
        // for edits that remove or create items.
        m_canvas->undo();
        EXPECT_EQ(snapshot(), before);
    }
}
