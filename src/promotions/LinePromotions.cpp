#include "LinePromotions.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QList>

#include "DocumentChange.h"
#include "DocumentDiscounts.h"
#include "MessageHelpers.h"
#include "PromotionRules.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "UserRights.h"
#include "app/Clock.h"
#include "db/Database.h"

namespace {

std::function<void()> &PromosyonSecimi()
{
    static std::function<void()> secim;
    return secim;
}

// A quantity as the rule queries compared it: written with fifteen significant
// digits, so that 0.1 + 0.2 is 0.3.
double SorguMiktari(double miktar)
{
    return std::isfinite(miktar) ? QString::number(miktar, 'g', 15).toDouble() : 0.0;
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

    // Kinds 3 and 4 (free items), 10 (cheapest item) and 11 (cross) are not on
    // this till yet: they give nothing.
    bool MalzemePromosyonuUygula() { return false; }
    bool ReyonMalzemePromosyonuUygula() { return false; }
    bool EnUcuzUrunPromosyonuUygula() { return false; }
    bool CaprazPromosyonUygula() { return false; }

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
        kurallar.removeIf(
            [q](const TPromosyonKurali *k) { return k->FirstAmountNull || !(q >= k->FIRSTAMOUNT); });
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
        const int beklenen = promosyonTipi == 6 || promosyonTipi == 121 ? stPromosyonSatirIndirimi
                                                                         : stSatirIndirimi;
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
        m_fPromo = -1, m_fBagli = -1, m_fRate = -1, m_fDiscType = -1, m_fDiscCode = -1;
};

} // namespace

void PromosyonSeciminiKaydet(std::function<void()> cokluPromosyonUygula)
{
    PromosyonSecimi() = std::move(cokluPromosyonUygula);
}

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
