#include "LinePromotions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QList>
#include <QSet>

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

namespace {

auto &PromosyonSecimi()
{
    return PromosyonPortlari().CokluPromosyonUygula;
}

auto &PromosyonSeriSecimi()
{
    return PromosyonPortlari().SeriNoGiris;
}

struct TSatir
{
    int RecId = 0;
    int LINETYPE = 0;
    int ITEMREF = 0;
    QString UNITCODE;
    double NETAMOUNT = 0;
    double PRICE = 0;
    double TOTAL = 0;
    int iPromoStatus = 0;

    bool Kalem() const { return LINETYPE == stSatis || LINETYPE == stSiparis; }
    bool Uygun() const { return Kalem() && NETAMOUNT > 0 && iPromoStatus == 0; }
};

// One run of the engine over the receipt.
class TPromosyonCalismasi
{
public:
    TPromosyonCalismasi(TSatisBelgesi &belge, TSatirPromosyonOnbellegi &o)
        : m_belge(belge)
        , m_o(o)
        , m_simdi(ZamanAnahtari(o.SunucuSimdi()))
        , m_gun(Clock::CurrentNow().date().dayOfWeek())
        , m_kod(Session().PROMODISCCODE)
    {
        MemTable &t = belge.dxMemSatis;
        m_fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
        m_fItem = t.FieldIndex(QStringLiteral("ITEMREF"));
        m_fUnit = t.FieldIndex(QStringLiteral("UNITCODE"));
        m_fNet = t.FieldIndex(QStringLiteral("NETAMOUNT"));
        m_fPrice = t.FieldIndex(QStringLiteral("PRICE"));
        m_fTotal = t.FieldIndex(QStringLiteral("TOTAL"));
        m_fPromo = t.FieldIndex(QStringLiteral("iPromoStatus"));
        m_fBagli = t.FieldIndex(QStringLiteral("RELATEDLINENR"));
        m_fRate = t.FieldIndex(QStringLiteral("RATE"));
        m_fDiscType = t.FieldIndex(QStringLiteral("DISCTYPE"));
        m_fDiscCode = t.FieldIndex(QStringLiteral("DISC1CODE"));
        m_fMatrah = t.FieldIndex(QStringLiteral("VATMATRAH"));
        m_fKdv = t.FieldIndex(QStringLiteral("VATAMNT"));
        m_fIndirimler = t.FieldIndex(QStringLiteral("TOTALDISCOUNTS"));
        m_fUygulandi = t.FieldIndex(QStringLiteral("iPromosyonUygulandi"));
        m_fPromoTipi = t.FieldIndex(QStringLiteral("iPromosyonTipi"));
        m_fPromoRef = t.FieldIndex(QStringLiteral("iMalzemePromoReferansi"));
        const char *const kodlar[] = {"RYNCODE",      "SPECODE",      "SPECODE2",
                                      "SPECODE3",     "SPECODE4",     "SPECODE5",
                                      "PRODUCERCODE", "CATEGORYCODE", "SUPPLIERCODE"};
        for (int i = 0; i < 9; ++i)
            m_fKodlar[i] = t.FieldIndex(QString::fromLatin1(kodlar[i]));
        m_guncel = Oku(t.RecNo() - 1);
        const QString kart = belge.MusteriKartNo ? belge.MusteriKartNo().trimmed() : QString();
        m_kartVar = !kart.isEmpty();
        if (m_kartVar)
            m_grup = MusteriGrupKoduGetir(kart);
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
        if (!m_o.KodlariYukle({m_guncel.ITEMREF}, m_hata)) {
            Hata();
            return;
        }
        for (const Tur tur : turler) {
            m_oran = 0;
            m_tutar = 0;
            m_belge.dxMemSatis.GotoRecId(m_guncel.RecId);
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
        }
        if (m_degisiklik)
            Bitir();
        m_belge.dxMemSatis.GotoRecId(m_guncel.RecId);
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
        QString reyon;
        QVector<int> adaylar;
        if (reyonlu) {
            reyon = m_o.KodlariGetir(item).Reyon;
            if (reyon.trimmed().isEmpty())
                return false;
            adaylar = m_o.ReyonMalzemePromosyonlari.value(reyon);
        } else {
            adaylar = m_o.MalzemePromosyonlari.value(item);
        }
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : adaylar) {
            const TPromosyonKurali &k = m_o.Kurallar[size_t(i)];
            if (k.Aktif(m_simdi, m_gun))
                kurallar.append(&k);
        }
        if (kurallar.isEmpty())
            return false;

        const QList<TSatir> satirlar = Satirlar();
        if (reyonlu) {
            QList<int> itemler;
            for (const TSatir &s : satirlar)
                itemler.append(s.ITEMREF);
            if (!m_o.KodlariYukle(itemler, m_hata))
                return false;
        }
        const auto aliniyor = [&](const TSatir &s) {
            return s.Kalem() &&
                   (reyonlu ? m_o.KodlariGetir(s.ITEMREF).Reyon == reyon : s.ITEMREF == item);
        };
        double q = 0;
        for (int row = 0; row < satirlar.size(); ++row) {
            const TSatir &s = satirlar[row];
            if (!aliniyor(s) || s.iPromoStatus != 0)
                continue;
            q += s.NETAMOUNT;
            // Quantity that has already earned a given line.
            if (t.ValueAt(row, m_fPromoTipi).toInt() == 3 &&
                t.ValueAt(row, m_fUygulandi).toInt() == 1)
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
            for (int row = 0; row < t.RecordCount(); ++row) {
                const TSatir s = Oku(row);
                if (!aliniyor(s))
                    continue;
                if (t.ValueAt(row, m_fUygulandi).toInt() == 1 &&
                    t.ValueAt(row, m_fPromoTipi).toInt() == 3 &&
                    t.ValueAt(row, m_fPromoRef).toInt() == verilenRecId)
                    continue;
                t.GotoRecId(s.RecId);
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
    // groups of its codes through their numbers, so that a group costs only
    // its own lines. The kind's answer is still that of the last group in
    // force in the full order, so an empty last group lets the cross
    // promotion run.
    bool EnUcuzUrunPromosyonuUygula()
    {
        MemTable &t = m_belge.dxMemSatis;
        for (int row = t.RecordCount() - 1; row >= 0; --row) {
            if (t.ValueAt(row, m_fDiscType).toInt() != 6)
                continue;
            const TSatir s = Oku(row);
            if (s.Kalem() && s.NETAMOUNT > 0 && !IndirimiKaldir(s.RecId))
                return false;
        }

        const auto &gruplar = m_o.EnUcuzGruplari;
        // A group is there when one of its rules is in force.
        std::vector<char> yururlukte(gruplar.size(), 0);
        bool herhangi = false;
        for (size_t g = 0; g < gruplar.size(); ++g) {
            for (const int i : gruplar[g].Kurallar) {
                if (m_o.Kurallar[size_t(i)].Aktif(m_simdi, m_gun)) {
                    yururlukte[g] = 1;
                    herhangi = true;
                    break;
                }
            }
        }
        if (!herhangi)
            return false;

        // The lines that a group can take, by group; a line's columns are
        // read once.
        const int satirSayisi = t.RecordCount();
        QList<int> itemler;
        itemler.reserve(satirSayisi);
        QVector<QPair<int, int>> adaylar; // RecId, ITEMREF
        for (int row = 0; row < satirSayisi; ++row) {
            const int tip = t.ValueAt(row, m_fTip).toInt();
            if (tip != stSatis && tip != stSiparis)
                continue;
            const int item = t.ValueAt(row, m_fItem).toInt();
            itemler.append(item);
            if ((m_fPromo < 0 || t.ValueAt(row, m_fPromo).toInt() == 0) &&
                t.ValueAt(row, m_fNet).toDouble() >= 1)
                adaylar.append({t.RecIdAt(row), item});
        }
        if (!m_o.KodlariYukle(itemler, m_hata))
            return false;
        QVector<int> hepsi;
        QHash<int, QVector<int>> kovalar; // group -> its lines' RecId
        for (const auto &[recId, item] : adaylar) {
            hepsi.append(recId);
            const auto kimlik = m_o.KodKimlikleri.constFind(item);
            if (kimlik == m_o.KodKimlikleri.constEnd())
                continue;
            for (int tip = 1; tip <= 7; ++tip) {
                const int k = (*kimlik)[size_t(tip - 1)];
                if (k < 0)
                    continue;
                const auto g =
                    m_o.EnUcuzGrupSirasi.constFind((quint64(quint32(tip)) << 32) | quint32(k));
                if (g != m_o.EnUcuzGrupSirasi.constEnd() && yururlukte[size_t(*g)])
                    kovalar[*g].append(recId);
            }
        }

        QSet<int> hizmetEdilen; // items served by a group of this run
        bool verdi = false;
        for (size_t gi = 0; gi < gruplar.size(); ++gi) {
            if (!yururlukte[gi])
                continue;
            const auto &g = gruplar[gi];
            verdi = false;
            if (g.Bos || g.Tip < 0 || g.Tip > 7)
                continue;
            const auto kovaIt = kovalar.constFind(int(gi));
            const QVector<int> *kova = g.Tip == 0                     ? &hepsi
                                       : kovaIt == kovalar.constEnd() ? nullptr
                                                                      : &*kovaIt;
            if (!kova || kova->isEmpty())
                continue;
            struct TKalem
            {
                int recId, item;
                double adet, tutar;
                bool indirimli;
            };
            QVector<TKalem> kalemler;
            QVector<int> sira;                  // items in order of their first line
            QHash<int, QVector<int>> satirlari; // item -> its kalemler
            double toplam = 0, indirimsiz = 0;
            for (const int recId : *kova) {
                const int row = Sira(recId);
                const TSatir s = Oku(row);
                if (row < 0 || hizmetEdilen.contains(s.ITEMREF))
                    continue;
                const double tutar =
                    t.ValueAt(row, m_fMatrah).toDouble() + t.ValueAt(row, m_fKdv).toDouble();
                const bool indirimli = t.ValueAt(row, m_fIndirimler).toDouble() > 0;
                kalemler.append({recId, s.ITEMREF, s.NETAMOUNT, tutar, indirimli});
                QVector<int> &itemin = satirlari[s.ITEMREF];
                if (itemin.isEmpty())
                    sira.append(s.ITEMREF);
                itemin.append(int(kalemler.size()) - 1);
                toplam += s.NETAMOUNT;
                if (!indirimli)
                    indirimsiz += s.NETAMOUNT;
            }
            const auto ilk = [&](int item) { return satirlari[item].first(); };
            std::stable_sort(sira.begin(), sira.end(), [&](int a, int b) {
                return kalemler[ilk(a)].tutar < kalemler[ilk(b)].tutar;
            });

            const TPromosyonKurali *secilen = nullptr;
            double oran = 0;
            int kip = 1;
            for (const int i : g.Kurallar) {
                const TPromosyonKurali *k = &m_o.Kurallar[size_t(i)];
                if (!k->Aktif(m_simdi, m_gun))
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
            for (const int item : sira) {
                if (!(c < n))
                    break;
                if (kip == 2 && kalemler[ilk(item)].indirimli)
                    continue;
                QVector<const TKalem *> itemKalemleri;
                for (const int i : satirlari[item])
                    itemKalemleri.append(&kalemler[i]);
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
                    hizmetEdilen.insert(item);
            }
        }
        return verdi;
    }

    // Kind 11: the cross promotions, taken away and given again over the
    // lines as they are. The lines are read once; sums by code and the order
    // of the given side are kept per run, by the sides' numbers in the
    // receipt's cache, instead of asking a copy of the lines for every rule.
    bool CaprazPromosyonUygula()
    {
        MemTable &t = m_belge.dxMemSatis;
        std::vector<TIsaret> isaretler; // by row: the marks the run leaves
        QVector<int> eskiler;           // lines with a cross discount, last first
        const int satirSayisi = t.RecordCount();
        isaretler.resize(size_t(satirSayisi));
        for (int row = satirSayisi - 1; row >= 0; --row) {
            const int recId = t.RecIdAt(row);
            int uygulandi = t.ValueAt(row, m_fUygulandi).toInt();
            int tipi = t.ValueAt(row, m_fPromoTipi).toInt();
            if (uygulandi == 1 && tipi == 121)
                uygulandi = tipi = 0;
            isaretler[size_t(row)] = {recId, uygulandi, tipi};
            if (t.ValueAt(row, m_fDiscType).toInt() != 121)
                continue;
            const TSatir s = Oku(row);
            if (s.Kalem() && s.NETAMOUNT > 0)
                eskiler.append(recId);
        }

        // What the rules give depends on quantities, prices, codes and marks,
        // none of which a cross discount changes: the discounts are worked out
        // first, and only those that differ are taken away or given.
        QVector<QPair<int, double>> hedef;
        QVector<const TSatirPromosyonOnbellegi::TCaprazKurali *> kurallar;
        for (const auto &c : m_o.CaprazSirasi) {
            if (m_o.Kurallar[size_t(c.Kural)].Aktif(m_simdi, m_gun))
                kurallar.append(&c);
        }
        if (!kurallar.isEmpty())
            CaprazKurallariniUygula(kurallar, isaretler, hedef);
        QSet<int> verilecek;
        for (const auto &h : hedef)
            verilecek.insert(h.first);
        for (const int recId : eskiler) {
            if (!verilecek.contains(recId) && !IndirimiKaldir(recId))
                return false;
        }
        for (const auto &h : hedef) {
            IndirimVer(h.first, h.second, itMlzYuzdeInd, 121);
            if (!m_hata.isEmpty() || VeritabaniHatasi())
                return false;
        }

        // Only marks that differ from what the line holds are written.
        for (const TIsaret &i : isaretler) {
            const int row = Sira(i.recId);
            if (row < 0 || (t.ValueAt(row, m_fUygulandi).toInt() == i.uygulandi &&
                            t.ValueAt(row, m_fPromoTipi).toInt() == i.tipi))
                continue;
            if (!Degisiklik() || !t.GotoRecId(i.recId))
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
        MemTable &t = m_belge.dxMemSatis;
        struct TKayit
        {
            int recId, satir;
            double net, fiyat;
            int uygulandi, tipi;
            int taraflar[9];
            int tarafSayisi;
        };
        QVector<TKayit> kayitlar;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, m_fTip).toInt();
            if (tip != stSatis && tip != stSiparis)
                continue;
            const double net = t.ValueAt(row, m_fNet).toDouble();
            if (!(net > 0) || (m_fPromo >= 0 && t.ValueAt(row, m_fPromo).toInt() != 0))
                continue;
            TKayit k;
            k.recId = t.RecIdAt(row);
            k.satir = row;
            k.net = net;
            k.fiyat = t.ValueAt(row, m_fPrice).toDouble();
            k.uygulandi = isaretler[size_t(row)].uygulandi;
            k.tipi = isaretler[size_t(row)].tipi;
            k.tarafSayisi = 0;
            for (int j = 0; j < 9; ++j) {
                if (m_fKodlar[j] < 0)
                    continue;
                const QVariant v = t.ValueAt(row, m_fKodlar[j]);
                if (v.isNull())
                    continue;
                const int taraf = m_o.CaprazTaraflari[size_t(j)].value(v.toString(), -1);
                if (taraf >= 0)
                    k.taraflar[k.tarafSayisi++] = taraf;
            }
            kayitlar.append(k);
        }
        const size_t taraflar = size_t(m_o.CaprazTarafKodlari.size());
        std::vector<double> toplam(taraflar, 0.0), kullanilmamis(taraflar, 0.0);
        std::vector<QVector<int>> sirali(taraflar); // by table order
        for (int i = 0; i < kayitlar.size(); ++i) {
            const TKayit &k = kayitlar[i];
            const auto ekle = [&](int a) {
                toplam[size_t(a)] += k.net;
                if (k.uygulandi == 0)
                    kullanilmamis[size_t(a)] += k.net;
                sirali[size_t(a)].append(i);
            };
            ekle(0);
            for (int j = 0; j < k.tarafSayisi; ++j)
                ekle(k.taraflar[j]);
        }
        // The given side cheapest first: price, then the larger quantity, then table order.
        std::vector<QVector<int>> ucuzlar(taraflar);
        std::vector<int> ucuzImlec(taraflar, -1); // -1 not sorted yet
        std::vector<int> tamamlamalar(taraflar, 0);
        double sayac = 0;
        const auto isaretle = [&](int i) {
            TKayit &k = kayitlar[i];
            if (k.uygulandi == 0) {
                kullanilmamis[0] -= k.net;
                for (int j = 0; j < k.tarafSayisi; ++j)
                    kullanilmamis[size_t(k.taraflar[j])] -= k.net;
            }
            k.uygulandi = 1;
            k.tipi = 121;
            isaretler[size_t(k.satir)].uygulandi = 1;
            isaretler[size_t(k.satir)].tipi = 121;
            sayac += k.net;
        };

        for (const auto *c : kurallar) {
            const TPromosyonKurali *k = &m_o.Kurallar[size_t(c->Kural)];
            const double alinan = k->TAKENITEMAMOUNT, verilen = k->GIVEITEMAMOUNT;
            // Both quantities divide: a rule without them cannot be applied.
            if (!(alinan > 0) || !(verilen > 0))
                continue;
            const int x = c->Alinan, y = c->Verilen;
            const double b = SorguMiktari(x < 0 ? 0.0 : toplam[size_t(x)]);
            if (b < alinan)
                continue;
            const double h = std::floor(b / alinan);
            const double f = SorguMiktari(y < 0 ? 0.0 : kullanilmamis[size_t(y)]);
            if (f < verilen)
                continue;
            m_oran = 0;
            double adet = std::min(std::floor(f / verilen), h);
            if (!MusteriyeUyar(*k))
                continue;
            m_oran = k->DISCRATE == 0 ? 100.0 : k->DISCRATE;
            const size_t yi = size_t(y);
            if (ucuzImlec[yi] < 0) {
                QVector<int> liste = sirali[yi];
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
                    const QVector<int> &sira = sirali[yi];
                    int &tamam = tamamlamalar[yi];
                    while (sayac < verilen && tamam < sira.size()) {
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
        MemTable &t = m_belge.dxMemSatis;
        if (!t.GotoRecId(recId) || !Degisiklik())
            return false;
        SatirIndirimUygula(m_belge, 0, 0, QString(), itMlzIndIptal, 0);
        t.GotoRecId(recId);
        return m_hata.isEmpty() && !VeritabaniHatasi();
    }

    bool MiktarBandi(bool birimli)
    {
        const int item = m_guncel.ITEMREF;
        const QString &birim = m_guncel.UNITCODE;
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : m_o.MalzemeKurallari.value(item)) {
            const TPromosyonKurali &k = m_o.Kurallar[size_t(i)];
            if (!k.Aktif(m_simdi, m_gun))
                continue;
            if (birimli ? (k.UnitCodeNull || k.UNITCODE != birim) : !k.UNITCODE.isEmpty())
                continue;
            kurallar.append(&k);
        }
        if (kurallar.isEmpty())
            return false;

        const QList<TSatir> satirlar = Satirlar();
        double q = 0;
        for (const TSatir &s : satirlar) {
            if (s.ITEMREF == item && s.Kalem() && s.iPromoStatus == 0 &&
                (!birimli || s.UNITCODE == birim))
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
        for (const TSatir &s : satirlar) {
            if (!(n >= 1) || !m_hata.isEmpty())
                break;
            if (s.ITEMREF != item || !s.Uygun() || (birimli && s.UNITCODE != birim))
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
            const TPromosyonKurali &k = m_o.Kurallar[size_t(i)];
            if (k.Aktif(m_simdi, m_gun))
                kurallar.append(&k);
        }
        if (kurallar.isEmpty())
            return false;
        if (const TPromosyonKurali *k = MusteriGrubunaGoreKuralSec(kurallar, m_grup, m_kartVar)) {
            m_oran = k->DISCRATE;
            m_tutar = k->DISCPRICE;
        }
        const TSatir s = Oku(SatirSirasi(m_guncel.RecId));
        if (m_oran > 0 && s.iPromoStatus == 0)
            IndirimVer(s.RecId, m_oran, itMlzYuzdeInd, 0);
        else if (m_tutar > 0 && s.TOTAL >= m_tutar && s.iPromoStatus == 0)
            IndirimVer(s.RecId, m_tutar, itMlzTutarInd, 0);
        return false;
    }

    // Kinds 6 to 9: the code bands of the producer, group, supplier and first special code.
    bool UreticiIndirimiUygula() { return KodBandi(8, &TMalzemeKodlari::Uretici); }
    bool KategoriIndirimiUygula() { return KodBandi(9, &TMalzemeKodlari::Grup); }
    bool TedarikciIndirimiUygula() { return KodBandi(10, &TMalzemeKodlari::Tedarikci); }
    bool OzelKodIndirimiUygula() { return KodBandi(3, &TMalzemeKodlari::OzelKod); }

    bool KodBandi(int grupTipi, QString TMalzemeKodlari::*alan)
    {
        const QString deger = m_o.KodlariGetir(m_guncel.ITEMREF).*alan;
        QVector<const TPromosyonKurali *> kurallar;
        for (const int i : m_o.KodKurallari.value({grupTipi, deger})) {
            const TPromosyonKurali &k = m_o.Kurallar[size_t(i)];
            if (k.Aktif(m_simdi, m_gun))
                kurallar.append(&k);
        }
        if (kurallar.isEmpty())
            return false;

        const QList<TSatir> satirlar = Satirlar();
        QList<int> itemler;
        for (const TSatir &s : satirlar) {
            if (s.Kalem())
                itemler.append(s.ITEMREF);
        }
        if (!m_o.KodlariYukle(itemler, m_hata))
            return false;
        double toplam = 0;
        for (const TSatir &s : satirlar) {
            if (s.Kalem() && s.iPromoStatus == 0 && m_o.KodlariGetir(s.ITEMREF).*alan == deger)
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
        for (const TSatir &s : satirlar) {
            if (!m_hata.isEmpty())
                break;
            if (s.Uygun() && m_o.KodlariGetir(s.ITEMREF).*alan == deger &&
                IndirimVer(s.RecId, m_oran, itMlzYuzdeInd, 8))
                verdi = true;
        }
        return verdi;
    }

    // The promotion discount of one line through the line discount; true when
    // the line carries it afterwards. A line that already carries exactly this
    // discount keeps it as it is.
    bool IndirimVer(int recId, double deger, TIndirimTipleri tur, int promosyonTipi)
    {
        MemTable &t = m_belge.dxMemSatis;
        if (!t.GotoRecId(recId))
            return false;
        if (tur == itMlzYuzdeInd && AyniIndirimVar(recId, deger, promosyonTipi))
            return true;
        if (!Degisiklik())
            return false;
        const double toplam = t.ValueAt(t.RecNo() - 1, m_fTotal).toDouble();
        const bool verdi = SatirIndirimUygula(m_belge, deger, toplam, m_kod, tur, promosyonTipi);
        t.GotoRecId(recId);
        return verdi;
    }

    bool AyniIndirimVar(int recId, double oran, int promosyonTipi)
    {
        MemTable &t = m_belge.dxMemSatis;
        const int kalem = t.RecNo() - 1;
        if (t.ValueAt(kalem, m_fDiscType).toInt() != promosyonTipi ||
            t.ValueAt(kalem, m_fDiscCode).toString() != m_kod)
            return false;
        const int beklenen =
            promosyonTipi == 6 || promosyonTipi == 121 ? stPromosyonSatirIndirimi : stSatirIndirimi;
        const double net = t.ValueAt(kalem, m_fNet).toDouble();
        int bulunan = 0;
        bool ayni = false;
        for (int row = 0; row < t.RecordCount(); ++row) {
            const int tip = t.ValueAt(row, m_fTip).toInt();
            if ((tip != stSatirIndirimi && tip != stPromosyonSatirIndirimi) ||
                t.ValueAt(row, m_fBagli).toInt() != recId)
                continue;
            ++bulunan;
            ayni = tip == beklenen && t.ValueAt(row, m_fRate).toDouble() == oran &&
                   t.ValueAt(row, m_fNet).toDouble() == net &&
                   t.ValueAt(row, m_fDiscCode).toString() == m_kod;
        }
        return bulunan == 1 && ayni;
    }

    bool Degisiklik()
    {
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

    TSatir Oku(int row) const
    {
        const MemTable &t = m_belge.dxMemSatis;
        TSatir s;
        if (row < 0 || row >= t.RecordCount())
            return s;
        s.RecId = t.RecIdAt(row);
        s.LINETYPE = t.ValueAt(row, m_fTip).toInt();
        s.ITEMREF = t.ValueAt(row, m_fItem).toInt();
        s.UNITCODE = t.ValueAt(row, m_fUnit).toString();
        s.NETAMOUNT = t.ValueAt(row, m_fNet).toDouble();
        s.PRICE = t.ValueAt(row, m_fPrice).toDouble();
        s.TOTAL = t.ValueAt(row, m_fTotal).toDouble();
        s.iPromoStatus = m_fPromo >= 0 ? t.ValueAt(row, m_fPromo).toInt() : 0;
        return s;
    }

    // The row of a line without moving to it. Rows move only when lines come
    // or go, so the map is made again only when it no longer holds.
    int Sira(int recId)
    {
        const MemTable &t = m_belge.dxMemSatis;
        const auto it = m_siralar.constFind(recId);
        if (it != m_siralar.constEnd() && *it < t.RecordCount() && t.RecIdAt(*it) == recId)
            return *it;
        m_siralar.clear();
        const int n = t.RecordCount();
        m_siralar.reserve(n);
        for (int row = 0; row < n; ++row)
            m_siralar.insert(t.RecIdAt(row), row);
        return m_siralar.value(recId, -1);
    }

    int SatirSirasi(int recId)
    {
        MemTable &t = m_belge.dxMemSatis;
        return t.GotoRecId(recId) ? t.RecNo() - 1 : -1;
    }

    // The lines as they stand, in table order.
    QList<TSatir> Satirlar() const
    {
        QList<TSatir> satirlar;
        const int n = m_belge.dxMemSatis.RecordCount();
        satirlar.reserve(n);
        for (int row = 0; row < n; ++row)
            satirlar.append(Oku(row));
        return satirlar;
    }

    TSatisBelgesi &m_belge;
    TSatirPromosyonOnbellegi &m_o;
    qint64 m_simdi;
    int m_gun;
    QString m_kod;
    QString m_grup;
    bool m_kartVar = false;
    TSatir m_guncel;
    double m_oran = 0;
    double m_tutar = 0;
    QString m_hata;
    std::optional<TBelgeDegisikligi> m_degisiklik;
    int m_fTip = -1, m_fItem = -1, m_fUnit = -1, m_fNet = -1, m_fPrice = -1, m_fTotal = -1,
        m_fPromo = -1, m_fBagli = -1, m_fRate = -1, m_fDiscType = -1, m_fDiscCode = -1,
        m_fMatrah = -1, m_fKdv = -1, m_fIndirimler = -1, m_fUygulandi = -1, m_fPromoTipi = -1,
        m_fPromoRef = -1;
    bool m_sessiz = false;     // a kind has spoken to the cashier and ended the run
    QHash<int, int> m_siralar; // RecId -> row, as Sira last found them
    int m_fKodlar[9] = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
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
    TPromosyonCalismasi calisma(belge, *o);
    calisma.Calistir();
}
