/*
 * Moves head positions and line offsets between a printer record and table models. fill builds the
 * rows and notes their material as a property of the model; writePositions compares that note
 * before writing, so one material's rows cannot land in another's arrays. Each cell also keeps the
 * text the record gave it, which lets the next fill tell typed cells from untouched ones.
 * writeLineOffsets reads a differently shaped table, four rows to a head, and checks no material.
 */
#include "HeadCorrectTable.h"

#include "SettingsVisibility.h"

#include <QHash>
#include <QPair>
#include <QStandardItemModel>

#include <algorithm>
#include <cmath>

namespace {

// Points into the arrays of one TL_HEAD_CONFIG, so it is usable only as long as that struct lives.
struct Positions
{
    int32_t *xLeft;
    int32_t *xRight;
    int32_t *y;
};

// Any material but 0 and 1 gets the third set, so callers check the range first.
Positions positions(TL_HEAD_CONFIG &h, int material)
{
    switch (material) {
    case 0: return {h.nHeadsXLPos, h.nHeadsXRPos, h.nHeadsYPos};
    case 1: return {h.nHeadsXLPos1, h.nHeadsXRPos1, h.nHeadsYPos1};
    default: return {h.nHeadsXLPos2, h.nHeadsXRPos2, h.nHeadsYPos2};
    }
}

// The material of the rows, kept on the model; the text each cell showed.
constexpr char kMaterialProperty[] = "headCorrectMaterial";
constexpr int kShownRole = Qt::UserRole + 21;

// Writes *out only after a successful parse: "12.5" or a blank cell leaves it alone, which is how
// callers keep the record's value.
bool cellInt(const QAbstractItemModel &model, int row, int column, int32_t *out)
{
    bool ok = false;
    const int v = model.index(row, column).data().toString().trimmed().toInt(&ok);
    if (ok)
        *out = v;
    return ok;
}

} // namespace

int HeadCorrectTable::headCount(const TL_PRINTER_CONFIG &record)
{
    return SettingsVisibility::headCount(record);
}

int HeadCorrectTable::materialOf(const QAbstractItemModel &model)
{
    const QVariant material = model.property(kMaterialProperty);
    return material.isValid() ? material.toInt() : -1;
}

bool HeadCorrectTable::fill(QStandardItemModel *model, const TL_PRINTER_CONFIG &record, int material,
                            const std::function<QString(int)> &headLabel)
{
    // The cells typed over what they showed, while the rows stay this material's.
    QHash<QPair<int, int>, QString> typed;
    if (materialOf(*model) == material)
        for (int row = 0; row < model->rowCount(); ++row)
            for (int column = 1; column < 4; ++column)
                if (const QStandardItem *cell = model->item(row, column);
                    cell && cell->text() != cell->data(kShownRole).toString())
                    typed.insert({row, column}, cell->text());
    // The typed texts had to be gathered first, because this deletes the items that hold them.
    model->removeRows(0, model->rowCount());
    if (material < 0 || material > 2) {
        model->setProperty(kMaterialProperty, QVariant());
        return false;
    }
    model->setProperty(kMaterialProperty, material);
    // positions needs a struct it may modify and the record is const, so it gets a copy, which
    // must outlive p.
    TL_HEAD_CONFIG head = record.stHeadConfig;
    const Positions p = positions(head, material);
    for (int i = 0; i < headCount(record); ++i) {
        const QString values[] = {headLabel(i + 1), QString::number(p.xLeft[i]), QString::number(p.xRight[i]),
                                  QString::number(p.y[i])};
        for (int column = 0; column < 4; ++column) {
            auto *item = new QStandardItem(typed.value({i, column}, values[column]));
            // This is the record's value even under a typed text. With 125 typed over 120, a
            // refill from a record holding 130 leaves 125 in the cell and 130 here, so the cell
            // still counts as typed next time.
            item->setData(values[column], kShownRole);
            item->setTextAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
            item->setData(i, kHeadRole);
            item->setFlags(column == 0 ? Qt::ItemIsSelectable | Qt::ItemIsEnabled
                                       : Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
            model->setItem(i, column, item);
        }
    }
    return true;
}

bool HeadCorrectTable::writePositions(const QAbstractItemModel &model, TL_PRINTER_CONFIG &record, int material)
{
    if (material < 0 || material > 2 || materialOf(model) != material)
        return false;
    const Positions p = positions(record.stHeadConfig, material);
    // The smaller count wins: surplus rows are not read, and heads without a row keep their
    // positions.
    const int rows = std::min(headCount(record), model.rowCount());
    for (int i = 0; i < rows; ++i) {
        cellInt(model, i, 1, &p.xLeft[i]);
        cellInt(model, i, 2, &p.xRight[i]);
        cellInt(model, i, 3, &p.y[i]);
    }
    return true;
}

void HeadCorrectTable::writeLineOffsets(const QAbstractItemModel &model, TL_PRINTER_CONFIG &record)
{
    TL_HEAD_CONFIG &h = record.stHeadConfig;
    const int rows = std::min(4 * headCount(record), model.rowCount());
    const int columns = std::min(kLines, model.columnCount() - 1);
    for (int column = 1; column <= columns; ++column) {
        const int line = column - 1;
        for (int r = 0; r < rows; ++r) {
            const int head = r / 4;
            switch (r % 4) {
            case 1: {
                bool ok = false;
                const double v = model.index(r, column).data().toString().trimmed().toDouble(&ok);
                if (ok && std::isfinite(v))
                    h.nHeadLinesYOffset[head][line] = float(v);
                break;
            }
            case 2: cellInt(model, r, column, &h.nHeadLinesXLOffset[head][line]); break;
            case 3: cellInt(model, r, column, &h.nHeadLinesXROffset[head][line]); break;
            default: break;
            }
        }
    }
}
