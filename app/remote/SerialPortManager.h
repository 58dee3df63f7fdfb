#pragma once
#include "SerialFraming.h"

#include <QObject>
#include <QSerialPort>
#include <QStringList>

class QTimer;

// The serial command line. Runs in a thread of its own: opens the
// configured port (and opens it again when it comes back after an unplug),
// cuts the received bytes into frames, hands each command to the main window
// and frames the window's replies, resending each until the peer
// acknowledges it.
class SerialPortManager : public QObject
{
    Q_OBJECT
public:
    struct Intervals
    {
        int retryMs = 1000; // looks for the port while it is away
        int ackMs = 2000;   // resends the oldest unacknowledged frame
    };

    explicit SerialPortManager(QObject *parent = nullptr);
    ~SerialPortManager() override;

    // Set from the GUI thread before the worker thread starts.
    void setPortName(const QString &name) { m_portName = name; }
    void setBaudRate(int rate) { m_baudRate = rate; }
    void setIntervals(const Intervals &intervals) { m_intervals = intervals; }
    void setFramingLimits(const SerialFraming::Limits &limits) { m_framing.setLimits(limits); }

    bool openPort(const QString &name, int baudRate, QSerialPort::DataBits dataBits, QSerialPort::Parity parity,
                  QSerialPort::StopBits stopBits, QSerialPort::FlowControl flowControl);
    bool sendData(const QByteArray &data);
    // The serial ports present; a configured name that is a path (a
    // pseudo-terminal or a link to one) counts when its file exists.
    QStringList availablePortNames() const;
    bool isOpen() const;

signals:
    void sigMessageReceived(const QString &msg);

public slots:
    void sendMessage(const QString &message);
    void openPortStart();
    void handleReadyRead();
    void handleError(QSerialPort::SerialPortError error);
    void onCheckSerialPortTimeout();
    void onCheckAckMessageTimeout();

private:
    bool openConfiguredPort();
    // How long the end waits for the last written bytes to leave.
    static constexpr int kLastWriteMs = 500;

    QSerialPort *m_port;
    QString m_portName;
    int m_baudRate = 9600;
    Intervals m_intervals;
    SerialFraming m_framing;
    QTimer *m_retryTimer = nullptr;
    QTimer *m_ackTimer = nullptr;
};
