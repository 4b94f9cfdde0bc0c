#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "db/Database.h"

class MemTable;

// The customer look-ups that need no widgets: the search boxes' filter, the
// keyset pages of the customer picker, the customer card look-up object, the
// head-office replies about customers and the document-kind rules.

// ---------------------------------------------------------------------------
// Search boxes

// The searchable columns in the order a filter is built ("Kart No" first).
const QStringList &MusteriAramaKolonlari();

// The filter of the search boxes (texts in the order of MusteriAramaKolonlari),
// one condition per non-empty box, the values bound. A value is trimmed, cut to
// 100 characters, stripped of line breaks; "*" is the only wildcard, "%", "_"
// and "[" match themselves. Without "*" the box matches the whole value
// (equality); with one, LIKE, its fixed beginning also bounding the column so
// that the index serves it (the column's collation decides case). `kolonOneki`
// goes before each column ("MST." for the picker's query).
struct TMusteriFiltresi
{
    QString Sql;
    SqlParams Parametreler;
    bool Bos() const { return Sql.isEmpty(); }
};
TMusteriFiltresi MusteriFiltresiOlustur(const QStringList &kutular,
                                        const QString &kolonOneki = QString());
// The LIKE pattern of one box's text as above.
QString MusteriAramaDeseni(const QString &text);
// Whether a text matches such a pattern, case-insensitive (the browser filters
// its loaded rows in memory).
bool MusteriDeseniUyarMi(const QString &value, const QString &pattern);

// ---------------------------------------------------------------------------
// Keyset pages of the customer picker

// Columns the grid may sort by; anything else is refused.
const QStringList &MusteriSiralamaKolonlari();

class TMusteriSayfaSorgusu
{
public:
    static constexpr int kSayfaBoyu = 50;

    // The fixed SELECT's columns, in order.
    static const QStringList &Kolonlar();

    // The 50 newest (or oldest) rows of the filter in the order of `kolon`
    // ("" for LOGICALREF alone).
    static QString TamSorgu(const Dialect &dialect, const TMusteriFiltresi &filtre,
                            const QString &kolon, bool azalan, SqlParams &params);
    // The page after (`sonraki`) or before the boundary row R with value `deger`
    // of `kolon`, the boundary row included.
    static QString SayfaSorgusu(const Dialect &dialect, const TMusteriFiltresi &filtre,
                                const QString &kolon, bool sonraki, qint64 r, const QVariant &deger,
                                SqlParams &params);
    // Whether `kolon` holds numbers (compared as numbers, not text).
    static bool SayisalKolonMu(const QString &kolon);
};

// ---------------------------------------------------------------------------
// Head-office calls about customers

enum class TMerkezCagriSonucu {
    Ulasilamadi, // the probe failed: "Merkeze bağlantı kurulamadı."
    YanitYok,    // no raw reply came back
    Tamam,
};

// The calls themselves come through PickerPorts.h.

// One ERP current account of a `LogodanCariListesiGetir` reply (`dxMemCariList`).
struct TErpCari
{
    QString CARI_ACIKLAMASI;
    QString CARI_KODU;
    int CARI_REFERANSI = 0;
    QString CARI_VKNTCKN;
    QString CARI_TOWN;
    QString CARI_CITY;
    QString CARI_COUNTRY;
    QString CARI_EMAILADDR;
    QString CARI_TELNRS1;
    int CARI_ACCEPTEINV = 0;
    QString CARI_TAXNR;
    QString CARI_ADDRESS;
};

// Every `CARILISTESI` element of the reply, in any namespace and at any depth,
// the first child of each name, values cut to their widths. A reply that is
// not well-formed, or carries a document type declaration, gives nothing.
QList<TErpCari> CariListesiYanitiniOku(const QByteArray &yanit, bool *okundu = nullptr);
// Every `TarvoEInvUsersGetirResult` element: its `TaxNumber` (10) and
// `Definition` (300), in `CARI_TAXNR` and `CARI_ACIKLAMASI`.
QList<TErpCari> EFaturaKullaniciYanitiniOku(const QByteArray &yanit, bool *okundu = nullptr);

// ---------------------------------------------------------------------------
// The customer card look-up object

class TMusteriKarti
{
public:
    TMusteriKarti() { Clear(); }

    void Clear();
    // Looks the customer up by the keys set (all must match); the invoice
    // number, when set, replaces the other keys. No key at all finds nothing.
    void Bul(Database *baglanti = nullptr);

    int iLogicalref = 0;
    int iLogoCLRef = 0;
    int iLogoCrmRef = 0;
    int iLogoCRMType = 0;
    QString strCardNo;
    QString strLogoFaturaNo;
    QString strName;
    QString strSurname;
    QString strAddr;
    QString strMobileTel;
    QString strMobileTel3;
    QString strMobileTel4;

    // The ERP account of an invoice number; 0 when none or unreachable.
    static int FaturaNodanCariReferansiGetir(const QString &faturaNo);

private:
    void Bosalt();
};

// ---------------------------------------------------------------------------
// Document number and document kind

// The number the open document will get, by its type, kind and whether the
// dialog was opened with a customer.
QString GosterilecekBelgeNo(int belgeTipi, int evrakTipi, bool musteriVar,
                            Database *baglanti = nullptr);

// The counter pair the number correction works on (4 columns of BV_PARAMETERS).
struct TSayacCifti
{
    bool Var = false;
    QString SeriKolonu;
    QString NoKolonu;
    QString Etiket;
    QString Baslik;
};
TSayacCifti DuzeltilecekSayac(int belgeTipi, int evrakTipi, int musteriKartReferansi);

// The new document kind once a customer is chosen.
struct TEvrakTipiGirdisi
{
    int BelgeTipi = 0;
    int EvrakTipi = 1;
    bool EvrakTipiSor = true;
    bool EFaturaKullanicisi = false;
};
// `fisFaturaSec` asks the cashier (receipt 1 or invoice 2).
int YeniEvrakTipi(const TEvrakTipiGirdisi &girdi, const std::function<int()> &fisFaturaSec);
