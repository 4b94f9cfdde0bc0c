#pragma once

#include <memory>
#include <vector>

#include <QList>
#include <QString>
#include <QStringView>

#include "memdata/CellRow.h"
#include "memdata/FieldType.h"

// The item list's rows in a compact form for the rows of a memory table to
// read: a row is one record of fixed width (numbers in place, a text by its
// number), and the texts lie one after another in large shared blocks that
// the texts handed out keep alive. Half the memory of a value per cell, and
// the big lists fill as much faster, first touches of memory being dear.
class TListeKolonlari final : public CellSource
{
public:
    // Integer, Float and String fields (any other kind reads as NULL); the
    // hidden ones after them are kept for the loader only, rows never show them.
    explicit TListeKolonlari(const QList<FieldDef> &alanlar, const QList<FieldDef> &gizliler = {});
    TListeKolonlari(const TListeKolonlari &) = delete;
    TListeKolonlari &operator=(const TListeKolonlari &) = delete;
    ~TListeKolonlari() override;

    int FieldCount() const override { return m_gorunen; }
    QVariant Value(int row, int field) const override;
    double Number(int row, int field) const override;

    int SatirSayisi() const { return m_satirSayisi; }
    // A new last row, a copy of the row before (NULL throughout for the first).
    int SatirEkle();
    // Writes a value as MemTable::Coerce gives it for the field's kind.
    void Yaz(int satir, int alan, const QVariant &deger);
    void YazSayi(int satir, int alan, int deger);
    bool Bos(int satir, int alan) const;
    int Sayi(int satir, int alan) const; // an Integer field's value, 0 for NULL

    // Puts the rows in the order of `sira` (every row once), in place.
    void Sirala(const std::vector<int> &sira);
    // A list of `satirlar` alone, in that order, with only the texts they hold.
    std::unique_ptr<TListeKolonlari> Secilenler(const std::vector<int> &satirlar) const;

    // Texts by number; 0 is NULL.
    quint32 MetinEkle(QStringView metin);
    void YazMetin(int satir, int alan, quint32 metin);
    quint32 Metni(int satir, int alan) const;
    QStringView Metin(quint32 metin) const;

private:
    struct Yer
    {
        FieldType tur;
        int ofset;
        int bosBiti; // Integer and Float: the bit of NULL among the row's flags
    };
    struct Konum
    {
        quint32 blok;
        quint32 ofset;
        qint32 uzunluk; // -1 for a null text
    };
    static constexpr int kSatirBlogu = 4096;     // rows per block of records
    static constexpr int kKonumBlogu = 4096;     // texts per block of their places
    static constexpr int kKarakterBlogu = 65536; // characters per block of texts

    char *Kayit(int satir) const;
    const Konum &KonumOf(quint32 metin) const;
    void BosYap(char *kayit, const Yer &yer, bool bos);

    TListeKolonlari() = default;

    std::vector<Yer> m_yerler;
    int m_gorunen = 0;
    int m_kayitBoyu = 0;
    int m_bayrakOfseti = 0;
    int m_satirSayisi = 0;
    std::vector<std::unique_ptr<char[]>> m_kayitlar;
    quint32 m_metinSayisi = 0;
    std::vector<std::unique_ptr<Konum[]>> m_konumlar;
    // The blocks of characters, each a text buffer of Qt's with one reference
    // of ours; a text handed out takes one more.
    struct Blok
    {
        QTypedArrayData<char16_t> *baslik;
        char16_t *veri;
        qsizetype boy;
    };
    std::vector<Blok> m_bloklar;
    qsizetype m_bosYer = 0; // characters left in the last block
};
