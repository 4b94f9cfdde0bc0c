#pragma once

#include <optional>

#include <QDateTime>
#include <QList>
#include <QString>

class Database;

// One record sent to the ERP whose reference is not written back yet.
struct TErpDenemesi
{
    QString Islem; // the service operation
    QString Adim;  // the step of the run
    QString Tablo;
    qint64 Kayit = 0; // LOGICALREF of the record
    QString Guid;     // the CONTROLGUID it went out with
    int Deneme = 0;
    QDateTime Ilk;
    QDateTime Son;
};

// The ERP transfer's attempts, kept in the store (BV_ERPATTEMPT): written
// before a record goes out, removed in the transaction that writes its
// reference. The service books a CONTROLGUID once and answers a repeat with
// the reference it gave, so a record whose answer was lost (or whose till died
// before the write-back) goes again with the GUID of its open attempt and is
// never booked twice.
class TErpDenemeleri
{
public:
    TErpDenemeleri(Database &db, const QString &kasaKodu);

    // Before the call: `guid` comes in as the record's own and leaves as the one
    // to send: an open attempt's, else the record's, else a new one, written
    // into the record (to the disk) before anything goes out.
    bool Baslat(const QString &islem, const QString &adim, const QString &tablo, qint64 kayit,
                QString &guid, QString &hata);
    // Inside the write-back's transaction.
    bool Kapat(const QString &islem, const QString &tablo, qint64 kayit, QString &hata);

    std::optional<TErpDenemesi> Bul(const QString &islem, const QString &tablo, qint64 kayit,
                                    QString *hata = nullptr);
    QList<TErpDenemesi> Acik(QString *hata = nullptr);

    // A store made before the attempts existed gets the table at the first write.
    static bool TabloHazir(Database &db, QString &hata);

private:
    bool KayidaGuidYaz(const QString &tablo, qint64 kayit, QString &guid, QString &hata);

    Database &m_db;
    QString m_kasaKodu;
    bool m_tabloHazir = false;
};
