/*
 * Carries a code's settings into the dialog and back out as undo commands. valuesOf() rounds a
 * code to what the controls can hold, stateFrom() turns the accepted values into one shared base
 * state, and stateFor() fits that base to each edited code. apply() runs these in order, then adds
 * reload commands for unedited codes on the same file. The caller must pass the values the dialog
 * was opened with, because stateFor() recognises untouched fields by comparing opened with
 * accepted.
 */
#include "BarcodeEditPlan.h"

#include "BarcodeEditCommand.h"
#include "BarcodeItem.h"
#include "BarcodeReloadCommand.h"

#include <QUndoStack>

#include <cmath>

BarcodeDialogValues BarcodeEditPlan::valuesOf(const BarcodeItem *code)
{
    BarcodeDialogValues v;
    if (!code)
        return v;
    v.codeType = code->codeType();
    v.symbology = code->symbologyInt();
    v.mode = code->mode();
    v.data = code->data();
    v.filePath = code->filePath();
    v.rows = code->rowDataMap();
    v.widthMM = int(std::lround(code->physicalWidthMM()));
    v.heightMM = int(std::lround(code->physicalHeightMM()));
    v.foreground = code->foregroundColor();
    v.background = code->backgroundColor();
    v.fontFamily = code->fontFamily();
    v.fontSizePt = int(std::lround(code->fontSizePt()));
    v.bold = code->isBold();
    v.italic = code->isItalic();
    v.showHumanReadable = code->showHumanReadable();
    // Row offsets count from 0 and the dialog's start row from 1, so offset 4 opens as 5 and
    // stateFrom() turns it back into 4. Offset 0 opens as 0, which also comes back as 0.
    v.startRow = code->rowOffset() > 0 ? code->rowOffset() + 1 : 0;
    return v;
}

BarcodeState BarcodeEditPlan::stateFrom(const BarcodeDialogValues &v)
{
    const bool dynamic = v.mode == BarcodeModeDynamic;
    BarcodeState s;
    s.codeType = v.codeType;
    s.symbology = v.symbology;
    s.mode = v.mode;
    s.data = v.data;
    s.filePath = v.filePath;
    // A code switched to static mode drops its rows and offset here, while the file path is kept
    // as entered.
    s.rowData = dynamic ? v.rows : QMap<int, QString>();
    s.rowOffset = dynamic && v.startRow > 0 ? v.startRow - 1 : 0;
    // Only a starting value: stateFor() puts each dynamic code's own row back where it still fits.
    s.currentRow = 0;
    s.widthMM = v.widthMM;
    s.heightMM = v.heightMM;
    s.fgColor = v.foreground;
    s.bgColor = v.background;
    s.fontFamily = v.fontFamily;
    s.fontSizePt = v.fontSizePt;
    s.bold = v.bold;
    s.italic = v.italic;
    s.showHumanReadable = v.showHumanReadable;
    return s;
}

QList<BarcodeItem *> BarcodeEditPlan::editedCodes(const QList<BarcodeItem *> &selected, BarcodeItem *clicked)
{
    if (!clicked)
        return {};
    // A double-click on a code outside the selection falls through and edits that code alone,
    // leaving the selection unchanged.
    if (selected.size() > 1 && selected.contains(clicked))
        return selected;
    return {clicked};
}

BarcodeState BarcodeEditPlan::stateFor(const BarcodeState &base, const BarcodeItem *code, bool clicked,
                                       const BarcodeDialogValues &opened, const BarcodeDialogValues &accepted)
{
    BarcodeState s = base;
    if (!code)
        return s;
    if (s.mode == BarcodeModeDynamic) {
        const int row = code->currentRow();
        // With three new rows, current row 2 is kept and 3 falls back to 0. Comparing with size()
        // relies on keys that run from 0 without gaps, as rowMap() makes them.
        s.currentRow = row >= 0 && row < s.rowData.size() ? row : 0;
        if (!clicked)
            s.rowOffset = code->rowOffset();
    }
    if (clicked) {
        // The dialog holds whole millimetres and points, and only the
        // system's fonts: what the operator did not touch stays exact.
        if (accepted.widthMM == opened.widthMM && accepted.heightMM == opened.heightMM) {
            // Width and height are kept or replaced as a pair. A code of 30.4 x 20 mm opens as 30
            // x 20; changing only the height to 25 gives 30 x 25, not 30.4 x 25.
            s.widthMM = code->physicalWidthMM();
            s.heightMM = code->physicalHeightMM();
        }
        // A size of 10.5 pt opens as 11, so an accepted 11 restores 10.5, while 12 is taken as
        // entered.
        if (accepted.fontSizePt == opened.fontSizePt)
            s.fontSizePt = code->fontSizePt();
        if (accepted.fontFamily == opened.fontFamily)
            s.fontFamily = code->fontFamily();
    }
    return s;
}

QList<BarcodeItem *> BarcodeEditPlan::codesToReload(const QList<BarcodeItem *> &all, const QList<BarcodeItem *> &edited,
                                                     const BarcodeState &state)
{
    QList<BarcodeItem *> out;
    // Without the path check, an empty path would match every dynamic code that has no file.
    if (state.mode != BarcodeModeDynamic || state.filePath.isEmpty())
        return out;
    for (BarcodeItem *code : all)
        if (code && !edited.contains(code) && code->mode() == BarcodeModeDynamic && code->filePath() == state.filePath)
            out.append(code);
    return out;
}

QMap<int, QString> BarcodeEditPlan::rowMap(const QStringList &rows)
{
    QMap<int, QString> map;
    for (int i = 0; i < rows.size(); ++i)
        map.insert(i, rows.at(i));
    return map;
}

void BarcodeEditPlan::apply(QUndoStack *stack, const QList<BarcodeItem *> &all, const QList<BarcodeItem *> &selected,
                            BarcodeItem *clicked, const BarcodeDialogValues &opened, const BarcodeDialogValues &accepted)
{
    if (!stack || !clicked)
        return;
    const QList<BarcodeItem *> edited = editedCodes(selected, clicked);
    const BarcodeState base = stateFrom(accepted);
    stack->beginMacro(QStringLiteral("Edit Variable Code"));
    // push() runs the command at once and the stack takes ownership of it. Each state is built
    // before its own push, so stateFor() still reads the code's exact size, font and row from
    // before the edit.
    for (BarcodeItem *code : edited)
        stack->push(new BarcodeEditCommand(code, stateFor(base, code, code == clicked, opened, accepted)));
    const QList<BarcodeItem *> reload = codesToReload(all, edited, base);
    QStringList rows;
    // The file is read once and all reload commands share the resulting map; the edited codes use
    // the rows accepted in the dialog instead.
    if (!reload.isEmpty() && BarcodeItem::readColumnData(base.filePath, rows, nullptr)) {
        const QMap<int, QString> map = rowMap(rows);
        for (BarcodeItem *code : reload)
            stack->push(new BarcodeReloadCommand(code, map, base.filePath));
    }
    // Must be reached whether or not the file could be read, since an open macro would swallow
    // every later command on the stack.
    stack->endMacro();
}
