#pragma once
#include "InkChannelShare.h"
#include "TLInkCountControl.h"
#include "TlPrintTask.h"

#include <QDialog>

#include <memory>

class InkCounkWid;
class InkCounterHost;
class QTimer;
namespace Ui {
class TLPrnFileInfoClass;
}

// Ink use and cost of one task's PRN file: a gauge per ink channel, the total
// volume and price for a number of copies, and the dot volumes and unit price
// of one configured entry, whose price the operator can change. The count
// runs on a counter thread of the dialog's own.
class TLPrnFileInfo : public QDialog
{
    Q_OBJECT
public:
    explicit TLPrnFileInfo(const TL_PRINT_TASK &task, QWidget *parent = nullptr);
    ~TLPrnFileInfo() override;

    InkCounkWid *gauge(int channel) const;
    QWidget *channelColumn(int channel) const;
    const InkChannelShare &shownShare() const { return m_shown; }

signals:
    void statrCount();
    void sigCalculationComplete();
    void windowClosed();

public slots:
    void onBtnCloseClicked();
    void onColorIndexChanged(int index);
    void onBtnUpdataClicked();
    void onCopiesValueChanged();
    void onUnitPriceValueChanged();
    void onInkCountFinshed();

protected slots:
    void onProgessTimeOut();

private:
    void startCount();
    void initControls();
    void retranslate();
    void loadStyleSheet();
    void distributeToChannels();
    void updateChannelGauge(int channel);
    void showTotals(quint32 prints);

    Ui::TLPrnFileInfoClass *ui;
    std::unique_ptr<InkCounterHost> m_counter;
    TL_PRINT_TASK m_task{};
    qint64 m_handle = 0;
    QTimer *m_progressTimer = nullptr;
    InkCountResult m_result{};
    InkChannelShare m_shown;
    bool m_distributed = false;
    bool m_counting = false;
    quint32 m_copies = 0;
};
