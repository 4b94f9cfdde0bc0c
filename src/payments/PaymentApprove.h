#pragma once

#include <functional>

#include <QSet>
#include <QString>

#include "memdata/MemTable.h"

class Database;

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
    void SatiriOnaylandiYap();
    void SatiriYazdir();

    Database *m_db = nullptr;
    bool m_yukleniyor = false;
    int m_ficheRef = 0;
    int m_ficheType = 0;
    // Collections the ERP took whose approval could not be written here.
    QSet<int> m_erpdeIslenenler;
};
