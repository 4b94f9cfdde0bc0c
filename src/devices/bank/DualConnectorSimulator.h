#pragma once

#include <mutex>

#include <QList>
#include <QString>

#include "DualConnectorLink.h"

class QJsonObject;

// What the simulated terminal does, and what it was asked. Shared by the
// links of one scenario, which may run on a worker thread.
struct TDualConnectorSenaryosu
{
    bool PaketYok = false;  // no packet can be made
    int InitSonucu = 0;     // Initialise's result
    int ExchangeSonucu = 0; // Exchange's result
    int HataKodu = 0;       // the last error the link reports
    QString HataMetni;
    int GecikmeMs = 0; // how long an exchange takes
    // The response fields of a sale or refund and of the end of day (59).
    QMap<int, QVariant> Yanit;
    QMap<int, QVariant> GunsonuYaniti;
    // A JSON lines file that gets every call, when set.
    QString Gunluk;

    // An approved card payment and an end of day with the terminal's printout.
    static TDualConnectorSenaryosu Varsayilan();
    // The default with the members of a scenario file laid over it:
    // {"packetMissing", "init", "exchange", "errorCode", "errorText", "delayMs",
    //  "response": {"15": 1, "45": "...", ...}, "endOfDay": {...}, "journal"}.
    static TDualConnectorSenaryosu JsondanOku(const QJsonObject &o);
};

struct TDualConnectorCagrisi
{
    QString ad; // "init", "exchange", "release"
    QMap<int, QVariant> istek;
    int zamanAsimi = 0;
};

class TDualConnectorSimulatorDurumu
{
public:
    explicit TDualConnectorSimulatorDurumu(TDualConnectorSenaryosu senaryo = {})
        : m_senaryo(std::move(senaryo))
    {
    }
    TDualConnectorSenaryosu Senaryo() const;
    void SenaryoyuDegistir(const TDualConnectorSenaryosu &senaryo);
    QList<TDualConnectorCagrisi> Cagrilar() const;
    void Kaydet(const TDualConnectorCagrisi &c);

private:
    mutable std::mutex m_mutex;
    TDualConnectorSenaryosu m_senaryo;
    QList<TDualConnectorCagrisi> m_cagrilar;
};

class DualConnectorSimulator : public DualConnectorLink
{
public:
    explicit DualConnectorSimulator(std::shared_ptr<TDualConnectorSimulatorDurumu> durum);

    std::unique_ptr<SaPacket> CreatePacket() override;
    int Initialise() override;
    int Exchange(const SaPacket &request, SaPacket &response, int timeoutMs) override;
    void Release() override;
    int LastErrorCode() override;
    QString LastErrorText() override;
    // Latin-1; what it cannot hold becomes "?".
    QByteArray ToSingleByte(const QString &text) override;

private:
    std::shared_ptr<TDualConnectorSimulatorDurumu> m_durum;
    TDualConnectorSenaryosu m_senaryo; // as it stood when the link was made
};
