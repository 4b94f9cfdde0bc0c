#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "EDocumentSenders.h"
#include "Session.h"

class Database;

// The session values the e-document run and the builder read, taken once per run.
struct TEBelgeAyarlari
{
    EFaturaParametreleri EInv;
    int EntegratorTipi = 0; // 0: none chosen yet
    QString KSCODE;
    // The folder the style sheets must lie in (absolute).
    QString StilSayfasiKlasoru;

    static TEBelgeAyarlari Oturumdan(const SessionValues &s);
};

// The Deployment.cfg setting of the style sheets' folder ("XSLT" under the
// program folder unless it says otherwise; a relative value is taken from the
// program folder).
QString StilSayfasiKlasoruGetir();

enum class TUblSonucu {
    Olustu,
    BaslikYok,             // no header row: the document's customer card is missing
    BelgeNoGecersiz,       // RECEIPTNR cannot name the file
    BelgeAnahtariGecersiz, // CONTROLGUID is no GUID: no key to send it under
    StilSayfasiHatasi,     // the style sheet cannot be embedded: the run ends
    SorguHatasi            // a query failed: the run ends
};

// One built document and the values the run passes on.
struct TUblBelgesi
{
    TUblSonucu Sonuc = TUblSonucu::SorguHatasi;
    QString Hata; // why it was not built (never a password)

    QString BelgeNo;       // RECEIPTNR
    QString BelgeAnahtari; // CONTROLGUID without braces, upper case
    QDateTime Tarih;       // DATE_
    TEBelgeTuru Tur = TEBelgeTuru::EArsiv;
    QString PostaKutusuEtiketi; // the customer's POSTLABELCODE, may be empty
    QString MusteriVergiNo;     // as written into the document ("11111111111" when blank)

    // The whole text: lines ended by CR LF, the last one too; no XML declaration.
    QString Metin;
    // The file's bytes: UTF-8 with the byte-order mark.
    QByteArray Baytlar() const;
};

// Builds the sales document `logicalRef` as a UBL-TR invoice from the templates,
// reading the store through `db` (the run's connection).
TUblBelgesi UblBelgesiOlustur(Database &db, int logicalRef, const TEBelgeAyarlari &ayarlar);

// Reads the style sheet at `yol` for embedding: it must be a ".xsl" or
// ".xslt" file of at most 1 MB inside `klasor` (a relative path is taken from
// there). False with the reason, which names the path.
bool StilSayfasiniOku(const QString &yol, const QString &klasor, QByteArray &baytlar,
                      QString &dosyaAdi, QString &hata);
