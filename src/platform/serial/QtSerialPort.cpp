#include "QtSerialPort.h"

#include <QElapsedTimer>
#include <QSerialPort>

QtSerialPort::QtSerialPort()
    : m_port(std::make_unique<QSerialPort>())
{
}

QtSerialPort::~QtSerialPort()
{
    Close();
}

bool QtSerialPort::Open(const QString &portName)
{
    if (m_port->isOpen())
        return true;
    m_error.clear();
    const QString path = DevicePath(portName);
    if (path.isEmpty()) {
        m_error = portName + QStringLiteral(": no such port");
        return false;
    }
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite)) {
        m_error = path + QStringLiteral(": ") + m_port->errorString();
        return false;
    }
    const bool set = m_port->setBaudRate(BaudRate()) && m_port->setDataBits(QSerialPort::Data8) &&
                     m_port->setParity(QSerialPort::NoParity) &&
                     m_port->setStopBits(QSerialPort::OneStop) &&
                     m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        m_error = path + QStringLiteral(": ") + m_port->errorString();
        m_port->close();
        return false;
    }
    // A closed port takes no bytes: what a pty kept for it meanwhile is stale.
    m_port->clear(QSerialPort::Input);
    // A pty has no modem lines: lowering them fails there, and the port still
    // carries the bytes.
    m_port->setDataTerminalReady(false);
    m_port->setRequestToSend(false);
    m_port->clearError();
    return true;
}

bool QtSerialPort::IsOpen() const
{
    return m_port->isOpen();
}

bool QtSerialPort::Write(const QByteArray &bytes)
{
    if (!m_port->isOpen())
        return false;
    if (bytes.isEmpty())
        return true;
    if (m_port->write(bytes) != bytes.size()) {
        m_error = m_port->errorString();
        return false;
    }
    // Closing drops what Qt still buffers, so the bytes must be out first.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(kWriteTimeoutMs)) {
            m_error = m_port->errorString();
            return false;
        }
    }
    return true;
}

bool QtSerialPort::Read(int waitMs, int maxBytes, QByteArray &bytes)
{
    bytes.clear();
    if (!m_port->isOpen()) {
        m_error = QStringLiteral("the port is not open");
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    for (qint64 left = waitMs; left > 0; left = waitMs - waited.elapsed()) {
        // A quiet line is no error: the wait simply runs out.
        if (!m_port->waitForReadyRead(int(left)) && m_port->error() != QSerialPort::NoError &&
            m_port->error() != QSerialPort::TimeoutError) {
            m_error = m_port->errorString();
            m_port->clearError();
            return false;
        }
    }
    m_port->clearError();
    if (maxBytes > 0)
        bytes = m_port->read(maxBytes);
    return true;
}

QString QtSerialPort::ErrorText() const
{
    return m_error;
}

bool QtSerialPort::SetDtr(bool on)
{
    if (!m_port->isOpen())
        return false;
    const bool set = m_port->setDataTerminalReady(on);
    m_port->clearError();
    return set;
}

void QtSerialPort::Close()
{
    if (m_port->isOpen())
        m_port->close();
}
