#pragma once
#include "InkCurveFile.h"

#include <QMainWindow>

#include <memory>

class QTableWidgetItem;
class WaveChart;
class cutink;

namespace Ui {
class curveClass;
}

// The ink-curve window: the chart of one channel's curve, the curve at 21
// input levels in a table, the channel choice and the ink limits, over one
// curve file (a scheme's, or the default "RIP/Config/CurveData.bin").
// Nothing is written but by "Ok", "Reset" and the limits' OK.
class curve : public QMainWindow
{
    Q_OBJECT
public:
    // channelMode 2: six channels, any other four; folder: a scheme folder,
    // or empty for the default file.
    curve(QWidget *parent, int channelMode, const QString &folder);
    // The same with the program folder given (tests).
    curve(QWidget *parent, int channelMode, const QString &folder, const QString &appDir);
    ~curve() override;

    // The file this window edits.
    QString filePath() const;
    // The dialog's copy of the curves, points and limits.
    const InkCurveFile &data() const { return m_data; }
    WaveChart *chart() const;
    cutink *inkLimits() const { return m_cutink.get(); }

signals:
    void updateListSig();

private slots:
    void oncmb_channels_Select(int select);
    void UpdataTbwList();
    void TbwListChanged(QTableWidgetItem *item);
    void TbwListDoubleClicked(QTableWidgetItem *item);
    void handleCurrentCellChanged(int currentRow, int currentColumn, int previousRow, int previousColumn);
    void on_btn_okSave_clicked();
    void on_btn_Quit_clicked();
    void on_btn_ChnReset_clicked();
    void on_btn_cutInkSet_clicked();
    void on_cutink_Save();

private:
    void copyBackFromChart();
    void save();
    int channel() const;

    std::unique_ptr<Ui::curveClass> ui;
    std::unique_ptr<cutink> m_cutink;
    InkCurveFile m_data;
    QString m_path; // empty: the default file
    QString m_appDir;
    int m_channelMode = 0;
    int m_editRow = -1;
    QString m_editText;
};
