/*
 * Edits ink curves held in two places: the chart works on its own arrays, and m_data is the copy
 * that the file is loaded into and saved from. The constructor hands the loaded curves to the
 * chart; from then on a table edit goes to the chart first, and copyBackFromChart brings the
 * chart's state back before the table is refilled or the file saved. A curve changed in m_data
 * alone is therefore lost at the next refill. The ink limits are taken back from the cutink window
 * in save().
 */
#include "curve.h"

#include "AppCenterConfig.h"
#include "Translator.h"
#include "WaveChart.h"
#include "cutink.h"
#include "ui_curve.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalBlocker>

#include <cstring>

namespace {
constexpr int kRows = 21;
constexpr double kSinglePrecision255 = 2.549999952316284; // 2.55f

int rowLevel(int row)
{
    // The product is rounded to single precision before it is cut to an integer: row 20 gives 100
    // * 2.55f = 255.0f and so level 255, while row 1 gives 12.75 and level 12.
    return int(float(5 * row) * 2.55f);
}
} // namespace

curve::curve(QWidget *parent, int channelMode, const QString &folder)
    : curve(parent, channelMode, folder, AppCenterEnvConfig::instance()->config()->appDirPath())
{
}

curve::curve(QWidget *parent, int channelMode, const QString &folder, const QString &appDir)
    : QMainWindow(parent)
    , ui(std::make_unique<Ui::curveClass>())
    , m_cutink(std::make_unique<cutink>())
    , m_appDir(appDir)
    , m_channelMode(channelMode)
{
    ui->setupUi(this);
    const QFileInfo dir(folder);
    // A folder "a/Matte" gives "a/Matte/Matte.bin"; an empty or missing folder leaves m_path
    // empty, and filePath() then names the default file.
    if (!folder.isEmpty() && dir.exists() && dir.isDir())
        m_path = folder + QLatin1Char('/') + QDir(folder).dirName() + QStringLiteral(".bin");

    // The order of the entries is the channel index into the curve arrays.
    ui->cmb_channels->addItems({"C", "M", "Y", "K"});
    if (channelMode == 2)
        ui->cmb_channels->addItems({"LC", "LM"});
    ui->cmb_channels->setCurrentIndex(0);

    m_data.load(filePath());
    std::memcpy(m_cutink->limits, m_data.limits, sizeof m_data.limits);
    ui->curveChart->setCurveDealParam(m_data.curves, m_data.positions, m_data.points, channel());

    QTableWidget *table = ui->tbw_XY;
    table->setMouseTracking(true);
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    table->resize(300, 380);
    table->setColumnCount(2);
    table->setRowCount(kRows);
    table->setHorizontalHeaderLabels({QStringLiteral("X"), QStringLiteral("Y")});
    table->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: blue; }"));
    UpdataTbwList();

    m_cutink->setWindowFlags(m_cutink->windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    connect(m_cutink.get(), &cutink::aboutToClose, this, &curve::on_cutink_Save);
    connect(ui->cmb_channels, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &curve::oncmb_channels_Select);
    connect(ui->curveChart, &WaveChart::updateListSig, this, &curve::UpdataTbwList);
    connect(this, &curve::updateListSig, this, &curve::UpdataTbwList);
    connect(table, &QTableWidget::itemChanged, this, &curve::TbwListChanged);
    connect(table, &QTableWidget::itemDoubleClicked, this, &curve::TbwListDoubleClicked);
    connect(table, &QTableWidget::currentCellChanged, this, &curve::handleCurrentCellChanged);

    const auto tr = [](const char *source) {
        return Translator::instance()->translate(QStringLiteral("curve"), QString::fromUtf8(source));
    };
    ui->btn_cutInkSet->setText(tr("Ink set"));
    ui->label->setText(tr("Channel:"));
    ui->btn_okSave->setText(tr("Ok"));
    ui->btn_ChnReset->setText(tr("Reset"));
    ui->btn_Quit->setText(tr("Cancel"));
}

curve::~curve() = default;

QString curve::filePath() const
{
    return m_path.isEmpty() ? m_appDir + QStringLiteral("/RIP/Config/CurveData.bin") : m_path;
}

WaveChart *curve::chart() const
{
    return ui->curveChart;
}

int curve::channel() const
{
    // With nothing selected the box reports -1; 0 keeps the array index valid.
    return qMax(0, ui->cmb_channels->currentIndex());
}

void curve::copyBackFromChart()
{
    const WaveChart *c = ui->curveChart;
    std::memcpy(m_data.curves, c->pCurveInk, sizeof m_data.curves);
    std::memcpy(m_data.positions, c->dCurveX, sizeof m_data.positions);
    for (int ch = 0; ch < InkCurveFile::kChannels; ++ch)
        m_data.points[ch] = c->vecPoint[ch];
}

void curve::oncmb_channels_Select(int select)
{
    ui->curveChart->setCurveDealParam(select);
    UpdataTbwList();
}

void curve::UpdataTbwList()
{
    QTableWidget *table = ui->tbw_XY;
    const QSignalBlocker block(table); // refilling is no edit
    table->clearContents();
    copyBackFromChart();
    const int ch = channel();
    for (int i = 0; i < kRows; ++i) {
        auto *x = new QTableWidgetItem(QString::number(5 * i));
        x->setFlags(x->flags() & ~Qt::ItemIsEditable);
        table->setItem(i, 0, x);
        // A stored value of 12 at level 12 shows as 12 / 2.55 = 4.71 beside X = 5, since the level
        // was cut down from 12.75.
        table->setItem(i, 1, new QTableWidgetItem(QString::number(m_data.curves[ch][rowLevel(i)] / 2.55, 'f', 2)));
    }
}

void curve::TbwListDoubleClicked(QTableWidgetItem *item)
{
    if (!item || item->column() != 1)
        return;
    m_editRow = item->row();
    m_editText = item->text();
}

void curve::TbwListChanged(QTableWidgetItem *item)
{
    if (!item || item->column() != 1 || item->row() != m_editRow || item->text() == m_editText)
        return;
    bool ok = false;
    const double v = item->text().toDouble(&ok);
    if (!ok)
        return;
    // Percent to level: 100 gives 254.9999952, inside the range, while 101 gives about 257.55 and
    // is dropped. The refused text stays in the cell until handleCurrentCellChanged refills the
    // table.
    const double y = v * kSinglePrecision255;
    if (y < -0.000001 || y > 255.000001)
        return;
    const int level = rowLevel(item->row());
    const int ch = channel();
    WaveChart *c = ui->curveChart;
    c->pCurveInk[ch][level] = y;
    std::vector<Control_Poinr> &points = c->vecPoint[ch];
    // Finds the first point at or beyond the level, so that an insertion keeps an ascending list
    // ascending: 127 goes between 0 and 255. A point already at the level is kept and no second
    // one added.
    auto at = points.begin();
    while (at != points.end() && at->index < level)
        ++at;
    if (at == points.end() || at->index != level)
        points.insert(at, Control_Poinr{level, QRectF(), false});
    c->setCurveDealParam(ch);
}

void curve::handleCurrentCellChanged(int, int, int, int)
{
    if (m_editRow == -1)
        return;
    UpdataTbwList();
    m_editRow = -1;
}

void curve::save()
{
    copyBackFromChart();
    std::memcpy(m_data.limits, m_cutink->limits, sizeof m_data.limits);
    m_data.save(filePath());
}

void curve::on_btn_okSave_clicked()
{
    save();
    close();
}

void curve::on_btn_Quit_clicked()
{
    close();
}

void curve::on_btn_ChnReset_clicked()
{
    const int ch = channel();
    m_data.resetChannel(ch);
    WaveChart *c = ui->curveChart;
    // The chart must take the reset values before UpdataTbwList, which copies the chart over
    // m_data and would bring the old curve back. dCurveX has no channel index, so its reset is
    // shared by all channels.
    std::memcpy(c->pCurveInk[ch], m_data.curves[ch], sizeof m_data.curves[ch]);
    for (int x = 0; x < InkCurveFile::kLevels; ++x)
        c->dCurveX[x] = x;
    c->vecPoint[ch] = m_data.points[ch];
    c->setCurveDealParam(ch);
    UpdataTbwList();
    // Writes all channels and the current limits, so edits pending on other channels go to the
    // file too, and Cancel does not undo it.
    save();
}

void curve::on_btn_cutInkSet_clicked()
{
    // Drops box entries left over from a cancelled visit.
    m_cutink->refreshSpinBoxes();
    m_cutink->show();
}

void curve::on_cutink_Save()
{
    save();
}
