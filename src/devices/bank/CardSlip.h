#pragma once

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Database;

// The card slip record that the slip designs print (dxMemSlip), each text cut
// to its field's size.
struct TKrediKartiSlipKaydi
{
    int KSCODE = 0;
    int CASHIERCODE = 0;
    int BRANCHCODE = 0;
    QDateTime DATE_;
    QString CARDNO;           // 40
    QString CARDOWNER;        // 100
    QString AID;              // 50
    QString CARDEXPIRYDATE;   // 10
    QString AUTHCODE;         // 100
    QString REFERENCENUMBER;  // 100
    QString RESPONSECODEHOST; // 50
    QString TERMINALID;       // 50
    QString MERCHANTID;       // 50
    QString STATUS;           // 100
    QDateTime HOSTDATE;
    QDateTime TERMINALDATE;
    double AMOUNT = 0;
    QString TEXTRESPONSE; // 2500
    QString CARDNAME;     // 100
    QString DOCTYPE;      // 100
};

// One line of the terminal's response text under its printed label
// (dxMemSlipResponse).
struct TSlipYanitSatiri
{
    QString TAG;   // 250
    QString VALUE; // 250
};

// What a slip print hands to the printing subsystem: the design type to
// offer (15 card slip, 17 transaction slip, 16 end of day), the record, its
// response rows and the header (LINE1-LINE6) and footer (LINE1) lines.
struct TKartSlipiBaskisi
{
    int DizaynTipi = 15;
    TKrediKartiSlipKaydi Kayit;
    QList<TSlipYanitSatiri> Yanitlar;
    QStringList BaslikSatirlari;
    QString AltBilgi;
};

// The end-of-day slip (dxMemEndDay) and its header and footer lines.
struct TGunSonuBaskisi
{
    int KSCODE = 0;
    int CASHIERCODE = 0;
    int BRANCHCODE = 0;
    QDateTime DATE_;
    QString Metin;
    QStringList BaslikSatirlari;
    QString AltBilgi;
};

// The printing subsystem's side: it shows the design chooser for the print
// and prints. Until it is installed nothing is printed; the records are built
// and stored all the same. Called on the UI thread.
struct TKartSlipiYazdirmaServisi
{
    std::function<void(const TKartSlipiBaskisi &)> SlipYazdir;
    std::function<void(const TGunSonuBaskisi &)> GunSonuYazdir;
};
TKartSlipiYazdirmaServisi &KartSlipiYazdirmaServisi();

// The response text laid out in rows under the bilingual labels.
QList<TSlipYanitSatiri> SlipYanitSatirlari(const QString &responseText);

// The slip detail text of BV_STPAYMENT.SLIPDTL: 22 fields, each followed by
// ";". A ";" inside a value becomes "," so that the fields keep their places.
QString SlipDetayMetni(const TKrediKartiSlipKaydi &kayit, int belgeTipi);

// "yyyymmdd hh:nn:ss" with the locale's time separator, and back by position
// (raises std::invalid_argument on text that does not fit).
QString TarihiSlipMetnineCevir(const QDateTime &date);
QDateTime SlipMetnindenTarihAl(const QString &text);

// The text with "/" added when its last character is not "/".
QString SonaEgikCizgiEkle(const QString &text);

// The card slip of an approved payment: builds the record and the slip detail
// text (returned in `strSlipDetay`), and prints from the designs of type 15
// when there are any. UI thread (a worker is handed over).
void KrediKartiSlipiYazdir(QString &strSlipDetay, quint8 belgeTipi, const QString &kartNo,
                           const QString &kartSahibi, const QString &aid,
                           const QString &sonKullanma, const QString &authCode,
                           const QString &referansNo, const QString &hostCevapKodu,
                           const QString &terminalId, const QString &merchantId,
                           const QString &durum, const QString &cevapMetni, const QString &kartAdi,
                           const QDateTime &hostTarihi, const QDateTime &terminalTarihi,
                           double tutar);
// The slip of a transaction that was not approved (designs of type 17).
void KrediKartiIslemSlipiYazdir(quint8 belgeTipi, const QString &kartNo, const QString &kartSahibi,
                                const QString &aid, const QString &sonKullanma,
                                const QString &authCode, const QString &referansNo,
                                const QString &hostCevapKodu, const QString &terminalId,
                                const QString &merchantId, const QString &durum,
                                const QString &cevapMetni, const QString &kartAdi,
                                const QDateTime &hostTarihi, const QDateTime &terminalTarihi,
                                double tutar);

// The bank end-of-day slip: with `kaydet` the closure row (BV_CLOSURE TYPE_ 1,
// ZNO the bank end-of-day counter now) is written first; then it prints from
// the designs of type 16 when there are any. False when the row could not be
// written (`hata` says why). UI thread (a worker is handed over).
bool KrediKartiGunSonuYazdir(const QString &metin, bool kaydet, QString *hata = nullptr);
