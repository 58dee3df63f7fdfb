/*
 * Keeps jobs as rows of an item model that the caller supplies, each identified by a number stored
 * in its first cell. add() issues the number, and later calls find the row afresh through rowOf(),
 * so no row index is held between calls. A separate hash links jobs to their RIP dialogs, and the
 * static functions build the texts meant for setStatus().
 */
#include "CanvasJobList.h"

#include "Translator.h"

#include <QFileInfo>
#include <QStandardItemModel>

namespace {

constexpr int kStatusColumn = 2;
constexpr int kPathColumn = 4;
// Both roles are stored on the column 0 item; replacing that item without copying them would make
// the job impossible to find.
constexpr int kJobRole = Qt::UserRole + 1;
constexpr int kAutomaticRole = Qt::UserRole + 2;

QString tr(const char *text)
{
    return Translator::instance()->translate(QStringLiteral("TrelvoPrinterClassic"), QString::fromUtf8(text));
}

QStandardItem *cell(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    item->setEditable(false);
    return item;
}

} // namespace

CanvasJobList::CanvasJobList(QStandardItemModel *model)
    : m_model(model)
{
}

int CanvasJobList::add(const QString &tiffPath, const QDateTime &created, bool automatic)
{
    // Numbers are not reused after remove(), so a late status for a removed job cannot land on a
    // newer one. Counting from 1 leaves 0 free to mean no job.
    const int job = ++m_lastJob;
    QList<QStandardItem *> row;
    row << cell(QFileInfo(tiffPath).baseName()) << cell(created.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))
        << cell(QString()) << cell(automatic ? tr("Network") : tr("Custom")) << cell(tiffPath);
    row[0]->setData(job, kJobRole);
    row[0]->setData(automatic, kAutomaticRole);
    m_model->appendRow(row);
    return job;
}

int CanvasJobList::rowOf(int job) const
{
    // A first cell without a job number reads as 0 through toInt(), so 0 has to be refused before
    // the search.
    if (job <= 0)
        return -1;
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QStandardItem *first = m_model->item(r, 0);
        if (first && first->data(kJobRole).toInt() == job)
            return r;
    }
    return -1;
}

int CanvasJobList::count() const
{
    return m_model->rowCount();
}

void CanvasJobList::setStatus(int job, const QString &text)
{
    const int row = rowOf(job);
    // setItem() deletes the old cell and takes the new one, which loses nothing because the status
    // column carries no role data.
    if (row >= 0)
        m_model->setItem(row, kStatusColumn, cell(text));
}

QString CanvasJobList::status(int job) const
{
    const int row = rowOf(job);
    const QStandardItem *item = row >= 0 ? m_model->item(row, kStatusColumn) : nullptr;
    return item ? item->text() : QString();
}

bool CanvasJobList::isAutomatic(int job) const
{
    const int row = rowOf(job);
    // The first item needs no null check: rowOf() returns a row only after finding the number on
    // it.
    return row >= 0 && m_model->item(row, 0)->data(kAutomaticRole).toBool();
}

QString CanvasJobList::tiffPath(int job) const
{
    const int row = rowOf(job);
    const QStandardItem *item = row >= 0 ? m_model->item(row, kPathColumn) : nullptr;
    return item ? item->text() : QString();
}

void CanvasJobList::remove(int job)
{
    const int row = rowOf(job);
    if (row >= 0)
        m_model->removeRow(row);
    // Done even when the row is already gone, so that no dialog link outlives its job.
    m_ripDialogs.remove(job);
}

void CanvasJobList::setRipDialog(int job, QObject *dialog)
{
    m_ripDialogs.insert(job, dialog);
}

int CanvasJobList::jobOfRipDialog(const QObject *dialog) const
{
    // The hash holds QPointers, which turn null when their dialog is destroyed; a null argument
    // would otherwise match such an entry.
    if (!dialog)
        return 0;
    for (auto it = m_ripDialogs.cbegin(); it != m_ripDialogs.cend(); ++it)
        if (it.value() == dialog)
            return it.key();
    return 0;
}

QString CanvasJobList::exportingText(int percent)
{
    return tr("Exporting:") + QString::number(percent) + QLatin1Char('%');
}

QString CanvasJobList::exportFinishedText()
{
    return tr("export finished");
}

QString CanvasJobList::rippingText(double percent)
{
    return tr("riping:") + QString::number(percent, 'f', 1) + QLatin1Char('%');
}

QString CanvasJobList::ripFinishedText()
{
    return tr("rip finished");
}

QString CanvasJobList::ripFailedText()
{
    return tr("rip failed");
}

QString CanvasJobList::ripBusyText()
{
    return tr("rip busy");
}

QString CanvasJobList::ripRefusedText()
{
    return tr("rip refused");
}
