#include "QtSerialPort.h"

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
    const QString path = DevicePath(portName);
    if (path.isEmpty())
        return false;
    m_port->setPortName(path);
    if (!m_port->open(QIODevice::ReadWrite))
        return false;
    const bool set =
        m_port->setBaudRate(QSerialPort::Baud9600) && m_port->setDataBits(QSerialPort::Data8) &&
        m_port->setParity(QSerialPort::NoParity) && m_port->setStopBits(QSerialPort::OneStop) &&
        m_port->setFlowControl(QSerialPort::NoFlowControl);
    if (!set) {
        m_port->close();
        return false;
    }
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
    if (m_port->write(bytes) != bytes.size())
        return false;
    // Closing drops what Qt still buffers, so the bytes must be out first.
    while (m_port->bytesToWrite() > 0) {
        if (!m_port->waitForBytesWritten(kWriteTimeoutMs))
            return false;
    }
    return true;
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
