// Editing variable codes on a real canvas: which codes an edit changes,
// what each takes, which other codes of the same data file are read again,
// and that it all is one undo step.
#include "BarcodeEditPlan.h"
#include "CanvasFixture.h"

#include <QFile>

namespace {

// Applies accepted dialog values to codes on a canvas through BarcodeEditPlan and checks the codes
// and the undo stack afterwards. A test builds its codes, selects some, and calls apply(), which
// hands the plan the current selection, so selecting has to come first. The texts tell where a
// code's rows came from: "N" rows are the dialog's, "R" rows were read from the data file, and
// "SN1000" is the first row a code has before anything is loaded.
class BarcodeEditPlanTest : public CanvasFixture
{
protected:
    // A data file of n rows "R0".."Rn-1".
    QString dataFile(const QString &name, int n)
    {
        QString text;
        for (int i = 0; i < n; ++i)
            text += QStringLiteral("R%1\n").arg(i);
        const QString path = QString::fromStdString(m_dir->file(name.toStdString()));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
        // The file is flushed and closed as f goes out of scope, so it is complete before a code
        // reads it.
        return path;
    }
    BarcodeItem *code(BarcodeMode mode, const QString &file, int rowOffset = 0, int currentRow = 0)
    {
        BarcodeItem *c = addCode(20, 20, mode);
        // Setting the path does not read the file: the code keeps its first rows until the plan
        // loads others.
        c->setFilePath(file);
        c->setRowOffset(rowOffset);
        c->setCurrentRow(currentRow);
        return c;
    }
    static BarcodeDialogValues dynamicValues(const QString &file, int rows, int startRow)
    {
        BarcodeDialogValues v;
        v.mode = BarcodeModeDynamic;
        v.filePath = file;
        for (int i = 0; i < rows; ++i)
            v.rows.insert(i, QStringLiteral("N%1").arg(i));
        // The same text as row 0, so data and rows agree as long as rows is above 0.
        v.data = QStringLiteral("N0");
        v.widthMM = 44;
        v.heightMM = 33;
        v.startRow = startRow;
        return v;
    }
    void apply(BarcodeItem *clicked, const BarcodeDialogValues &accepted)
    {
        // The clicked code's present values go in as the ones the dialog opened with, next to
        // those it was accepted with.
        BarcodeEditPlan::apply(m_canvas->undoStack(), m_canvas->allBarcodes(), m_canvas->selectedBarcodes(), clicked,
                               BarcodeEditPlan::valuesOf(clicked), accepted);
    }
};

// A clicked code that belongs to the selection takes the whole selection with it; one outside the
// selection is edited alone.
TEST_F(BarcodeEditPlanTest, WhichCodesAnEditChanges)
{
    BarcodeItem *a = code(BarcodeModeStatic, QString());
    BarcodeItem *b = code(BarcodeModeStatic, QString());
    BarcodeItem *c = code(BarcodeModeStatic, QString());
    const struct
    {
        const char *what;
        QList<QGraphicsItem *> selected;
        BarcodeItem *clicked;
        QList<BarcodeItem *> changed;
    } cases[] = {
        {"one of three selected", {a, b, c}, b, {a, b, c}},
        {"selected alone", {b}, b, {b}},
        {"not among the selected", {a, c}, b, {b}},
        {"nothing selected", {}, c, {c}},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        select(k.selected);
        QList<BarcodeItem *> edited = BarcodeEditPlan::editedCodes(m_canvas->selectedBarcodes(), k.clicked);
        // Both lists are sorted by address, because the order of the edited codes is not what is
        // tested.
        std::sort(edited.begin(), edited.end());
        QList<BarcodeItem *> expected = k.changed;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(edited, expected);
    }
    // Without a clicked code nothing is edited, even though two codes are selected.
    EXPECT_TRUE(BarcodeEditPlan::editedCodes({a, b}, nullptr).isEmpty());
}

TEST_F(BarcodeEditPlanTest, ThreeSelectedCodesChangeInOneUndoStepAndKeepTheirOwnOffsets)
{
    const QString file = dataFile("rows.txt", 10);
    BarcodeItem *a = code(BarcodeModeDynamic, file, 4, 2);
    BarcodeItem *b = code(BarcodeModeDynamic, file, 6, 1);
    BarcodeItem *c = code(BarcodeModeStatic, QString(), 0, 0);
    select({a, b, c});
    // Building the codes may have left steps on the stack, so the test counts from here.
    const int steps = m_canvas->undoStack()->count();

    apply(b, dynamicValues(file, 10, 3));

    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
    for (BarcodeItem *item : {a, b, c}) {
        EXPECT_EQ(item->mode(), BarcodeModeDynamic);
        // The formerly static code gets the ten rows as well.
        EXPECT_EQ(item->rowDataMap().size(), 10);
        EXPECT_DOUBLE_EQ(item->physicalWidthMM(), 44);
    }
    // Start row 3 gives offset 3 - 1 = 2 in place of the old 6.
    EXPECT_EQ(b->rowOffset(), 2) << "the double-clicked code takes start row - 1";
    EXPECT_EQ(a->rowOffset(), 4) << "the others keep their own offsets";
    EXPECT_EQ(c->rowOffset(), 0);
    // Rows 2 and 1 both exist among the ten new rows, so neither code jumps back to the first.
    EXPECT_EQ(a->currentRow(), 2);
    EXPECT_EQ(b->currentRow(), 1);

    // One undo has to bring back mode, offset and size on all three codes.
    m_canvas->undoStack()->undo();
    EXPECT_EQ(c->mode(), BarcodeModeStatic);
    EXPECT_EQ(b->rowOffset(), 6);
    EXPECT_DOUBLE_EQ(a->physicalWidthMM(), 20);
}

TEST_F(BarcodeEditPlanTest, CurrentRowStaysOnlyWhileTheNewRowsHoldIt)
{
    const QString file = dataFile("rows.txt", 10);
    const struct
    {
        const char *what;
        int rows;
        int expectedRow;
    } cases[] = {
        {"five rows", 5, 0},
        {"ten rows", 10, 7},
        {"eight rows, row 7 is the last", 8, 7},
    };
    for (const auto &k : cases) {
        SCOPED_TRACE(k.what);
        // The code stands on row 7. Five rows are numbered 0 to 4, so it falls back to 0; eight
        // rows end at 7, so it stays. Each pass adds a new code and selects it alone.
        BarcodeItem *item = code(BarcodeModeDynamic, file, 0, 7);
        select({item});
        apply(item, dynamicValues(file, k.rows, 0));
        EXPECT_EQ(item->currentRow(), k.expectedRow);
    }
}

TEST_F(BarcodeEditPlanTest, OtherDynamicCodesOfTheSameFileAreReloadedInTheSameStep)
{
    const QString file = dataFile("serials.txt", 6);
    QString otherCase = file;
    otherCase.replace(QStringLiteral("serials"), QStringLiteral("SERIALS"));
    BarcodeItem *edited = code(BarcodeModeStatic, QString());
    BarcodeItem *sameFile1 = code(BarcodeModeDynamic, file);
    BarcodeItem *sameFile2 = code(BarcodeModeDynamic, file);
    BarcodeItem *staticSameFile = code(BarcodeModeStatic, file);
    BarcodeItem *caseDiffers = code(BarcodeModeDynamic, otherCase);
    select({edited});
    const int steps = m_canvas->undoStack()->count();

    // The dialog hands over three rows while the file holds six, so the sizes show which source a
    // code was given.
    apply(edited, dynamicValues(file, 3, 0));

    EXPECT_EQ(m_canvas->undoStack()->count(), steps + 1);
    for (BarcodeItem *item : {sameFile1, sameFile2}) {
        ASSERT_EQ(item->rowDataMap().size(), 6);
        EXPECT_EQ(item->rowDataMap().value(5), QStringLiteral("R5"));
    }
    EXPECT_EQ(staticSameFile->rowDataMap().value(0), QStringLiteral("SN1000")) << "static codes are left alone";
    EXPECT_EQ(caseDiffers->rowDataMap().value(0), QStringLiteral("SN1000")) << "paths compare exactly";
    EXPECT_EQ(edited->rowDataMap().size(), 3) << "the edited code takes the dialog's rows";

    // The reloaded codes must go back together with the edited one, or undo would leave them with
    // rows from the file.
    m_canvas->undoStack()->undo();
    EXPECT_EQ(sameFile1->rowDataMap().value(0), QStringLiteral("SN1000"));
    EXPECT_EQ(edited->mode(), BarcodeModeStatic);
}

TEST_F(BarcodeEditPlanTest, AnUnreadableFileSkipsTheReloadButNotTheEdit)
{
    // The file is never written. The edited code does not need it, since its rows come with the
    // dialog values, and the other code keeps the rows it had.
    const QString missing = QString::fromStdString(m_dir->file("gone.txt"));
    BarcodeItem *edited = code(BarcodeModeStatic, QString());
    BarcodeItem *other = code(BarcodeModeDynamic, missing);
    select({edited});
    apply(edited, dynamicValues(missing, 2, 0));
    EXPECT_EQ(edited->mode(), BarcodeModeDynamic);
    EXPECT_EQ(other->rowDataMap().value(0), QStringLiteral("SN1000"));
}

TEST_F(BarcodeEditPlanTest, EditingIntoStaticModeDropsRowsAndOffsetButKeepsThePath)
{
    const QString file = dataFile("rows.txt", 4);
    BarcodeItem *item = code(BarcodeModeDynamic, file, 3, 2);
    select({item});
    // The values still carry four rows and start row 3, so the test shows that static mode drops
    // them: the offset becomes 0 and not 2.
    BarcodeDialogValues v = dynamicValues(file, 4, 3);
    v.mode = BarcodeModeStatic;
    v.data = QStringLiteral("FIXED");
    apply(item, v);
    EXPECT_EQ(item->mode(), BarcodeModeStatic);
    EXPECT_TRUE(item->rowDataMap().isEmpty());
    EXPECT_EQ(item->rowOffset(), 0);
    EXPECT_EQ(item->data(), QStringLiteral("FIXED"));
    EXPECT_EQ(item->filePath(), file);
    EXPECT_EQ(item->currentRow(), 0) << "no rows, no row left over";

    // Made dynamic again, it starts at the first row of its new rows, not
    // at the row it stood on before it was static.
    apply(item, dynamicValues(file, 4, 0));
    // Row 2 would exist among the four new rows, so a row remembered through static mode would
    // show up here.
    EXPECT_EQ(item->currentRow(), 0);
    EXPECT_EQ(item->rowData(), QStringLiteral("N0"));
}

TEST_F(BarcodeEditPlanTest, TheDialogOpensWithTheCodesOwnValuesSoOkChangesNothing)
{
    const QString file = dataFile("rows.txt", 10);
    BarcodeItem *item = code(BarcodeModeDynamic, file, 4, 3);
    // Fractions on purpose: the dialog works in whole millimetres and shows 27 for 27.4. Accepting
    // it untouched must not write the rounded number back.
    item->setPhysicalSize(27.4, 18.6);
    item->setFontSizePt(10.5);
    select({item});
    const BarcodeDialogValues opened = BarcodeEditPlan::valuesOf(item);
    EXPECT_EQ(opened.mode, BarcodeModeDynamic);
    EXPECT_EQ(opened.filePath, file);
    EXPECT_EQ(opened.rows.size(), 10);
    // The reverse of the rule for applying: offset 4 is shown as start row 5.
    EXPECT_EQ(opened.startRow, 5);
    EXPECT_EQ(opened.widthMM, 27);
    const std::string before = snapshot();

    // The same values go in as opened and as accepted, so no field differs between them.
    BarcodeEditPlan::apply(m_canvas->undoStack(), m_canvas->allBarcodes(), m_canvas->selectedBarcodes(), item, opened,
                           opened);
    EXPECT_EQ(snapshot(), before);
}

} // namespace
