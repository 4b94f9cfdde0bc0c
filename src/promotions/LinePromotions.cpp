#include "LinePromotions.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>

#include <QList>
#include <QSet>
#include <QVarLengthArray>

#include "DocumentChange.h"
#include "ItemPricing.h"
#include "LineAdd.h"
#include "DocumentDiscounts.h"
#include "MessageHelpers.h"
#include "PromotionRules.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "SerialStock.h"
#include "PromotionPorts.h"
#include "Session.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"

// One line of dxMemSatis as the kinds read it: its numbers, its texts by their
// numbers in the receipt's cache, and the cross rules' sides of its codes.
struct TSatirKaydi
{
    int RecId = 0;
    quint64 Damga = 0; // the row's stamp when it was read
    int LINETYPE = 0;
    int ITEMREF = 0;
    int UNITCODE = 0;
    double NETAMOUNT = 0;
    double PRICE = 0;
    double TOTAL = 0;
    double RATE = 0;
    double VATMATRAH = 0;
    double VATAMNT = 0;
    double TOTALDISCOUNTS = 0;
    int iPromoStatus = 0;
    int RELATEDLINENR = 0;
    int DISCTYPE = 0;
    int DISC1CODE = 0;
    int iPromosyonUygulandi = 0;
    int iPromosyonTipi = 0;
    int iMalzemePromoReferansi = 0;
    std::array<int, 9> Taraflar{};
    int TarafSayisi = 0;

    bool Kalem() const { return LINETYPE == stSatis || LINETYPE == stSiparis; }
    bool Uygun() const { return Kalem() && NETAMOUNT > 0 && iPromoStatus == 0; }
    bool IndirimSatiri() const
    {
        return LINETYPE == stSatirIndirimi || LINETYPE == stPromosyonSatirIndirimi;
    }
};

// The lines of a receipt's dxMemSatis as the kinds read them, kept with the
// receipt's cache from run to run. A row is read again only when it has been
// written since (its stamp moved), so that a run reads the lines that changed,
// not the whole receipt; the discount rows are found by the line they belong to.
struct TSatirDizini
{
    TSatirDizini(MemTable &t, TSatirPromosyonOnbellegi &o)
        : Tablo(t)
        , m_o(o)
    {
    }

    // The lines as the table holds them now.
    void Tazele();

    // As of the last Tazele: the lines in table order, the position of a line
    // (-1 none) and the discount rows (LINETYPE 2 and 16) that name it.
    const std::vector<TSatirKaydi> &Satirlar() const { return m_satirlar; }
    int Sira(int recId) const
    {
        return recId > 0 && size_t(recId) < m_sira.size() ? m_sira[size_t(recId)] : -1;
    }
    const TSatirKaydi *Kayit(int recId) const
    {
        const int sira = Sira(recId);
        return sira < 0 ? nullptr : &m_satirlar[size_t(sira)];
    }
    const QVarLengthArray<int, 2> *Indirimleri(int recId) const
    {
        const QVarLengthArray<int, 2> *l = nullptr;
        if (recId > 0 && size_t(recId) < m_indirimler.size())
            l = &m_indirimler[size_t(recId)];
        else if (const auto it = m_digerIndirimler.constFind(recId);
                 it != m_digerIndirimler.constEnd())
            l = &*it;
        return l && !l->isEmpty() ? l : nullptr;
    }

    // The first place where a line changed, went or came otherwise than by
    // being added at the end, since IziSifirla (INT_MAX none).
    int IlkDegisen() const { return m_ilkDegisen; }
    void IziSifirla() { m_ilkDegisen = std::numeric_limits<int>::max(); }

    // What the last run that changed nothing found: the cheapest-item and
    // cross kinds gave and took nothing over the first `satirSayisi` lines.
    struct TSessizIz
    {
        size_t satirSayisi = 0;
        quint64 aktiflik = 0;
        QString grup;
        bool kartVar = false;
        int kod = 0;
    };
    std::optional<TSessizIz> Iz;

    // The code numbers of each line's item by its place, kept from run to run
    // with the item each place had (see SatirNumaralari).
    std::vector<const TSatirPromosyonOnbellegi::TMalzemeNumaralari *> Numaralar;
    std::vector<qint64> NumaraAnahtarlari;
    quint64 NumaraSilmeNesli = 0;

    MemTable &Tablo;

private:
    void Degisti(int sira) { m_ilkDegisen = std::min(m_ilkDegisen, sira); }
    void AlanlariBul();
    TSatirKaydi Oku(int row);
    void Ekle(int sira);
    void Cikar(const TSatirKaydi &k);
    QVarLengthArray<int, 2> *IndirimListesi(int bagli, bool ekle);
    void IndirimleriBosalt();

    TSatirPromosyonOnbellegi &m_o;
    int m_ilkDegisen = 0;
    bool m_okundu = false;
    quint64 m_damga = 0;
    int m_alanSayisi = -1;
    std::vector<TSatirKaydi> m_satirlar;
    std::vector<int> m_sira; // by RecId
    // RELATEDLINENR -> discount rows: by the line's RecId, a number no line
    // can have aside.
    std::vector<QVarLengthArray<int, 2>> m_indirimler;
    QHash<int, QVarLengthArray<int, 2>> m_digerIndirimler;
    int m_fTip = -1, m_fItem = -1, m_fUnit = -1, m_fNet = -1, m_fPrice = -1, m_fTotal = -1,
        m_fRate = -1, m_fMatrah = -1, m_fKdv = -1, m_fIndirimler = -1, m_fPromo = -1, m_fBagli = -1,
        m_fDiscType = -1, m_fDiscCode = -1, m_fUygulandi = -1, m_fPromoTipi = -1, m_fPromoRef = -1;
    int m_fKodlar[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
};

void TSatirDizini::AlanlariBul()
{
    const MemTable &t = Tablo;
    const auto f = [&t](const char *ad) { return t.FieldIndex(QLatin1String(ad)); };
    m_fTip = f("LINETYPE");
    m_fItem = f("ITEMREF");
    m_fUnit = f("UNITCODE");
    m_fNet = f("NETAMOUNT");
    m_fPrice = f("PRICE");
    m_fTotal = f("TOTAL");
    m_fRate = f("RATE");
    m_fMatrah = f("VATMATRAH");
    m_fKdv = f("VATAMNT");
    m_fIndirimler = f("TOTALDISCOUNTS");
    m_fPromo = f("iPromoStatus");
    m_fBagli = f("RELATEDLINENR");
    m_fDiscType = f("DISCTYPE");
    m_fDiscCode = f("DISC1CODE");
    m_fUygulandi = f("iPromosyonUygulandi");
    m_fPromoTipi = f("iPromosyonTipi");
    m_fPromoRef = f("iMalzemePromoReferansi");
    // The cross rules compare the codes the line carries.
    const char *const kodlar[] = {"RYNCODE",      "SPECODE",      "SPECODE2",
                                  "SPECODE3",     "SPECODE4",     "SPECODE5",
                                  "PRODUCERCODE", "CATEGORYCODE", "SUPPLIERCODE"};
    for (int i = 0; i < 9; ++i)
        m_fKodlar[i] = f(kodlar[i]);
    m_alanSayisi = t.FieldCount();
}

TSatirKaydi TSatirDizini::Oku(int row)
{
    const MemTable &t = Tablo;
    const auto sayi = [&](int f) { return t.NumberAt(row, f); };
    const auto tam = [&](int f) { return int(t.NumberAt(row, f)); };
    const auto metin = [&](int f) {
        return f < 0 ? 0 : m_o.MetinNumarasi(t.ValueAt(row, f).toString());
    };
    TSatirKaydi k;
    k.RecId = t.RecIdAt(row);
    k.Damga = t.RowStampAt(row);
    k.LINETYPE = tam(m_fTip);
    k.ITEMREF = tam(m_fItem);
    k.UNITCODE = metin(m_fUnit);
    k.NETAMOUNT = sayi(m_fNet);
    k.PRICE = sayi(m_fPrice);
    k.TOTAL = sayi(m_fTotal);
    k.RATE = sayi(m_fRate);
    k.VATMATRAH = sayi(m_fMatrah);
    k.VATAMNT = sayi(m_fKdv);
    k.TOTALDISCOUNTS = sayi(m_fIndirimler);
    k.iPromoStatus = tam(m_fPromo);
    k.RELATEDLINENR = tam(m_fBagli);
    k.DISCTYPE = tam(m_fDiscType);
    k.DISC1CODE = metin(m_fDiscCode);
    k.iPromosyonUygulandi = tam(m_fUygulandi);
    k.iPromosyonTipi = tam(m_fPromoTipi);
    k.iMalzemePromoReferansi = tam(m_fPromoRef);
    for (int j = 0; j < 9; ++j) {
        if (m_fKodlar[j] < 0)
            continue;
        const QVariant v = t.ValueAt(row, m_fKodlar[j]);
        if (v.isNull())
            continue;
        const int taraf = m_o.CaprazTaraflari[size_t(j)].value(v.toString(), -1);
        if (taraf >= 0)
            k.Taraflar[size_t(k.TarafSayisi++)] = taraf;
    }
    return k;
}

void TSatirDizini::Ekle(int sira)
{
    const TSatirKaydi &k = m_satirlar[size_t(sira)];
    if (m_sira.size() <= size_t(k.RecId))
        m_sira.resize(size_t(k.RecId) + 1, -1);
    m_sira[size_t(k.RecId)] = sira;
    if (k.IndirimSatiri())
        IndirimListesi(k.RELATEDLINENR, true)->append(k.RecId);
}

// RecIds are given in turn from 1; a number far past them lives in the hash.
QVarLengthArray<int, 2> *TSatirDizini::IndirimListesi(int bagli, bool ekle)
{
    constexpr int kSinir = 1 << 20;
    if (bagli > 0 && bagli < kSinir) {
        if (m_indirimler.size() <= size_t(bagli)) {
            if (!ekle)
                return nullptr;
            m_indirimler.resize(std::max(size_t(bagli) + 1, m_indirimler.size() * 2));
        }
        return &m_indirimler[size_t(bagli)];
    }
    if (ekle)
        return &m_digerIndirimler[bagli];
    const auto it = m_digerIndirimler.find(bagli);
    return it == m_digerIndirimler.end() ? nullptr : &*it;
}

void TSatirDizini::IndirimleriBosalt()
{
    for (auto &l : m_indirimler)
        l.clear();
    m_digerIndirimler.clear();
}

void TSatirDizini::Cikar(const TSatirKaydi &k)
{
    if (!k.IndirimSatiri())
        return;
    QVarLengthArray<int, 2> *l = IndirimListesi(k.RELATEDLINENR, false);
    if (!l)
        return;
    for (qsizetype i = 0; i < l->size(); ++i) {
        if (l->at(i) == k.RecId) {
            l->remove(i);
            break;
        }
    }
}

void TSatirDizini::Tazele()
{
    MemTable &t = Tablo;
    if (t.FieldCount() != m_alanSayisi) {
        AlanlariBul();
        m_satirlar.clear();
        m_sira.clear();
        IndirimleriBosalt();
        m_okundu = false;
        Degisti(0);
    }
    if (m_okundu && t.ChangeStamp() == m_damga)
        return;
    // Lines only added at the end since: those read are as they were.
    const bool eklenenler = m_okundu && t.NonAppendStamp() <= m_damga;
    m_okundu = true;
    m_damga = t.ChangeStamp();
    const int n = t.RecordCount();
    const int eski = int(m_satirlar.size());
    // The rows that kept their place at the start and at the end; between
    // them lines went, came or moved (a discount row replaced, a line put
    // after its line), and only those are taken out and put in again.
    int bas = 0, son = 0;
    if (eklenenler && n >= eski) {
        bas = eski;
    } else {
        while (bas < eski && bas < n && t.RecIdAt(bas) == m_satirlar[size_t(bas)].RecId)
            ++bas;
        while (son < eski - bas && son < n - bas &&
               t.RecIdAt(n - 1 - son) == m_satirlar[size_t(eski - 1 - son)].RecId)
            ++son;
    }
    if (bas + son < eski || bas + son < n) {
        if (bas < eski)
            Degisti(bas);
        std::vector<TSatirKaydi> giden(std::make_move_iterator(m_satirlar.begin() + bas),
                                       std::make_move_iterator(m_satirlar.end() - son));
        QHash<int, int> gidenSirasi;
        for (int i = 0; i < int(giden.size()); ++i) {
            Cikar(giden[size_t(i)]);
            m_sira[size_t(giden[size_t(i)].RecId)] = -1;
            gidenSirasi.insert(giden[size_t(i)].RecId, i);
        }
        std::vector<TSatirKaydi> gelen;
        gelen.reserve(size_t(n - son - bas));
        for (int row = bas; row < n - son; ++row) {
            const auto it = gidenSirasi.constFind(t.RecIdAt(row));
            const TSatirKaydi *k = it == gidenSirasi.constEnd() ? nullptr : &giden[size_t(*it)];
            gelen.push_back(k && k->Damga == t.RowStampAt(row) ? *k : Oku(row));
        }
        // The rows after them move once, by the difference.
        const auto eskiSon = m_satirlar.begin() + (eski - son);
        const int fark = int(gelen.size()) - (eski - son - bas);
        if (fark > 0)
            m_satirlar.insert(eskiSon, size_t(fark), TSatirKaydi{});
        else if (fark < 0)
            m_satirlar.erase(eskiSon + fark, eskiSon);
        std::move(gelen.begin(), gelen.end(), m_satirlar.begin() + bas);
        for (int row = bas; row < n - son; ++row)
            Ekle(row);
        if (n != eski) {
            for (int row = n - son; row < n; ++row)
                m_sira[size_t(m_satirlar[size_t(row)].RecId)] = row;
        }
    }
    // The rows kept in place: read again where written since.
    for (int row = 0; row < n && !eklenenler; ++row) {
        if (row == bas)
            row = n - son;
        if (row >= n)
            break;
        if (t.RowStampAt(row) == m_satirlar[size_t(row)].Damga)
            continue;
        Degisti(row);
        Cikar(m_satirlar[size_t(row)]);
        m_satirlar[size_t(row)] = Oku(row);
        Ekle(row);
    }
}

namespace {

std::atomic<quint64> g_sessizGecilen{0};

auto &PromosyonSecimi()
{
    return PromosyonPortlari().CokluPromosyonUygula;
}

auto &PromosyonSeriSecimi()
{
    return PromosyonPortlari().SeriNoGiris;
}

TSatirDizini &SatirDizini(TSatisBelgesi &belge, TSatirPromosyonOnbellegi &o)
{
    if (!o.Dizin || &o.Dizin->Tablo != &belge.dxMemSatis)
        o.Dizin = std::make_shared<TSatirDizini>(belge.dxMemSatis, o);
    o.Dizin->Tazele();
    return *o.Dizin;
}

// The codes of TMalzemeKodlari by their place in TMalzemeNumaralari::Kod.
enum TKod { kReyon = 0, kGrup = 1, kUretici = 2, kTedarikci = 3, kOzelKod = 4 };

// One run of the engine over the receipt.
class TPromosyonCalismasi
{
public:
    TPromosyonCalismasi(TSatisBelgesi &belge, TSatirPromosyonOnbellegi &o)
        : m_belge(belge)
        , m_o(o)
        , m_d(SatirDizini(belge, o))
        , m_simdi(ZamanAnahtari(o.SunucuSimdi()))
        , m_gun(Clock::CurrentNow().date().dayOfWeek())
        , m_kod(Session().PROMODISCCODE)
    {
        MemTable &t = belge.dxMemSatis;
        m_fTotal = t.FieldIndex(QStringLiteral("TOTAL"));
        m_fDiscType = t.FieldIndex(QStringLiteral("DISCTYPE"));
        m_fUygulandi = t.FieldIndex(QStringLiteral("iPromosyonUygulandi"));
        m_fPromoTipi = t.FieldIndex(QStringLiteral("iPromosyonTipi"));
        m_fPromoRef = t.FieldIndex(QStringLiteral("iMalzemePromoReferansi"));
        m_kodNo = o.MetinNumarasi(m_kod);
        o.AktifleriGuncelle(m_simdi, m_gun);
        const int guncel = t.RecNo() - 1;
        if (guncel >= 0 && guncel < int(m_d.Satirlar().size()))
            m_guncel = m_d.Satirlar()[size_t(guncel)];
        m_birim = o.MetinListesi.value(m_guncel.UNITCODE);
        const int fGuid = t.FieldIndex(QStringLiteral("GUID"));
        if (guncel >= 0 && fGuid >= 0)
            m_guncelGuid = QUuid::fromString(t.ValueAt(guncel, fGuid).toString());
        const QString kart = belge.MusteriKartNo ? belge.MusteriKartNo().trimmed() : QString();
        m_kartVar = !kart.isEmpty();
        if (m_kartVar) {
            if (!o.KartGrubuOkundu || o.GrupKarti != kart) {
                o.KartGrubu = MusteriGrupKoduGetir(kart);
                o.GrupKarti = kart;
                o.KartGrubuOkundu = true;
            }
            m_grup = o.KartGrubu;
        }
    }

    ~TPromosyonCalismasi()
    {
        if (m_degisiklik)
            Bitir();
    }

    void Calistir()
    {
        using Tur = bool (TPromosyonCalismasi::*)();
        static const Tur turler[] = {
            &TPromosyonCalismasi::MalzemeBirimMiktarIndirimiUygula,
            &TPromosyonCalismasi::MalzemeMiktarIndirimiUygula,
            &TPromosyonCalismasi::MalzemePromosyonuUygula,
            &TPromosyonCalismasi::ReyonMalzemePromosyonuUygula,
            &TPromosyonCalismasi::ReyonIndirimiUygula,
            &TPromosyonCalismasi::UreticiIndirimiUygula,
            &TPromosyonCalismasi::KategoriIndirimiUygula,
            &TPromosyonCalismasi::TedarikciIndirimiUygula,
            &TPromosyonCalismasi::OzelKodIndirimiUygula,
            &TPromosyonCalismasi::EnUcuzUrunPromosyonuUygula,
            &TPromosyonCalismasi::CaprazPromosyonUygula,
        };
        // The item read of a new line brought its item's codes along.
        int item = 0;
        TMalzemeKodlari kodlar;
        if (!m_o.Kodlar.contains(m_guncel.ITEMREF) &&
            SatirinMalzemeKodlari(m_guncelGuid, item, kodlar) && item == m_guncel.ITEMREF)
            m_o.KodlariEkle(item, kodlar);
        // What the last run found holds only for the run that follows it.
        const std::optional<TSatirDizini::TSessizIz> iz = std::exchange(m_d.Iz, std::nullopt);
        if (!m_o.KodlariYukle({m_guncel.ITEMREF}, m_hata)) {
            Hata();
            return;
        }
        bool hepsi = false; // every kind ran, or the last two would give what they gave
        for (size_t i = 0; i < std::size(turler); ++i) {
            const Tur tur = turler[i];
            if (tur == &TPromosyonCalismasi::EnUcuzUrunPromosyonuUygula && SonIkiTurAyni(iz)) {
                hepsi = true;
                break;
            }
            m_oran = 0;
            m_tutar = 0;
            Git(m_guncel.RecId);
            const bool verdi = (this->*tur)();
            if (m_sessiz) {
                m_hata.clear();
                break;
            }
            if (!m_hata.isEmpty() || VeritabaniHatasi()) {
                Hata();
                return;
            }
            if (verdi)
                break;
            hepsi = i + 1 == std::size(turler);
        }
        if (m_degisiklik)
            Bitir();
        Git(m_guncel.RecId);
        if (hepsi && !m_degisti) {
            m_d.Tazele();
            m_d.Iz = TSatirDizini::TSessizIz{m_d.Satirlar().size(), m_o.AktiflikNesli, m_grup,
                                             m_kartVar, m_kodNo};
            m_d.IziSifirla();
        }
    }

    // The cheapest-item and cross kinds would give and take exactly what the
    // last run's did (nothing) when that run changed nothing, nothing has
    // changed since but lines added at the end, and none of those lines falls
    // in a cheapest-item group or on a cross side in force: a line in none
    // moves no sum, no order and no mark those kinds read. A scan of an item
    // outside every rule then costs no walk of the whole receipt.
    bool SonIkiTurAyni(const std::optional<TSatirDizini::TSessizIz> &iz)
    {
        if (!iz || m_degisti || iz->aktiflik != m_o.AktiflikNesli || iz->grup != m_grup ||
            iz->kartVar != m_kartVar || iz->kod != m_kodNo)
            return false;
        m_d.Tazele();
        const std::vector<TSatirKaydi> &satirlar = m_d.Satirlar();
        if (size_t(m_d.IlkDegisen()) < iz->satirSayisi || satirlar.size() < iz->satirSayisi)
            return false;
        for (size_t row = iz->satirSayisi; row < satirlar.size(); ++row) {
            const TSatirKaydi &s = satirlar[row];
            // A discount row would change what a line already carries.
            if (!s.Kalem() || s.DISCTYPE == 6 || s.DISCTYPE == 121 ||
                (s.iPromosyonUygulandi == 1 && s.iPromosyonTipi == 121))
                return false;
            if (s.iPromoStatus != 0 || !(s.NETAMOUNT > 0))
                continue;
            if (m_o.CaprazHerMalzeme || s.TarafSayisi > 0)
                return false;
            if (!(s.NETAMOUNT >= 1))
                continue;
            if (m_o.EnUcuzHerMalzeme || !m_o.Numaralar.contains(s.ITEMREF))
                return false;
            for (const int g : m_o.NumaralariGetir(s.ITEMREF).EnUcuzGruplari) {
                if (m_o.EnUcuzYururlukte[size_t(g)])
                    return false;
            }
        }
        g_sessizGecilen.fetch_add(1, std::memory_order_relaxed);
        return true;
    }

private:
    // Kinds 1 and 2: item quantity bands, with and without the unit.
    bool MalzemeBirimMiktarIndirimiUygula() { return MiktarBandi(true); }
    bool MalzemeMiktarIndirimiUygula() { return MiktarBandi(false); }

    // Kinds 3 and 4: free items for the current line's item, or for its shelf.
    bool MalzemePromosyonuUygula() { return MalzemePromosyonu(false); }
    bool ReyonMalzemePromosyonuUygula() { return MalzemePromosyonu(true); }

    bool MalzemePromosyonu(bool reyonlu)
    {
        MemTable &t = m_belge.dxMemSatis;
        const int item = m_guncel.ITEMREF;
        int reyon = -1;
        QVector<int> adaylar;
        if (reyonlu) {
            const QString &metin = m_o.KodlariGetir(item).Reyon;
            if (metin.trimmed().isEmpty())
                return false;
            adaylar = m_o.ReyonMalzemePromosyonlari.value(metin);
            reyon = m_o.MetinNumarasi(metin);
        } else {
            adaylar = m_o.MalzemePromosyonlari.value(item);
        }
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : adaylar) {
            if (Aktif(i))
                kurallar.append(&m_o.Kurallar[size_t(i)]);
        }
        if (kurallar.isEmpty())
            return false;

        m_d.Tazele();
        if (reyonlu && !KalemKodlariniYukle())
            return false;
        const auto aliniyor = [&](const TSatirKaydi &s) {
            return s.Kalem() && (reyonlu ? m_o.NumaralariGetir(s.ITEMREF).Kod[kReyon] == reyon
                                         : s.ITEMREF == item);
        };
        double q = 0;
        for (const TSatirKaydi &s : m_d.Satirlar()) {
            if (!aliniyor(s) || s.iPromoStatus != 0)
                continue;
            q += s.NETAMOUNT;
            // Quantity that has already earned a given line.
            if (s.iPromosyonTipi == 3 && s.iPromosyonUygulandi == 1)
                q -= s.NETAMOUNT;
        }
        q = SorguMiktari(q);
        // A rule without a quantity to buy would divide by zero: it is skipped.
        kurallar.removeIf([q](const TPromosyonKurali *k) {
            return !(k->TAKENITEMAMOUNT <= q) || !(std::round(k->TAKENITEMAMOUNT) > 0);
        });
        if (kurallar.isEmpty())
            return false;
        const TPromosyonKurali *k = MusteriGrubunaGoreKuralSec(kurallar, m_grup, m_kartVar);
        if (!k)
            return false;
        const double alinan = std::round(k->TAKENITEMAMOUNT);
        const double verilen = std::round(k->GIVEITEMAMOUNT);
        const int grupTipi = k->FREEGROUPTYPE == 0 ? 11 : k->FREEGROUPTYPE;
        QVector<int> verilecekler;
        if (grupTipi == 12) {
            bool sayi = false;
            const int grup = k->FREEGROUPVALUE.trimmed().toInt(&sayi);
            verilecekler = m_o.GrupUyeleri.value(QString::number(sayi ? grup : 0));
        } else {
            verilecekler.append(k->GIVEITEMREF);
        }
        const double n = std::floor(q / alinan) * verilen;

        bool verdi = false;
        for (const int verilenItem : verilecekler) {
            int verilenRecId = 0;
            if (!BedavaSatirEkle(verilenItem, n, k->SELLPRICE, verilenRecId))
                return verdi || m_sessiz;
            if (verilenRecId == 0)
                continue;
            // The bought lines point to the given line.
            m_d.Tazele();
            QVector<int> alinanlar;
            for (const TSatirKaydi &s : m_d.Satirlar()) {
                if (aliniyor(s) && !(s.iPromosyonUygulandi == 1 && s.iPromosyonTipi == 3 &&
                                     s.iMalzemePromoReferansi == verilenRecId))
                    alinanlar.append(s.RecId);
            }
            for (const int recId : alinanlar) {
                Git(recId);
                t.Edit();
                t.FieldByIndex(m_fUygulandi).SetValue(1);
                t.FieldByIndex(m_fPromoTipi).SetValue(3);
                t.FieldByIndex(m_fPromoRef).SetValue(verilenRecId);
                if (!t.Post()) {
                    t.Cancel();
                    return true;
                }
            }
            verdi = true;
        }
        return verdi;
    }

    // One given line of item `itemRef` for `n` units with its promotion
    // discount; `recId` stays 0 when the item is not found. False ends the run:
    // a failure, or the cashier gave up the serial numbers or the order.
    bool BedavaSatirEkle(int itemRef, double n, double satisFiyati, int &recId)
    {
        Database *db = m_belge.LokalBaglanti();
        TMalzemeBilgisi m;
        if (!MalzemeKaydiniOku(db, QString::number(itemRef), 2, m))
            return true;
        double miktar = n;
        const QUuid guid = GuidOlustur();
        bool siparis = false;
        if (m.iSeriNoStatus == 1) {
            int secilen = 0, islem = 0, azami = int(n);
            const auto &seriSecimi = PromosyonSeriSecimi();
            if (!seriSecimi || !seriSecimi(itemRef, guid, secilen, islem, azami, true)) {
                m_sessiz = true;
                return false;
            }
            if (islem == 1) {
                const int cevap =
                    AskConfirmation(Tr("%s ürünü için sipariş verilecektir.")
                                        .replace(QStringLiteral("%s"), m.strItemName));
                if (cevap != mrOk && cevap != mrYes) {
                    m_sessiz = true;
                    return false;
                }
                siparis = true;
            } else {
                miktar = secilen;
            }
        }
        if (miktar > n)
            miktar = n;

        const bool toptan = m_belge.iMusteriKartCrmTipi == 1;
        const double kdv = toptan ? m.fltWholeSaleVat : m.fltVat;
        m_belge.GirilenMiktar = miktar;
        HesaplamayiHazirla(m_belge, m, kdv);
        TFiyatBilgisi f;
        const QString kart = m_belge.MusteriKartNo ? m_belge.MusteriKartNo().trimmed() : QString();
        BirimFiyatGetir(db, QString::number(itemRef), 2, m_belge.SatisDurumu, kart, f);
        const double fiyat = KdvHaricBirimFiyat(m_belge.FBelgeTipi, kdv, f.Fiyat);
        const double dovizli = KdvHaricDovizliBirimFiyat(m_belge.FBelgeTipi, kdv, f.DovizliFiyat);
        THesaplamalar &h = m_belge.Hesapla;
        h.fltMiktar = miktar;
        h.boolKdvDahil = m_belge.FBelgeTipi % 2 == 0;
        h.fltBirimFiyat = fiyat;
        h.fltDovizliBirimFiyat = dovizli;
        h.fltDovizKuru = f.Kur;
        if (!h.Hesapla()) {
            m_hata = h.SonHata();
            h.Clear();
            m_belge.GirilenMiktar = 1;
            SatirSerileriniStogaGeriVer(db, m_belge.dxMemSLTrans, guid, true);
            return false;
        }
        TYeniSatisSatiri y;
        y.Guid = guid;
        y.SatirTipi = siparis ? stSiparis : stSatis;
        y.Teslim = siparis ? 0 : 1;
        y.DovizKodu = f.DovizKodu;
        y.Kur = f.Kur;
        y.Barkod = m.strBarcode;
        y.Departman = toptan ? m.strWholeSaleKdvDepNr : m.strKdvDepNr;
        y.KdvOrani = kdv;
        y.Fiyat = fiyat;
        y.DovizliFiyat = dovizli;
        if (!Degisiklik() || !SatisSatiriniYaz(m_belge, m, y)) {
            h.Clear();
            m_belge.GirilenMiktar = 1;
            SatirSerileriniStogaGeriVer(db, m_belge.dxMemSLTrans, guid, true);
            return false;
        }
        MemTable &t = m_belge.dxMemSatis;
        recId = t.RecId();
        t.Edit();
        t.FieldByIndex(m_fDiscType).SetValue(3);
        t.FieldByName(QStringLiteral("SALESMANCODE")).SetValue(QString());
        if (!t.Post()) {
            t.Cancel();
            return false;
        }
        m_belge.GenelToplamHesapla();
        m_belge.GirilenMiktar = 1;
        // Down to the promotional price, or free; an item already at 0 needs no rate.
        double oran = 100;
        if (satisFiyati > 0)
            oran = fiyat > 0 ? RoundAmount(-6, (fiyat - satisFiyati) / fiyat * 100) : 0.0;
        if (oran > 0)
            IndirimVer(recId, oran, itMlzYuzdeInd, 3);
        h.Clear();
        return m_hata.isEmpty() && !VeritabaniHatasi();
    }

    // Kind 10: the cheapest items of every group of the cheapest-item rules.
    // The groups and their order are the receipt's cache's; a line reaches the
    // groups of its item's codes, found once per item, so that a group costs
    // only its own lines. The kind's answer is still that of the last group in
    // force in the full order, so an empty last group lets the cross
    // promotion run.
    bool EnUcuzUrunPromosyonuUygula()
    {
        // The discounts of the last run go first, as the table stands after each.
        for (int row = m_belge.dxMemSatis.RecordCount() - 1; row >= 0; --row) {
            m_d.Tazele();
            if (row >= int(m_d.Satirlar().size()))
                continue;
            const TSatirKaydi &s = m_d.Satirlar()[size_t(row)];
            if (s.DISCTYPE != 6)
                continue;
            if (s.Kalem() && s.NETAMOUNT > 0 && !IndirimiKaldir(s.RecId))
                return false;
        }

        const auto &gruplar = m_o.EnUcuzGruplari;
        // A group is there when one of its rules is in force.
        const std::vector<char> &yururlukte = m_o.EnUcuzYururlukte;
        if (!m_o.EnUcuzVar)
            return false;

        // The lines that a group can take, group after group in one list.
        m_d.Tazele();
        if (!KalemKodlariniYukle())
            return false;
        QVector<int> hepsi;
        std::vector<const QVarLengthArray<int, 7> *> gruplari;
        for (const TSatirKaydi &s : m_d.Satirlar()) {
            if (s.Kalem() && s.iPromoStatus == 0 && s.NETAMOUNT >= 1) {
                hepsi.append(s.RecId);
                gruplari.push_back(&m_o.NumaralariGetir(s.ITEMREF).EnUcuzGruplari);
            }
        }
        std::vector<int> kovaBasi(gruplar.size() + 1, 0), kovalar;
        for (int tur = 0; tur < 2; ++tur) {
            for (int j = 0; j < hepsi.size(); ++j) {
                for (const int g : *gruplari[size_t(j)]) {
                    if (!yururlukte[size_t(g)])
                        continue;
                    if (tur == 0)
                        ++kovaBasi[size_t(g) + 1];
                    else
                        kovalar[size_t(kovaBasi[size_t(g)]++)] = hepsi[j];
                }
            }
            if (tur == 0) {
                for (size_t g = 0; g < gruplar.size(); ++g)
                    kovaBasi[g + 1] += kovaBasi[g];
                kovalar.resize(size_t(kovaBasi.back()));
            } else {
                // Each start moved to the next group's: shifted back.
                for (size_t g = gruplar.size(); g > 0; --g)
                    kovaBasi[g] = kovaBasi[g - 1];
                kovaBasi[0] = 0;
            }
        }

        struct TKalem
        {
            int recId, item;
            double adet, tutar;
            bool indirimli;
        };
        // An item of a group: its first line and its lines in `kalemSirasi`.
        struct TUrun
        {
            int item, ilk, bas, son;
        };
        QVector<TKalem> kalemler;
        std::vector<int> kalemSirasi;
        std::vector<TUrun> urunler;
        QVector<const TKalem *> itemKalemleri;
        QSet<int> hizmetEdilen; // items served by a group of this run
        bool verdi = false;
        for (size_t gi = 0; gi < gruplar.size(); ++gi) {
            if (!yururlukte[gi])
                continue;
            const auto &g = gruplar[gi];
            verdi = false;
            if (g.Bos || g.Tip < 0 || g.Tip > 7)
                continue;
            const int *kova = g.Tip == 0 ? hepsi.constData() : kovalar.data() + kovaBasi[gi];
            const int kovaBoyu = g.Tip == 0 ? int(hepsi.size()) : kovaBasi[gi + 1] - kovaBasi[gi];
            if (kovaBoyu == 0)
                continue;
            kalemler.clear();
            double toplam = 0, indirimsiz = 0;
            m_d.Tazele();
            for (int j = 0; j < kovaBoyu; ++j) {
                const TSatirKaydi *s = m_d.Kayit(kova[j]);
                if (!s || hizmetEdilen.contains(s->ITEMREF))
                    continue;
                const double tutar = s->VATMATRAH + s->VATAMNT;
                const bool indirimli = s->TOTALDISCOUNTS > 0;
                kalemler.append({s->RecId, s->ITEMREF, s->NETAMOUNT, tutar, indirimli});
                toplam += s->NETAMOUNT;
                if (!indirimli)
                    indirimsiz += s->NETAMOUNT;
            }
            // The items in the order of their first line, then by that line's amount.
            kalemSirasi.resize(size_t(kalemler.size()));
            for (int j = 0; j < kalemler.size(); ++j)
                kalemSirasi[size_t(j)] = j;
            std::sort(kalemSirasi.begin(), kalemSirasi.end(), [&](int a, int b) {
                return kalemler[a].item != kalemler[b].item ? kalemler[a].item < kalemler[b].item
                                                            : a < b;
            });
            urunler.clear();
            for (int j = 0; j < int(kalemSirasi.size());) {
                int son = j + 1;
                const int item = kalemler[kalemSirasi[size_t(j)]].item;
                while (son < int(kalemSirasi.size()) &&
                       kalemler[kalemSirasi[size_t(son)]].item == item)
                    ++son;
                urunler.push_back({item, kalemSirasi[size_t(j)], j, son});
                j = son;
            }
            std::sort(urunler.begin(), urunler.end(),
                      [](const TUrun &a, const TUrun &b) { return a.ilk < b.ilk; });
            std::stable_sort(urunler.begin(), urunler.end(), [&](const TUrun &a, const TUrun &b) {
                return kalemler[a.ilk].tutar < kalemler[b.ilk].tutar;
            });

            const TPromosyonKurali *secilen = nullptr;
            double oran = 0;
            int kip = 1;
            for (const int i : g.Kurallar) {
                const TPromosyonKurali *k = &m_o.Kurallar[size_t(i)];
                if (!Aktif(i))
                    continue;
                oran = 0;
                kip = 1;
                if (MusteriyeUyar(*k)) {
                    oran = k->DISCRATE;
                    kip = k->PUANCALCTYPE;
                }
                if (oran > 0 && ((kip == 1 && toplam >= k->TAKENITEMAMOUNT) ||
                                 (kip == 2 && indirimsiz >= k->TAKENITEMAMOUNT))) {
                    secilen = k;
                    break;
                }
            }
            if (!secilen)
                continue;
            m_oran = oran;
            const double n = std::floor(secilen->GIVEITEMAMOUNT);
            double c = 0;
            for (const TUrun &urun : urunler) {
                if (!(c < n))
                    break;
                if (kip == 2 && kalemler[urun.ilk].indirimli)
                    continue;
                itemKalemleri.clear();
                for (int j = urun.bas; j < urun.son; ++j)
                    itemKalemleri.append(&kalemler[kalemSirasi[size_t(j)]]);
                std::sort(itemKalemleri.begin(), itemKalemleri.end(),
                          [](const TKalem *a, const TKalem *b) { return a->recId > b->recId; });
                bool hizmet = false;
                for (const TKalem *k : itemKalemleri) {
                    if (!(c < n))
                        break;
                    const double q = k->adet;
                    double d = oran / q;
                    if (q > 1) {
                        d = oran / q * std::min(std::floor(n - c), q);
                        if (d > 100)
                            d = 100;
                    }
                    d = RoundAmount(-6, d);
                    if (d > 0) {
                        IndirimVer(k->recId, d, itMlzYuzdeInd, 6);
                        if (!m_hata.isEmpty() || VeritabaniHatasi())
                            return false;
                        c += q;
                        verdi = true;
                        if (g.Tip > 0)
                            hizmet = true;
                    }
                }
                if (hizmet)
                    hizmetEdilen.insert(urun.item);
            }
        }
        return verdi;
    }

    // Kind 11: the cross promotions, taken away and given again over the
    // lines as they are. Sums by code and the order of the given side are kept
    // per run, by the sides' numbers in the receipt's cache, instead of asking
    // a copy of the lines for every rule.
    bool CaprazPromosyonUygula()
    {
        MemTable &t = m_belge.dxMemSatis;
        m_d.Tazele();
        const std::vector<TSatirKaydi> &satirlar = m_d.Satirlar();
        std::vector<TIsaret> isaretler; // by row: the marks the run leaves
        QVector<int> eskiler;           // lines with a cross discount, last first
        const int satirSayisi = int(satirlar.size());
        isaretler.resize(size_t(satirSayisi));
        for (int row = satirSayisi - 1; row >= 0; --row) {
            const TSatirKaydi &s = satirlar[size_t(row)];
            int uygulandi = s.iPromosyonUygulandi;
            int tipi = s.iPromosyonTipi;
            if (uygulandi == 1 && tipi == 121)
                uygulandi = tipi = 0;
            isaretler[size_t(row)] = {s.RecId, uygulandi, tipi};
            if (s.DISCTYPE == 121 && s.Kalem() && s.NETAMOUNT > 0)
                eskiler.append(s.RecId);
        }

        // What the rules give depends on quantities, prices, codes and marks,
        // none of which a cross discount changes: the discounts are worked out
        // first, and only those that differ are taken away or given.
        QVector<QPair<int, double>> hedef;
        const QVector<const TSatirPromosyonOnbellegi::TCaprazKurali *> &kurallar =
            m_o.AktifCaprazlar;
        if (!kurallar.isEmpty())
            CaprazKurallariniUygula(kurallar, isaretler, hedef);
        std::vector<int> verilecek;
        verilecek.reserve(size_t(hedef.size()));
        for (const auto &h : hedef)
            verilecek.push_back(h.first);
        std::sort(verilecek.begin(), verilecek.end());
        for (const int recId : eskiler) {
            if (!std::binary_search(verilecek.begin(), verilecek.end(), recId) &&
                !IndirimiKaldir(recId))
                return false;
        }
        for (const auto &h : hedef) {
            IndirimVer(h.first, h.second, itMlzYuzdeInd, 121);
            if (!m_hata.isEmpty() || VeritabaniHatasi())
                return false;
        }

        // Only marks that differ from what the line holds are written.
        m_d.Tazele();
        std::vector<TIsaret> yazilacak;
        for (const TIsaret &i : isaretler) {
            const TSatirKaydi *s = m_d.Kayit(i.recId);
            if (s && (s->iPromosyonUygulandi != i.uygulandi || s->iPromosyonTipi != i.tipi))
                yazilacak.push_back(i);
        }
        for (const TIsaret &i : yazilacak) {
            if (!Degisiklik() || !Git(i.recId))
                return false;
            t.Edit();
            t.FieldByIndex(m_fUygulandi).SetValue(i.uygulandi);
            t.FieldByIndex(m_fPromoTipi).SetValue(i.tipi);
            if (!t.Post()) {
                t.Cancel();
                return false;
            }
        }
        return false;
    }

    // The cross discounts the rules give, in order, into `hedef` (line, rate),
    // and the marks they leave into `isaretler` (by row, as read).
    struct TIsaret
    {
        int recId, uygulandi, tipi;
    };

    void CaprazKurallariniUygula(
        const QVector<const TSatirPromosyonOnbellegi::TCaprazKurali *> &kurallar,
        std::vector<TIsaret> &isaretler, QVector<QPair<int, double>> &hedef)
    {
        struct TKayit
        {
            int recId, satir;
            double net, fiyat;
            int uygulandi, tipi;
            const TSatirKaydi *s;
        };
        const std::vector<TSatirKaydi> &satirlar = m_d.Satirlar();
        QVector<TKayit> kayitlar;
        for (int row = 0; row < int(satirlar.size()); ++row) {
            const TSatirKaydi &s = satirlar[size_t(row)];
            if (!s.Kalem() || !(s.NETAMOUNT > 0) || s.iPromoStatus != 0)
                continue;
            kayitlar.append({s.RecId, row, s.NETAMOUNT, s.PRICE, isaretler[size_t(row)].uygulandi,
                             isaretler[size_t(row)].tipi, &s});
        }
        // The sides the lines are on, numbered for the run as met (side 0,
        // every item, first): of the many sides the rules name, a receipt
        // touches few, and a rule whose sides hold no line gives nothing.
        std::vector<int> yerel(size_t(m_o.CaprazTarafKodlari.size()), -1);
        std::vector<int> kullanilan;
        const auto numarala = [&](int a) {
            if (yerel[size_t(a)] < 0) {
                yerel[size_t(a)] = int(kullanilan.size());
                kullanilan.push_back(a);
            }
        };
        for (const TKayit &k : kayitlar) {
            numarala(0);
            for (int j = 0; j < k.s->TarafSayisi; ++j)
                numarala(k.s->Taraflar[size_t(j)]);
        }
        const auto taraf = [&](const TKayit &k, int j) {
            return yerel[size_t(k.s->Taraflar[size_t(j)])];
        };
        const size_t taraflar = kullanilan.size();
        std::vector<double> toplam(taraflar, 0.0), kullanilmamis(taraflar, 0.0);
        // The lines of each side in table order, side after side in one list.
        std::vector<int> siraliBasi(taraflar + 1, 0), sirali;
        for (const TKayit &k : kayitlar) {
            ++siraliBasi[1];
            for (int j = 0; j < k.s->TarafSayisi; ++j)
                ++siraliBasi[size_t(taraf(k, j)) + 1];
        }
        for (size_t a = 0; a < taraflar; ++a)
            siraliBasi[a + 1] += siraliBasi[a];
        sirali.resize(size_t(siraliBasi.back()));
        {
            std::vector<int> yer(siraliBasi.begin(), siraliBasi.end() - 1);
            for (int i = 0; i < kayitlar.size(); ++i) {
                const TKayit &k = kayitlar[i];
                const auto ekle = [&](int a) {
                    toplam[size_t(a)] += k.net;
                    if (k.uygulandi == 0)
                        kullanilmamis[size_t(a)] += k.net;
                    sirali[size_t(yer[size_t(a)]++)] = i;
                };
                ekle(0);
                for (int j = 0; j < k.s->TarafSayisi; ++j)
                    ekle(taraf(k, j));
            }
        }
        // The quantities as the rule queries compared them, once per side;
        // a side's unused quantity again after a mark takes from it.
        std::vector<double> alinanMiktar(taraflar, -1), verilenMiktar(taraflar, -1);
        const auto miktar = [](std::vector<double> &bilinen, const std::vector<double> &toplamlar,
                               int a) {
            if (a < 0)
                return 0.0;
            double &m = bilinen[size_t(a)];
            if (m < 0)
                m = SorguMiktari(toplamlar[size_t(a)]);
            return m;
        };
        // The given side cheapest first: price, then the larger quantity, then table order.
        std::vector<QVector<int>> ucuzlar(taraflar);
        std::vector<int> ucuzImlec(taraflar, -1); // -1 not sorted yet
        std::vector<int> tamamlamalar(taraflar, 0);
        double sayac = 0;
        const auto isaretle = [&](int i) {
            TKayit &k = kayitlar[i];
            if (k.uygulandi == 0) {
                kullanilmamis[0] -= k.net;
                verilenMiktar[0] = -1;
                for (int j = 0; j < k.s->TarafSayisi; ++j) {
                    kullanilmamis[size_t(taraf(k, j))] -= k.net;
                    verilenMiktar[size_t(taraf(k, j))] = -1;
                }
            }
            k.uygulandi = 1;
            k.tipi = 121;
            isaretler[size_t(k.satir)].uygulandi = 1;
            isaretler[size_t(k.satir)].tipi = 121;
            sayac += k.net;
        };

        // Only the rules buying a side with lines can give; tried in their order.
        std::vector<int> denenecek;
        for (const int a : kullanilan) {
            if (size_t(a) < m_o.AlinanCaprazlar.size())
                denenecek.insert(denenecek.end(), m_o.AlinanCaprazlar[size_t(a)].begin(),
                                 m_o.AlinanCaprazlar[size_t(a)].end());
        }
        std::sort(denenecek.begin(), denenecek.end());
        for (const int yer : denenecek) {
            const auto *c = kurallar[yer];
            const TPromosyonKurali *k = &m_o.Kurallar[size_t(c->Kural)];
            const double alinan = k->TAKENITEMAMOUNT, verilen = k->GIVEITEMAMOUNT;
            // Both quantities divide: a rule without them cannot be applied.
            if (!(alinan > 0) || !(verilen > 0))
                continue;
            // A side without lines (or none, -1) counts nothing.
            const int x = c->Alinan < 0 ? -1 : yerel[size_t(c->Alinan)];
            const int y = c->Verilen < 0 ? -1 : yerel[size_t(c->Verilen)];
            const double b = miktar(alinanMiktar, toplam, x);
            if (b < alinan)
                continue;
            const double h = std::floor(b / alinan);
            const double f = miktar(verilenMiktar, kullanilmamis, y);
            if (f < verilen)
                continue;
            m_oran = 0;
            double adet = std::min(std::floor(f / verilen), h);
            if (!MusteriyeUyar(*k))
                continue;
            m_oran = k->DISCRATE == 0 ? 100.0 : k->DISCRATE;
            const size_t yi = size_t(y);
            if (ucuzImlec[yi] < 0) {
                QVector<int> liste(sirali.begin() + siraliBasi[yi],
                                   sirali.begin() + siraliBasi[yi + 1]);
                std::stable_sort(liste.begin(), liste.end(), [&](int a, int b2) {
                    if (kayitlar[a].fiyat != kayitlar[b2].fiyat)
                        return kayitlar[a].fiyat < kayitlar[b2].fiyat;
                    return kayitlar[a].net > kayitlar[b2].net;
                });
                ucuzlar[yi] = std::move(liste);
                ucuzImlec[yi] = 0;
            }
            const bool kodlu = y != 0;
            while (adet >= 1) {
                // Marks only grow within a run, so a cursor passes used lines for good.
                const QVector<int> &ucuz = ucuzlar[yi];
                int &imlec = ucuzImlec[yi];
                while (imlec < ucuz.size() && kayitlar[ucuz[imlec]].uygulandi != 0)
                    ++imlec;
                if (imlec >= ucuz.size())
                    break;
                const int i = ucuz[imlec];
                const double q = kayitlar[i].net;
                double d = m_oran;
                if (q > 1)
                    d = m_oran / q * std::min(adet, q);
                if (!(d > 0))
                    break;
                sayac = 0;
                isaretle(i);
                hedef.append({kayitlar[i].recId, d});
                adet -= 1;
                if (kodlu) {
                    const int *sira = sirali.data() + siraliBasi[yi];
                    const int boy = siraliBasi[yi + 1] - siraliBasi[yi];
                    int &tamam = tamamlamalar[yi];
                    while (sayac < verilen && tamam < boy) {
                        const TKayit &r = kayitlar[sira[tamam]];
                        if (r.tipi == 0 && r.uygulandi == 0)
                            isaretle(sira[tamam]);
                        ++tamam;
                    }
                }
                if (adet < 1)
                    break;
            }
        }
    }

    // The rule in force now (TPromosyonKurali::Aktif, as of this run).
    bool Aktif(int kural) const { return m_o.Aktifler[size_t(kural)]; }

    // A rule alone, as the customer-group choice takes it.
    bool MusteriyeUyar(const TPromosyonKurali &k) const
    {
        if (!m_grup.isEmpty() && k.CUSTGRPCODE == m_grup && k.DISCTYPE == 0)
            return true;
        if (m_kartVar && m_grup.isEmpty() && k.CUSTGRPCODE.isEmpty() && k.DISCTYPE == 0)
            return true;
        return k.DISCTYPE == 1;
    }

    // Takes away the promotion discount of an item line and computes it again;
    // false after a failure (the run ends).
    bool IndirimiKaldir(int recId)
    {
        if (!Git(recId) || !Degisiklik())
            return false;
        SatirIndirimUygula(m_belge, 0, 0, QString(), itMlzIndIptal, 0);
        Git(recId);
        return m_hata.isEmpty() && !VeritabaniHatasi();
    }

    bool MiktarBandi(bool birimli)
    {
        const int item = m_guncel.ITEMREF;
        const QString &birim = m_birim;
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : m_o.MalzemeKurallari.value(item)) {
            const TPromosyonKurali &k = m_o.Kurallar[size_t(i)];
            if (!Aktif(i))
                continue;
            if (birimli ? (k.UnitCodeNull || k.UNITCODE != birim) : !k.UNITCODE.isEmpty())
                continue;
            kurallar.append(&k);
        }
        if (kurallar.isEmpty())
            return false;

        // The item's lines as they stand before the first discount.
        m_d.Tazele();
        std::vector<TSatirKaydi> satirlar;
        for (const TSatirKaydi &s : m_d.Satirlar()) {
            if (s.ITEMREF == item && (!birimli || s.UNITCODE == m_guncel.UNITCODE))
                satirlar.push_back(s);
        }
        double q = 0;
        for (const TSatirKaydi &s : satirlar) {
            if (s.Kalem() && s.iPromoStatus == 0)
                q += s.NETAMOUNT;
        }
        q = SorguMiktari(q);
        kurallar.removeIf([q](const TPromosyonKurali *k) {
            return k->FirstAmountNull || !(q >= k->FIRSTAMOUNT);
        });
        if (kurallar.isEmpty())
            return false;
        // LASTAMOUNT descending, NULL last, then the key.
        std::stable_sort(kurallar.begin(), kurallar.end(),
                         [](const TPromosyonKurali *a, const TPromosyonKurali *b) {
                             if (a->LastAmountNull != b->LastAmountNull)
                                 return b->LastAmountNull;
                             return a->LASTAMOUNT > b->LASTAMOUNT;
                         });

        double n = 0;
        if (const TPromosyonKurali *k = MusteriGrubunaGoreKuralSec(kurallar, m_grup, m_kartVar)) {
            m_oran = k->DISCRATE;
            m_tutar = k->DISCPRICE;
            n = std::floor(k->LASTAMOUNT);
            // A rule without a first quantity gives its units once.
            if (k->PUANCALCTYPE == 1 && k->FIRSTAMOUNT > 0)
                n *= std::floor(q / k->FIRSTAMOUNT);
        }
        bool verdi = false;
        for (const TSatirKaydi &s : satirlar) {
            if (!(n >= 1) || !m_hata.isEmpty())
                break;
            if (!s.Uygun())
                continue;
            const double miktar = s.NETAMOUNT;
            double k = std::round(miktar);
            if (n < k)
                k = n;
            double d = 0;
            if (m_oran > 0)
                d = RoundAmount(-6, m_oran / miktar) * k;
            else if (m_tutar > 0 && s.PRICE > 0)
                d = RoundAmount(-6, std::min(m_tutar, s.PRICE) / s.PRICE / miktar * k * 100);
            if (d > 100)
                d = 100;
            if (miktar <= n)
                n -= std::round(miktar);
            else
                n = 0;
            IndirimVer(s.RecId, d, itMlzYuzdeInd, 0);
            verdi = true;
        }
        return verdi;
    }

    // Kind 5: the shelf discount of the current line; the run always goes on.
    bool ReyonIndirimiUygula()
    {
        const QString reyon = m_o.KodlariGetir(m_guncel.ITEMREF).Reyon;
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : m_o.ReyonKurallari.value(reyon)) {
            if (Aktif(i))
                kurallar.append(&m_o.Kurallar[size_t(i)]);
        }
        if (kurallar.isEmpty())
            return false;
        if (const TPromosyonKurali *k = MusteriGrubunaGoreKuralSec(kurallar, m_grup, m_kartVar)) {
            m_oran = k->DISCRATE;
            m_tutar = k->DISCPRICE;
        }
        TSatirKaydi s;
        if (Git(m_guncel.RecId))
            s = *m_d.Kayit(m_guncel.RecId);
        if (m_oran > 0 && s.iPromoStatus == 0)
            IndirimVer(s.RecId, m_oran, itMlzYuzdeInd, 0);
        else if (m_tutar > 0 && s.TOTAL >= m_tutar && s.iPromoStatus == 0)
            IndirimVer(s.RecId, m_tutar, itMlzTutarInd, 0);
        return false;
    }

    // Kinds 6 to 9: the code bands of the producer, group, supplier and first special code.
    bool UreticiIndirimiUygula() { return KodBandi(8, kUretici); }
    bool KategoriIndirimiUygula() { return KodBandi(9, kGrup); }
    bool TedarikciIndirimiUygula() { return KodBandi(10, kTedarikci); }
    bool OzelKodIndirimiUygula() { return KodBandi(3, kOzelKod); }

    bool KodBandi(int grupTipi, TKod kod)
    {
        const int deger = m_o.NumaralariGetir(m_guncel.ITEMREF).Kod[kod];
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : m_o.KodKurallari.value({grupTipi, m_o.MetinListesi.value(deger)})) {
            if (Aktif(i))
                kurallar.append(&m_o.Kurallar[size_t(i)]);
        }
        if (kurallar.isEmpty())
            return false;

        if (!KalemKodlariniYukle())
            return false;
        // The lines of the code as they stand before the first discount.
        std::vector<TSatirKaydi> satirlar;
        const std::vector<const TSatirPromosyonOnbellegi::TMalzemeNumaralari *> &numaralar =
            SatirNumaralari();
        for (size_t i = 0; i < numaralar.size(); ++i) {
            if (numaralar[i] && numaralar[i]->Kod[kod] == deger)
                satirlar.push_back(m_d.Satirlar()[i]);
        }
        double toplam = 0;
        for (const TSatirKaydi &s : satirlar) {
            if (s.iPromoStatus == 0)
                toplam += s.NETAMOUNT;
        }
        toplam = SorguMiktari(toplam);
        kurallar.removeIf([toplam](const TPromosyonKurali *k) {
            return k->FirstAmountNull || k->LastAmountNull || !(toplam >= k->FIRSTAMOUNT) ||
                   !(toplam <= k->LASTAMOUNT);
        });
        if (kurallar.isEmpty())
            return false;
        if (const TPromosyonKurali *k = MusteriGrubunaGoreKuralSec(kurallar, m_grup, m_kartVar))
            m_oran = k->DISCRATE;
        if (!(m_oran > 0))
            return false;
        bool verdi = false;
        for (const TSatirKaydi &s : satirlar) {
            if (!m_hata.isEmpty())
                break;
            if (s.Uygun() && IndirimVer(s.RecId, m_oran, itMlzYuzdeInd, 8))
                verdi = true;
        }
        return verdi;
    }

    // The codes of the items of every item line, those not yet known read in
    // one go; the lines as the table holds them.
    bool KalemKodlariniYukle()
    {
        m_d.Tazele();
        // Codes once read stay for the run: an unchanged table needs no walk.
        const quint64 damga = m_belge.dxMemSatis.ChangeStamp();
        if (m_kodlarTam && damga == m_kodlarDamga)
            return true;
        QList<int> eksik;
        for (const TSatirKaydi &s : m_d.Satirlar()) {
            if (s.Kalem() && !m_o.Kodlar.contains(s.ITEMREF))
                eksik.append(s.ITEMREF);
        }
        m_kodlarTam = eksik.isEmpty() || m_o.KodlariYukle(eksik, m_hata);
        m_kodlarDamga = damga;
        return m_kodlarTam;
    }

    // The code numbers of each line's item, null for a line that is no item
    // line, looked up once while neither the table nor the known items change.
    // A place keeps what it found while its line is of the same item and no
    // item's numbers went; an item not known yet is looked up again.
    const std::vector<const TSatirPromosyonOnbellegi::TMalzemeNumaralari *> &SatirNumaralari()
    {
        m_d.Tazele();
        const quint64 damga = m_belge.dxMemSatis.ChangeStamp();
        const std::vector<TSatirKaydi> &satirlar = m_d.Satirlar();
        std::vector<const TSatirPromosyonOnbellegi::TMalzemeNumaralari *> &numaralar =
            m_d.Numaralar;
        if (m_numaralarOkundu && damga == m_numaraDamga && m_o.Numaralar.size() == m_numaraSayisi &&
            satirlar.size() == numaralar.size())
            return numaralar;
        std::vector<qint64> &anahtarlar = m_d.NumaraAnahtarlari;
        if (m_d.NumaraSilmeNesli != m_o.NumaraSilmeNesli) {
            anahtarlar.clear();
            m_d.NumaraSilmeNesli = m_o.NumaraSilmeNesli;
        }
        constexpr qint64 kBilinmiyor = std::numeric_limits<qint64>::min();
        constexpr qint64 kKalemDegil = kBilinmiyor + 1;
        numaralar.resize(satirlar.size());
        anahtarlar.resize(satirlar.size(), kBilinmiyor);
        for (size_t i = 0; i < satirlar.size(); ++i) {
            const TSatirKaydi &s = satirlar[i];
            const qint64 anahtar = s.Kalem() ? qint64(s.ITEMREF) : kKalemDegil;
            if (anahtarlar[i] == anahtar)
                continue;
            const TSatirPromosyonOnbellegi::TMalzemeNumaralari *n =
                s.Kalem() ? m_o.NumaralariBul(s.ITEMREF) : nullptr;
            numaralar[i] = s.Kalem() && !n ? &m_o.NumaralariGetir(s.ITEMREF) : n;
            anahtarlar[i] = s.Kalem() && !n ? kBilinmiyor : anahtar;
        }
        m_numaralarOkundu = true;
        m_numaraDamga = damga;
        m_numaraSayisi = m_o.Numaralar.size();
        return numaralar;
    }

    // The promotion discount of one line through the line discount; true when
    // the line carries it afterwards. A line that already carries exactly this
    // discount keeps it as it is.
    bool IndirimVer(int recId, double deger, TIndirimTipleri tur, int promosyonTipi)
    {
        // A line that keeps its discount is left as it is, the cursor too.
        if (tur == itMlzYuzdeInd && AyniIndirimVar(recId, deger, promosyonTipi))
            return true;
        if (!Git(recId) || !Degisiklik())
            return false;
        MemTable &t = m_belge.dxMemSatis;
        const double toplam = t.NumberAt(t.RecNo() - 1, m_fTotal);
        const bool verdi = SatirIndirimUygula(m_belge, deger, toplam, m_kod, tur, promosyonTipi);
        Git(recId);
        return verdi;
    }

    // The line current, found through the index instead of a walk of the table.
    bool Git(int recId)
    {
        MemTable &t = m_belge.dxMemSatis;
        if (t.IsEditing())
            return t.GotoRecId(recId);
        m_d.Tazele();
        const int sira = m_d.Sira(recId);
        if (sira < 0)
            return false;
        t.SetRecNo(sira + 1);
        return true;
    }

    // The line carries this discount as its only discount row.
    bool AyniIndirimVar(int recId, double oran, int promosyonTipi)
    {
        m_d.Tazele();
        const TSatirKaydi *kalem = m_d.Kayit(recId);
        if (!kalem || kalem->DISCTYPE != promosyonTipi || kalem->DISC1CODE != m_kodNo)
            return false;
        const int beklenen =
            promosyonTipi == 6 || promosyonTipi == 121 ? stPromosyonSatirIndirimi : stSatirIndirimi;
        const QVarLengthArray<int, 2> *indirimler = m_d.Indirimleri(recId);
        if (!indirimler || indirimler->size() != 1)
            return false;
        const TSatirKaydi *s = m_d.Kayit(indirimler->at(0));
        return s && s->LINETYPE == beklenen && s->RATE == oran &&
               s->NETAMOUNT == kalem->NETAMOUNT && s->DISC1CODE == m_kodNo;
    }

    bool Degisiklik()
    {
        m_degisti = true;
        if (!m_degisiklik)
            m_degisiklik.emplace(m_belge);
        return m_degisiklik->Basladi();
    }

    bool VeritabaniHatasi() const
    {
        Database *db = m_belge.LokalBaglanti();
        return m_degisiklik && db && !db->TransactionError().isEmpty();
    }

    // Keeps what the run gave; a failed write of the journal takes the whole
    // run back, so that memory and journal never differ.
    void Bitir()
    {
        if (VeritabaniHatasi())
            m_degisiklik->GeriAl();
        else
            m_degisiklik->Tamamla();
        m_degisiklik.reset();
    }

    // A failed read ends the run with its message; a failed journal write has
    // shown its own.
    void Hata()
    {
        const QString metin = m_hata;
        if (m_degisiklik)
            Bitir();
        m_belge.dxMemSatis.GotoRecId(m_guncel.RecId);
        if (!metin.isEmpty())
            ShowWarningMessage(HataMetni(metin));
    }

    TSatisBelgesi &m_belge;
    TSatirPromosyonOnbellegi &m_o;
    TSatirDizini &m_d;
    qint64 m_simdi;
    int m_gun;
    QString m_kod;
    int m_kodNo = 0;
    QString m_grup;
    bool m_kartVar = false;
    TSatirKaydi m_guncel;
    QString m_birim; // the current line's UNITCODE
    QUuid m_guncelGuid;
    double m_oran = 0;
    double m_tutar = 0;
    QString m_hata;
    std::optional<TBelgeDegisikligi> m_degisiklik;
    bool m_degisti = false; // a change was begun in this run
    int m_fTotal = -1, m_fDiscType = -1, m_fUygulandi = -1, m_fPromoTipi = -1, m_fPromoRef = -1;
    bool m_sessiz = false;    // a kind has spoken to the cashier and ended the run
    bool m_kodlarTam = false; // every item line's codes were known at m_kodlarDamga
    quint64 m_kodlarDamga = 0;
    bool m_numaralarOkundu = false;
    quint64 m_numaraDamga = 0;
    size_t m_numaraSayisi = 0;
};

} // namespace

void SatiraPromosyonUygula(TSatisBelgesi &belge, TGirisTipi GirisTipi)
{
    if (IadeBelgeTipiMi(belge.FBelgeTipi) || belge.FBelgeDurumu != bdKapali)
        return;
    MemTable &t = belge.dxMemSatis;
    if (!t.Active() || t.IsEmpty() || t.RecNo() <= 0 || t.IsEditing())
        return;
    const int stil = Session().PROMOTIONSTYLE;
    if (stil == 1) {
        if (GirisTipi == gtSatis && PromosyonSecimi())
            PromosyonSecimi()();
        return;
    }
    if (stil != 0)
        return;
    QString hata;
    TSatirPromosyonOnbellegi *o = TSatirPromosyonOnbellegi::Al(belge, hata);
    if (!o) {
        ShowWarningMessage(HataMetni(hata));
        return;
    }
    // A run gives and takes many discounts, each of which would sum the whole
    // receipt again; nothing in it reads the totals, so they are summed once.
    struct TToplamErtelemesi
    {
        TSatisBelgesi &belge;
        explicit TToplamErtelemesi(TSatisBelgesi &b)
            : belge(b)
        {
            belge.ToplamlariErtele();
        }
        ~TToplamErtelemesi() { belge.ToplamErtelemesiniBitir(); }
    } erteleme(belge);
    TPromosyonCalismasi calisma(belge, *o);
    calisma.Calistir();
}

quint64 SessizGecilenPromosyonCalismalari()
{
    return g_sessizGecilen.load(std::memory_order_relaxed);
}
