#pragma once
#include "BarcodeDialogValues.h"
#include "BarcodeState.h"

#include <QList>
#include <QStringList>

class BarcodeItem;
class QUndoStack;

// How the variable-code dialog's values become codes on the canvas, without
// a window: the values a code opens the dialog with, the state an accepted
// dialog gives, which codes an edit changes and which it reloads, and the
// one undo step that does it all.
class BarcodeEditPlan
{
public:
    // What the dialog shows when the code is edited: the code's own values,
    // its data file and rows included.
    static BarcodeDialogValues valuesOf(const BarcodeItem *code);
    // The state of an accepted dialog, before it is fitted to each code.
    static BarcodeState stateFrom(const BarcodeDialogValues &values);
    // Every selected code when the double-clicked one is among several
    // selected codes; else the double-clicked one alone.
    static QList<BarcodeItem *> editedCodes(const QList<BarcodeItem *> &selected, BarcodeItem *clicked);
    // The state one edited code takes. The double-clicked code keeps its
    // exact size, font size and font where the operator left the dialog's
    // rounded values as they were opened; in dynamic mode a code keeps its
    // current row while the new rows hold it, and the codes beside the
    // double-clicked one keep their row offsets.
    static BarcodeState stateFor(const BarcodeState &base, const BarcodeItem *code, bool clicked,
                                 const BarcodeDialogValues &opened, const BarcodeDialogValues &accepted);
    // The other dynamic codes that read the same data file (exact path).
    static QList<BarcodeItem *> codesToReload(const QList<BarcodeItem *> &all, const QList<BarcodeItem *> &edited,
                                              const BarcodeState &state);
    // Rows as a code holds them: key i for the i-th row read.
    static QMap<int, QString> rowMap(const QStringList &rows);

    // The whole edit as one undo step "Edit Variable Code" on the stack:
    // the edited codes take the accepted values, and the other codes of the
    // same data file are read again (skipped silently when the file cannot
    // be read). all: every code of the canvas; selected: the selected codes.
    static void apply(QUndoStack *stack, const QList<BarcodeItem *> &all, const QList<BarcodeItem *> &selected,
                      BarcodeItem *clicked, const BarcodeDialogValues &opened, const BarcodeDialogValues &accepted);
};
