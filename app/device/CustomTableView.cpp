/*
 * Fills a table model from the head part of a configuration record and reports edits of its cells.
 * loadHeadColors throws away the old rows and builds new ones, storing each line's ink code in the
 * item for HeadColorDelegate. Edits stay in the model: the listener of sigDataChanged gets the
 * index of the changed cell, and the record is not written here.
 */
#include "CustomTableView.h"

#include "AppUiConfig.h"
#include "HeadColorDelegate.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

namespace {

constexpr int kMaxHeads = 32;

} // namespace

CustomTableView::CustomTableView(QWidget *parent)
    : QTableView(parent)
    , m_model(new QStandardItemModel(this))
{
    setModel(m_model);
    horizontalHeader()->setObjectName(QStringLiteral("ColorMatchHeaderView"));
    // Parented to the table, since a view does not own its delegate.
    setItemDelegate(new HeadColorDelegate(this));
    m_model->setHorizontalHeaderLabels(m_headerLabels);
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Only changes that name the edit role are passed on, so a change of the ink code or alignment
    // alone is not announced. For a change over several cells only the top left one is reported.
    connect(m_model, &QStandardItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &, const QVector<int> &roles) {
                if (roles.contains(Qt::EditRole))
                    emit sigDataChanged(topLeft);
            });
}

void CustomTableView::setHeaderLabels(const QStringList &labels)
{
    m_headerLabels = labels;
    m_model->setHorizontalHeaderLabels(labels);
}

QString CustomTableView::colorName(int code)
{
    static const char *const kNames[] = {"K", "C", "M", "Y", "LC", "LM", nullptr, nullptr,
                                         "White", "Oil", "Spot", "O", "R", "G", "B", "Close"};
    // Handled before the table, whose entries 6 and 7 are null and must not be made into a string.
    if (code == 6 || code == 7)
        return AppUiEnvConfig::instance()->config()->inkOrderName(code);
    if (code < 0 || code > 15)
        return QString();
    return QLatin1String(kNames[code]);
}

void CustomTableView::loadHeadColors(const TL_PRINTER_CONFIG *config)
{
    // Removing the rows keeps the header labels, which clear() would drop. A null record therefore
    // leaves an empty table with its headers.
    m_model->removeRows(0, m_model->rowCount());
    if (!config)
        return;
    const TL_HEAD_CONFIG &h = config->stHeadConfig;
    // The count comes from the record and bounds the array reads below: 40 becomes 32 and -1
    // becomes 0.
    const int heads = std::clamp(h.nHeadCount, 0, kMaxHeads);
    const Qt::ItemFlags shown = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const Qt::ItemFlags edited = shown | Qt::ItemIsEditable;
    const QString rowLabels[] = {QString(), QStringLiteral("||"), QStringLiteral("<-"), QStringLiteral("->")};
    for (int head = 0; head < heads; ++head) {
        for (int part = 0; part < kRowsPerHead; ++part) {
            // Head 2 (the third) starts at row 8 with the label "G03", and its Y offsets stand in
            // row 9.
            const int row = head * kRowsPerHead + part;
            auto *label = new QStandardItem(part == 0 ? QStringLiteral("G%1").arg(head + 1, 2, 10, QLatin1Char('0'))
                                                      : rowLabels[part]);
            // 50 lies outside the ink codes 0 to 15, so a label cell cannot be mistaken for an
            // ink.
            label->setData(kRowLabelCode, HeadColorDelegate::kCodeRole);
            label->setFlags(shown);
            label->setTextAlignment(Qt::AlignCenter);
            m_model->setItem(row, 0, label);
            for (int line = 0; line < kLines; ++line) {
                // Read for all four parts, so the offset cells carry the ink of their line too.
                const int code = h.nColorPerHeadLine[head][line];
                QString text;
                switch (part) {
                case 0: text = colorName(code); break;
                case 1: text = QString::number(double(h.nHeadLinesYOffset[head][line]), 'f', 1); break;
                case 2: text = QString::number(h.nHeadLinesXLOffset[head][line]); break;
                default: text = QString::number(h.nHeadLinesXROffset[head][line]); break;
                }
                auto *item = new QStandardItem(text);
                item->setData(code, HeadColorDelegate::kCodeRole);
                item->setFlags(part == 0 ? shown : edited);
                item->setTextAlignment(Qt::AlignCenter);
                m_model->setItem(row, line + 1, item);
            }
        }
    }
}
