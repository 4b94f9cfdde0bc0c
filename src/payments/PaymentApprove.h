#pragma once

#include <functional>

#include <QSet>
#include <QString>

#include "memdata/MemTable.h"

class Database;
class QDateTime;

// One till at a time sends an installment collection to the ERP: it claims the
// row first (`CLAIMKSCODE`, `CLAIMDATE` of `BV_APPAYTRANS`) in one conditional
// update. A claim older than this is taken over by another till: its holder was
// killed, or left it after a send without an answer (the ERP operation's own
// time-out is 20 minutes).
constexpr int kTahsilatSahiplenmeSuresiSn = 30 * 60;

enum class TTahsilatSahiplenme {
    Alindi,        // nobody held it: this till sends it
    YenidenAlindi, // this till held it, or another till's claim was stale: an
                   // earlier send may have reached the ERP
    BaskaKasada,   // another till holds it
    Onaylanmis,    // approved already
    Yok,           // no such waiting collection
    Hata,          // the store did not answer (`hata`)
};
// `simdi` is the store server's time; `sahip` receives the holding till.
TTahsilatSahiplenme TaksitTahsilatiniSahiplen(Database &db, int ref, const QString &kasaKodu,
                                              const QDateTime &simdi, QString &hata,
                                              QString *sahip = nullptr);
// Gives back the claim of `kasaKodu` on a collection still waiting.
bool TaksitTahsilatiniBirak(Database &db, int ref, const QString &kasaKodu, QString &hata);

// The documents that wait for payment approval, without widgets: held sales
// (`BV_STFICHE` `CANCELLED` 2, `APPROVETYPE` 1) and installment collections
// (`BV_APPAYTRANS` `APPROVETYPE` 1), their payments, and the installment
// payment records sent to the ERP. Approval sets `APPROVETYPE` 2.
class TOnayBekleyenBelgeler
{
public:
    TOnayBekleyenBelgeler();

    MemTable dxMemDocs;
    MemTable dxMemParcaliOdeme;
    MemTable dxMemTaksitOdemesi;

    // The receipt number dialog; unset: TformReceiptNr.
    std::function<bool(QString &strMakbuzNo)> MakbuzNoGirisi;

    // Fills the three tables from `db` (null: the session's store connection);
    // false with the database's message shown.
    bool OnayBekleyenleriYukle(Database *db = nullptr);
    // The payments and the installment payment record of the current document only.
    void OdemeleriFiltrele();

    // "Onayla" and "Yazdır" on the current document row.
    void Onayla();
    void Yazdir();

private:
    void SatisiOnayla(Database &db, int ref, const QString &makbuzNo);
    void TaksitOdemesiniOnayla(Database &db, int ref, const QString &makbuzNo);
    bool TahsilatiSahiplen(Database &db, int ref);
    void TahsilatiBirak(Database &db, int ref);
    void SatiriOnaylandiYap();
    void SatiriYazdir();

    Database *m_db = nullptr;
    bool m_yukleniyor = false;
    int m_ficheRef = 0;
    int m_ficheType = 0;
    // Collections the ERP took whose approval could not be written here.
    QSet<int> m_erpdeIslenenler;
};
