#pragma once

#include <array>

#include <QString>
#include <QVariantMap>

class Database;

// A customer card as the card screen edits it, without widgets: the
// `BV_CUSTOMER` row, the employed family member (`BV_CUSREFERENCE` `TYPE_` 2)
// and the three references (`TYPE_` 1, `LINENR` 1 to 3), each a map of column
// to value; absent columns are NULL.
struct TMusteriKartiKaydi
{
    int iCustomerRef = 0; // 0 for a new customer
    QVariantMap Musteri;
    QVariantMap Aile;
    std::array<QVariantMap, 3> Referanslar;
    int AileRef = 0; // LOGICALREF of the stored rows, 0 when none
    std::array<int, 3> ReferansRef{0, 0, 0};
};

// The card's pages, in order.
enum class TMusteriKartiSayfasi {
    GenelBilgiler,
    AdresBilgileri,
    KisiselBilgiler,
    CalisanAileBireyleri,
    ReferansBilgileri,
    KimlikBilgileri,
    OzelkodBilgileri,
};

// Reads the customer and its family and reference rows; false when the
// customer is not there or the read failed.
bool MusteriKartiniOku(int customerRef, TMusteriKartiKaydi &kayit, Database *baglanti = nullptr);

// The first check of the save that fails: its text, the page and the column to
// focus. Empty text when every check passes. `dogumTarihiBos` tells whether the
// birth-date box is empty (the compulsory rule reads the box, not the row).
struct TMusteriKartiHatasi
{
    QString Metin;
    TMusteriKartiSayfasi Sayfa = TMusteriKartiSayfasi::GenelBilgiler;
    QString Kolon;
    bool Var() const { return !Metin.isEmpty(); }
};
TMusteriKartiHatasi MusteriKartiniDenetle(const TMusteriKartiKaydi &kayit, bool otomatikKartNo,
                                          bool yeniKayit, bool dogumTarihiBos,
                                          Database *baglanti = nullptr);

// Writes the card in one transaction (`TYPE_` 1, `MODIFIEDDATE` now,
// `TRANSFERED` 0, NULL texts as empty text, a new `CONTROLGUID` and, with
// `otomatikKartNo`, a generated card number for a new customer). On success
// the customer's LOGICALREF; 0 with the message in `hata` after a rollback.
int MusteriKartiniKaydet(TMusteriKartiKaydi &kayit, bool otomatikKartNo, QString &hata,
                         Database *baglanti = nullptr);

// Whether another customer than `haric` has this TAXNR (trimmed, bound).
bool AyniVergiNoluMusteriVarMi(const QString &vergiNo, int haric, Database *baglanti = nullptr);
