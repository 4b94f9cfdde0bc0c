#pragma once

#include <functional>

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class MemTable;

// Prints every gift cheque (`BV_PUANLINE` `TYPE_` 2) of the receipt from the
// gift-cheque design (report type 12), one print job per cheque; nothing
// without a design (SlipForms.cpp).
void HediyeCekleriniYazdir(int iSTFicheRef);

// The reports of the fiscal day that the device menus hand over: the till's
// own Z, X and monthly reports built from the stored receipts, and the cash
// box's control tape. The printing subsystem builds the report, writes the Z
// closure record, offers the designs and prints.
struct TMaliRaporIstegi
{
    // "ZRaporuYazdir", "XRaporuYazdir", "AylikZRaporuYazdir", "KontrolBandiYazdir"
    QString Rutin;
    QString strNKAUretimNo;
    QString strEMQVergiNo;
    QString strNKAKayitNo;
    QDateTime dtAktivasyonTarihi;
    QString strEMQNo;
    QString strCashBoxClosureGuid;
    int iZNo = 0; // 0: the Z just closed
    bool boolYazdir = true;
    QDate dtIlkTarih;
    QDate dtSonTarih;
    // Control tape: its header lines (EXP1-EXP6 of the receipt header, the
    // branch, till and cashier codes) and the two tables it was filled into;
    // the tables live for the call only.
    QStringList BaslikSatirlari;
    const MemTable *dxMemControlTape = nullptr;
    const MemTable *dxMemControlTapeData = nullptr;
};
// Returns the error the report raised, empty when there was none.
using MaliRaporHizmeti = std::function<QString(const TMaliRaporIstegi &)>;
void MaliRaporHizmetiniKur(MaliRaporHizmeti hizmet);

// The Z report of `iZNo` (0: the Z just closed); with `boolYazdir` off it only
// writes the closure record. False with the report's error in `hata`.
bool ZRaporuYazdir(const QString &strNKAUretimNo, const QString &strEMQVergiNo,
                   const QString &strNKAKayitNo, const QDateTime &dtAktivasyonTarihi,
                   const QString &strEMQNo, const QString &strCashBoxClosureGuid, int iZNo,
                   bool boolYazdir, QString *hata = nullptr);
// The X report of the current Z.
void XRaporuYazdir(const QString &strNKAUretimNo, const QString &strEMQVergiNo,
                   const QString &strNKAKayitNo, const QDateTime &dtAktivasyonTarihi,
                   const QString &strEMQNo);
// The monthly report of the stored receipts between the two dates.
void AylikZRaporuYazdir(const QDate &dtIlkTarih, const QDate &dtSonTarih);
// The control tape filled by the cash box, under the receipt header lines.
void KontrolBandiYazdir(const MemTable &dxMemControlTape, const MemTable &dxMemControlTapeData);

// True when the current Z has a held receipt (CANCELLED 2) or the held-sale
// journal has any row: the Z report of the cash box must wait.
bool ZRaporuKapanmamisBelgeVarMi();

// The header and footer lines of the slip and report forms as they go to the
// printer: when the printer has no Turkish letters (PRINTTRSUPPORT 0) each
// line has its Turkish letters exchanged.
void RaporSatirlariniHazirla(QStringList &satirlar);
QString RaporSatiriniHazirla(const QString &satir);
