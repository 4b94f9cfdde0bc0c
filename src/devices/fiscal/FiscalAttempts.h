#pragma once

#include <QString>

#include "DeviceAttempts.h"

class TECRUtility;

// A receipt's lines request (code 8) and payments request (code 9) are written
// down as attempts of the document at "FISCAL" ("LINES", "PAYMENTS") before
// they go out. A reply that is lost, cut, unreadable or that lacks the
// receipt's numbers leaves the attempt open; what the store holds then tells
// the next print of the same document where its receipt stands.

inline const QString kMaliCihaz = QStringLiteral("FISCAL");
inline const QString kMaliSatirIslemi = QStringLiteral("LINES");
inline const QString kMaliOdemeIslemi = QStringLiteral("PAYMENTS");

// Where a document's receipt stands by its attempts.
enum class TMaliFisDurumu {
    Yok,          // nothing on the device (or only refused requests): the session flag decides
    SatirlarAcik, // the lines went out, their answer is not known: cancel before they go again
    FisAcik,      // the lines are on the device, the payments not yet
    OdemeAcik,    // the payments went out, their answer is not known: the device is asked first
    Kapandi,      // the receipt is closed: nothing goes again, the numbers are in the record
};

struct TMaliFisKaydi
{
    TMaliFisDurumu Durum = TMaliFisDurumu::Yok;
    TCihazDenemesi Deneme; // the attempt that decided it
};

TMaliFisKaydi MaliFisKaydi(const QString &belgeGuid, Database *db = nullptr);

// The device's numbers of a receipt (or of its last receipt, as a check reply
// gives them) as they are kept in a record's answer.
struct TMaliFisNumaralari
{
    QString Zno;
    QString FisNo;
    QString EjNo;
    QString FisGuid;
    QString KasaSicilNo;
    QString OdemeIdleri;
    QString MalzemeIdleri;
    // Both the Z number and the receipt number are whole numbers.
    bool Okunur() const;
};

TMaliFisNumaralari CevaptakiNumaralar(const TECRUtility &u);
// The record's answer: what was known before the request (the device's last
// receipt), the numbers of the reply, then the masked reply itself.
QString KayitCevabi(const TMaliFisNumaralari &onceki, const TMaliFisNumaralari &cevap,
                    const QString &maskeliCevap);
TMaliFisNumaralari KayittakiOnceki(const QString &kayitCevabi);
TMaliFisNumaralari KayittakiNumaralar(const QString &kayitCevabi);
// The device's reply as the record keeps it (masked, possibly shortened).
QString KayittakiCevap(const QString &kayitCevabi);

// How a receipt request ended by the link's outcome and the reply: Tamam
// when the device says "0" (and, with `numaraGerekli`, gives both numbers);
// Reddedildi when it refused or the request never left; Belirsiz otherwise.
// `hata` gets the cashier's text of a Belirsiz end.
TGonderimSonucu MaliCevapSonucu(const TECRUtility &u, bool numaraGerekli, bool satirlar,
                                QString &hata);

// The fate of an open payments request from the device's last receipt as the
// printer check reported it before (in the record) and now: one receipt more
// in the same Z is this one; the same receipt means it never closed; anything
// else, or numbers the device does not give, cannot be told.
TDenemeSonucu OdemeSonucunuBul(const TCihazDenemesi &deneme, const TMaliFisNumaralari &simdi);

// What the cashier checks when the device cannot tell.
QString MaliFisKontrolMetni();
// The payment ids of a payments request, "@"-separated.
QString OdemeIstegiIdleri(const QString &istek);
