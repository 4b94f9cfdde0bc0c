#pragma once

#include <optional>

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

#include "EDocumentSenders.h"

// One document handed to its sender whose outcome is not written back yet.
struct TGonderimKaydi
{
    QString BelgeAnahtari; // the sender's key
    int LogicalRef = 0;
    QString BelgeNo;
    TEBelgeTuru Tur = TEBelgeTuru::EArsiv;
    int Entegrator = 0;
    QDateTime IlkDeneme;
    int Deneme = 0;     // how many times it was handed over
    QByteArray Baytlar; // the file as it went out: a repeat sends these again
};

// The attempts of the send run, kept in the e-document folder ("Defter/", one
// file per document key), each on the disk before its sender is called and
// removed once the outcome is written back. A record still there at the next
// run is a document the integrator may already hold.
class TGonderimDefteri
{
public:
    explicit TGonderimDefteri(const QString &belgeKlasoru);

    // Makes the folder and reads the records; a record left half-written by a
    // power cut is dropped (its sender was never called).
    bool Ac(QString &hata);
    std::optional<TGonderimKaydi> Bul(const QString &belgeAnahtari) const;
    QList<TGonderimKaydi> Kayitlar() const;
    // On the disk when it answers true.
    bool Kaydet(const TGonderimKaydi &kayit, QString &hata);
    bool Sil(const QString &belgeAnahtari, QString &hata);

    QString Klasor() const { return m_klasor; }

private:
    QString Dosya(const QString &belgeAnahtari) const;

    QString m_klasor;
    QList<TGonderimKaydi> m_kayitlar;
};
