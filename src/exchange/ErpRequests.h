#pragma once

#include <memory>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include "memdata/FieldType.h"

class MemTable;

// The columns of one request document of the ERP transfer, in the order the
// service reads them, each with the kind its text is written in.
class TErpIstekKolonlari
{
public:
    struct Kolon
    {
        QString Ad;
        FieldType Tur = FieldType::String;
        bool SadeceTarih = false; // the date part, at 00:00:00
    };

    // "LOGICALREF, DATE_ D, TOWNNAME t": a name alone takes the kind the first
    // of `tablolar` that declares it gives it; "i" integer, "l" large integer,
    // "f" number, "t" text, "d" date and time, "D" date only, "g" GUID text.
    TErpIstekKolonlari(const QString &liste, const QStringList &tablolar);

    const QList<Kolon> &Kolonlar() const { return m_kolonlar; }
    QStringList Adlar() const;
    // A name the list could not give a kind (a slip of the code); empty when none.
    const QString &Hata() const { return m_hata; }

private:
    QList<Kolon> m_kolonlar;
    QString m_hata;
};

// A request document's dataset: the rows of `kaynak` (a query's result) under
// the columns of `kolonlar`, each value turned into its column's kind; a column
// the rows lack takes its value from `sabitler`. Null with the reason when a
// column has neither.
std::unique_ptr<MemTable> IstekTablosuYap(const TErpIstekKolonlari &kolonlar, MemTable &kaynak,
                                          const QVariantMap &sabitler, QString &hata);
// The same from rows already in the columns' order.
std::unique_ptr<MemTable> IstekTablosuYap(const TErpIstekKolonlari &kolonlar,
                                          const QList<QVariantList> &satirlar);
// Sets the column on every row of the dataset.
void IstekKolonunuDegistir(MemTable &tablo, const QString &kolon, const QVariant &deger);

// The run's own folder for its request files: "Temp/ERPAktarim" in the program
// folder, the user's alone (0700), or a private temporary folder when that
// cannot be made. The files hold customers' names, addresses and ID numbers:
// each goes once its call is over, unless the debug log is on, which keeps the
// last one of each name (0600) for a look at what went out.
class TErpIstekKlasoru
{
public:
    explicit TErpIstekKlasoru(bool sakla);
    ~TErpIstekKlasoru();

    bool Hazirla(QString &hata);
    const QString &Yol() const { return m_yol; }
    bool Sakla() const { return m_sakla; }

    // Writes the dataset as the request file `ad` (numbers with "."); its text
    // in `metin`, as it goes to the service.
    bool Yaz(const QString &ad, const MemTable &tablo, QString &metin, QString &hata);
    // The files of one call, once it is over.
    void Temizle(const QStringList &adlar);

private:
    bool m_sakla = false;
    QString m_yol;
    struct Gecici;
    std::unique_ptr<Gecici> m_gecici;
};
