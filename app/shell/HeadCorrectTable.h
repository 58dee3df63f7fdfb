#pragma once
#include "TrelvoPrinter.h"

#include <QString>

#include <functional>

class QAbstractItemModel;
class QStandardItemModel;

// The head tables of the adjust page and the record: per material the X
// positions (left, right) and Y position of each head, and per head and
// nozzle line the three line offsets of the colour-match table. The record
// holds 32 heads and 8 lines: counts beyond them are cut there.
class HeadCorrectTable
{
public:
    static constexpr int kMaxHeads = 32;
    static constexpr int kLines = 8;
    // Item data role of the head index.
    static constexpr int kHeadRole = Qt::UserRole + 20;

    // The record's head count within 0..32.
    static int headCount(const TL_PRINTER_CONFIG &record);

    // Rows "Head n", X-Left, X-Right, Y- of material m (0..2). Where the
    // rows are m's already, a cell typed over the value it showed keeps what
    // is typed; another material's rows go. False (and no rows) for a
    // material outside M1..M3.
    static bool fill(QStandardItemModel *model, const TL_PRINTER_CONFIG &record, int material,
                     const std::function<QString(int head)> &headLabel);
    // The material whose rows the model holds; -1 before any.
    static int materialOf(const QAbstractItemModel &model);
    // Columns 1 to 3 of the rows back into material m's positions. Cells
    // that hold no whole number keep the record's value. False, and nothing
    // written, when the rows are another material's.
    static bool writePositions(const QAbstractItemModel &model, TL_PRINTER_CONFIG &record, int material);
    // The colour-match table (four rows per head: colour, "||", "<-", "->";
    // columns 1..8 the lines) into the line offsets.
    static void writeLineOffsets(const QAbstractItemModel &model, TL_PRINTER_CONFIG &record);
};
