/*
 * Runs a serial link that looks for its port again after losing it and repeats unacknowledged
 * messages. m_retryTimer tries for the configured port until it opens, while m_ackTimer asks
 * m_framing for a frame to resend. Outgoing text passes through m_framing to sendData, and
 * received bytes pass through it to sigMessageReceived. Both timers exist only after
 * openPortStart, so a port opened by openPort alone gets neither retries nor resends.
 */
#include "SerialPortManager.h"

#include "QtGbk.h"
#include "XLogger.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSerialPortInfo>
#include <QTimer>

SerialPortManager::SerialPortManager(QObject *parent)
    : QObject(parent)
    , m_port(new QSerialPort(this))
{
    connect(m_port, &QSerialPort::readyRead, this, &SerialPortManager::handleReadyRead);
    connect(m_port, &QSerialPort::errorOccurred, this, &SerialPortManager::handleError);
}

SerialPortManager::~SerialPortManager()
{
    // The timers are created without a parent, so they are deleted here; both are still null if
    // openPortStart never ran.
    delete m_retryTimer;
    delete m_ackTimer;
    if (!m_port->isOpen())
        return;
    // An answer written just before the program's end (a peer's "shotdown")
    // still reaches the peer: closing drops what is not written yet.
    QElapsedTimer waited;
    waited.start();
    // One clock spans all the waits: each gets only what is left of kLastWriteMs, and a wait that
    // fails ends the loop.
    while (m_port->bytesToWrite() > 0 && waited.elapsed() < kLastWriteMs
           && m_port->waitForBytesWritten(int(kLastWriteMs - waited.elapsed())))
        ;
    m_port->close();
}

bool SerialPortManager::isOpen() const
{
    return m_port->isOpen();
}

QStringList SerialPortManager::availablePortNames() const
{
    QStringList names;
    const auto ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo &info : ports)
        names << info.portName();
    // On Linux portName() gives "ttyUSB0", so a configured "/dev/ttyUSB0" would not match the
    // list; an existing path is added just as it was configured.
    if (m_portName.contains(QLatin1Char('/')) && QFileInfo::exists(m_portName) && !names.contains(m_portName))
        names << m_portName;
    return names;
}

bool SerialPortManager::openConfiguredPort()
{
    return openPort(m_portName, m_baudRate, QSerialPort::Data8, QSerialPort::NoParity, QSerialPort::OneStop,
                    QSerialPort::NoFlowControl);
}

void SerialPortManager::openPortStart()
{
    if (!m_retryTimer) {
        m_retryTimer = new QTimer;
        m_retryTimer->setInterval(m_intervals.retryMs);
        connect(m_retryTimer, &QTimer::timeout, this, &SerialPortManager::onCheckSerialPortTimeout);
    }
    if (!m_ackTimer) {
        m_ackTimer = new QTimer;
        m_ackTimer->setInterval(m_intervals.ackMs);
        connect(m_ackTimer, &QTimer::timeout, this, &SerialPortManager::onCheckAckMessageTimeout);
    }
    // Runs even while the port is closed, so frames still pending go out again once it is back.
    m_ackTimer->start();
    if (availablePortNames().contains(m_portName)) {
        if (!openConfiguredPort()) {
            XLOG_WARN(QStringLiteral("openPort failed for [%1], start retry timer.").arg(m_portName));
            m_retryTimer->start();
        }
        return;
    }
    XLOG_DEBUG(QStringLiteral("not port name [%1],start check timer.").arg(m_portName));
    m_retryTimer->start();
}

bool SerialPortManager::openPort(const QString &name, int baudRate, QSerialPort::DataBits dataBits,
                                 QSerialPort::Parity parity, QSerialPort::StopBits stopBits,
                                 QSerialPort::FlowControl flowControl)
{
    if (m_port->isOpen()) {
        XLOG_DEBUG(QStringLiteral("Port is already open, closing it first."));
        m_port->close();
    }
    m_port->setPortName(name);
    if (!m_port->open(QIODevice::ReadWrite)) {
        XLOG_ERROR(QStringLiteral("Failed to open port:") + name + QStringLiteral(":") + m_port->errorString());
        return false;
    }
    m_port->setBaudRate(baudRate);
    m_port->setDataBits(dataBits);
    m_port->setParity(parity);
    m_port->setStopBits(stopBits);
    m_port->setFlowControl(flowControl);
    XLOG_INFO(QStringLiteral("Successfully opened and configured port:") + name);
    return true;
}

void SerialPortManager::onCheckSerialPortTimeout()
{
    if (!availablePortNames().contains(m_portName))
        return;
    // The name is listed, so one attempt is made; the timer goes on only if that fails.
    m_retryTimer->stop();
    if (!openConfiguredPort())
        m_retryTimer->start();
}

void SerialPortManager::handleError(QSerialPort::SerialPortError error)
{
    // QSerialPort can emit this signal with NoError too, as when open clears the last error.
    if (error == QSerialPort::NoError)
        return;
    XLOG_ERROR(m_port->errorString());
    if (error == QSerialPort::ResourceError) {
        // Unplugged: look for the port again until it returns.
        if (m_port->isOpen())
            m_port->close();
        if (m_retryTimer)
            m_retryTimer->start();
    }
}

void SerialPortManager::sendMessage(const QString &message)
{
    // Checked before framing, or a message that was never written would be recorded as pending and
    // sent later; with the port closed the message is dropped. If the write itself fails, the
    // frame stays pending for the resend timer.
    if (!m_port->isOpen()) {
        XLOG_ERROR(QStringLiteral("SerialPort not open!"));
        return;
    }
    sendData(m_framing.frame(message, QDateTime::currentDateTime()));
}

bool SerialPortManager::sendData(const QByteArray &data)
{
    if (!m_port->isOpen()) {
        XLOG_ERROR(QStringLiteral("SerialPort not open!"));
        return false;
    }
    XLOG_DEBUG(QStringLiteral("Sent:") + QString::fromUtf8(data));
    // write only queues the bytes: true means they were accepted, not that they have left the
    // port.
    if (m_port->write(data) != data.size()) {
        XLOG_ERROR(QStringLiteral("write data error: ") + m_port->errorString());
        return false;
    }
    return true;
}

void SerialPortManager::onCheckAckMessageTimeout()
{
    QString id;
    const QByteArray frame = m_framing.dueResend(QDateTime::currentDateTime(), &id);
    if (frame.isEmpty())
        return;
    XLOG_INFO(QStringLiteral("Resend msg:") + QString::fromUtf8(frame));
    // Only a resend that was accepted counts, so a closed port does not use up the frame's
    // maxResends.
    if (sendData(frame))
        m_framing.noteResent(id);
}

void SerialPortManager::handleReadyRead()
{
    const QByteArray bytes = m_port->readAll();
    XLOG_TRACE(QStringLiteral("Received:") + trelvo::text::fromGbkBytes(bytes));
    // A read may end inside a frame; the framing keeps that part, and the list holds whole
    // commands only.
    const QStringList commands = m_framing.feed(bytes);
    for (const QString &command : commands)
        emit sigMessageReceived(command);
}
