#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include "DesignReport.h"
#include "ReceiptDesignForm.h"

class Database;
class MemTable;

// The end-of-day prints computed from the stored receipts: the Z and X
// reports, their closure records, the monthly Z report and the cash-box
// control tape. Every value travels as a bound parameter; the documents of a
// Z are read once and summed here, the running totals are summed by the
// database.

// The arguments of a Z or X report; the first five only fill EMQ_Bilgileri.
struct TZRaporArgumanlari
{
    QString strNKAUretimNo;
    QString strEMQVergiNo;
    QString strNKAKayitNo;
    QDateTime dtAktivasyonTarihi;
    QString strEMQNo;
    QString strCashBoxClosureGuid;
    int iZNo = 0; // 0: the Z just closed
    bool boolYazdir = true;
};

// What the reports take from the session, so that a test can set it.
struct TZRaporOrtami
{
    QString KSCODE;
    QString CashierCode;
    QString CashierName;
    int BRANCH = 0;
    bool CashBoxModu = false;
    KasaKimligi Kasa;
    QDate Bugun;
    static TZRaporOrtami Oturumdan();
};

// The cash box's identity as its connection holds it; empty until the
// device side installs a reader.
std::function<KasaKimligi()> &KasaKimligiOkuyucu();

using TSatir = QHash<QString, QVariant>;

// The Z/X design form: every pipeline declared, filled by Hazirla.
class TFormXZReport
{
public:
    TFormXZReport();

    // Runs the report's reads for Z number `zNo` (already resolved). False
    // when a read that the closure record needs failed (its message shown).
    bool Hazirla(Database &db, int zNo, bool zRaporu, const TZRaporArgumanlari &arg,
                 const TZRaporOrtami &ortam);
    // The cash-box closure of step 5 and the cash-box identity.
    void KasaBilgileriniHazirla(Database &db, int zNo, const TZRaporArgumanlari &arg,
                                const TZRaporOrtami &ortam);

    // One-row pipelines by name: their values by field.
    TSatir Tek(const QString &pipeline) const { return m_tek.value(pipeline); }
    const TRaporTasarimi &Rapor() const { return m_rapor; }
    TRaporTasarimi &Rapor() { return m_rapor; }
    bool Eksik() const { return m_eksik; }

    static QStringList PipelineNames();

private:
    void Doldur(const QString &pipeline, const QList<TSatir> &rows);

    TRaporTasarimi m_rapor;
    QHash<QString, TSatir> m_tek;
    bool m_eksik = false;
};

// True when a Z closure (TYPE_ 0) of the number exists.
bool ZKapanisKaydiVarMi(Database &db, int zNo);

// Writes the kind 0 record from the filled form in one transaction. Empty
// on success, the reason otherwise (nothing written).
QString ZKapanisKaydiYaz(Database &db, const TFormXZReport &form, int zNo,
                         const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam);

// Both codes that the closure records store as numbers must be whole
// numbers; false with the message to show.
bool KapanisKodlariGecerliMi(const QString &ksCode, const QString &cashierCode,
                             QString *mesaj = nullptr);

// The Z report; empty on success, the error otherwise (also shown).
QString ZRaporuCalistir(Database &db, const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam);
// The X report of the current Z.
QString XRaporuCalistir(Database &db, const TZRaporArgumanlari &arg, const TZRaporOrtami &ortam);

// The monthly Z report form between two dates (inclusive).
TRaporTasarimi AylikZRaporu(Database &db, const QDate &ilk, const QDate &son,
                            const TZRaporOrtami &ortam, bool *tamam = nullptr);
QString AylikZRaporuCalistir(Database &db, const QDate &ilk, const QDate &son,
                             const TZRaporOrtami &ortam);

// The control tape form from the cash box's two tables.
TRaporTasarimi KontrolBandiRaporu(const QStringList &baslik, const MemTable *tape,
                                  const MemTable *data, const TZRaporOrtami &ortam);
QString KontrolBandiCalistir(const QStringList &baslik, const MemTable *tape, const MemTable *data,
                             const TZRaporOrtami &ortam);

// The bank end-of-day slip form (type 16).
TRaporTasarimi KrediKartiGunSonuRaporu(int ksCode, int cashierCode, int branch,
                                       const QDateTime &date, const QString &metin,
                                       const QStringList &baslik, const QString &altBilgi);
// Prints it through the designs of type 16 when there are any.
bool KrediKartiGunSonuBas(TRaporTasarimi rapor);

// True for the empty GUID "{00000000-0000-0000-0000-000000000000}".
bool GuidBosMu(const QUuid &guid);
bool GuidBosMu(const QString &guid);
