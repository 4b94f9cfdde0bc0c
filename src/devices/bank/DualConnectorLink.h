#pragma once

#include <functional>
#include <memory>

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QVariant>

// The DualConnector bank terminal component, as the till uses it: a link
// that exchanges packets with the terminal and a converter to the terminal's
// single-byte code page. The component itself exists only on Windows; behind
// this interface there is the simulator, chosen by a setting, or nothing.

// A request or response packet: its fields by their index in the component's
// method table (14 operation code, 38 amount, 115 printout, ...).
class SaPacket
{
public:
    void SetInt(int index, int value) { m_fields.insert(index, value); }
    void SetText(int index, const QString &value) { m_fields.insert(index, value); }
    bool Has(int index) const { return m_fields.contains(index); }
    int Int(int index) const { return m_fields.value(index).toInt(); }
    QString Text(int index) const { return m_fields.value(index).toString(); }
    const QMap<int, QVariant> &Fields() const { return m_fields; }

private:
    QMap<int, QVariant> m_fields;
};

// The field indexes the till reads and writes.
namespace SaAlan {
constexpr int OperationCode = 14;
constexpr int Status = 15;
constexpr int Amount = 38;
constexpr int Currency = 42;
constexpr int HostDate = 43;
constexpr int CardNumber = 45;
constexpr int Expiry = 47;
constexpr int AuthCode = 51;
constexpr int ReferenceNumber = 53;
constexpr int HostResponseCode = 55;
constexpr int ResponseText = 59;
constexpr int TerminalDate = 61;
constexpr int TerminalId = 64;
constexpr int MerchantId = 65;
constexpr int Printout = 115;
} // namespace SaAlan

class DualConnectorLink
{
public:
    virtual ~DualConnectorLink() = default;
    // A new packet; null when the component cannot make one.
    virtual std::unique_ptr<SaPacket> CreatePacket() = 0;
    // 0: the terminal is ready.
    virtual int Initialise() = 0;
    // One request and its response; 0 when done.
    virtual int Exchange(const SaPacket &request, SaPacket &response, int timeoutMs) = 0;
    virtual void Release() = 0;
    virtual int LastErrorCode() = 0;
    virtual QString LastErrorText() = 0;
    // The text in the terminal's single-byte code page.
    virtual QByteArray ToSingleByte(const QString &text) = 0;
};

using DualConnectorKaynagi = std::function<std::unique_ptr<DualConnectorLink>()>;

// The link of one operation: from the installed source, else the simulator
// when "DualConnectorSimulator" of Deployment.cfg names its scenario file,
// else none (null).
std::unique_ptr<DualConnectorLink> DualConnectorBaglantisiOlustur();
// Replaces the source (tests); an empty one restores the setting's.
void DualConnectorKaynaginiKur(DualConnectorKaynagi kaynak);
