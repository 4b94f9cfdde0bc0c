#include "GiftChequeStates.h"

#include "DocumentCodes.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "PromotionPorts.h"
#include "SalesDocument.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

auto &Servis()
{
    return PromosyonPortlari().HediyeCekiDurumu;
}

constexpr int kIslemSuresiMs = 120000;

enum class TCagriSonucu { Tamam, Ulasilamadi, Reddedildi, Hata };

// One state change behind its wait panel: the probe, then the operation.
TCagriSonucu DurumDegistir(const QString &panelMetni, int durum, const QString &cekNo)
{
    BeklemePaneliKapatici panel(panelMetni);
    if (!WebServisErisimKontrol())
        return TCagriSonucu::Ulasilamadi;
    bool kabul = false;
    if (!Servis() || !Servis()(durum, cekNo, kIslemSuresiMs, kabul))
        return TCagriSonucu::Hata;
    return kabul ? TCagriSonucu::Tamam : TCagriSonucu::Reddedildi;
}

// The state the local mirror holds for a cheque; `varsayilan` when it has none.
int YerelDurum(Database *db, const QString &cekNo, int stFicheRef, int varsayilan)
{
    if (!db)
        return varsayilan;
    Query q(*db);
    QString sql = S("SELECT STATUS FROM BV_PUANLINE XXNOLOCKXX WHERE TYPE_ = 2 AND CHEQUENO = :C");
    SqlParams p{{S("C"), cekNo}};
    if (stFicheRef > 0) {
        sql += S(" AND STFICHEREF = :R");
        p.insert(S("R"), stFicheRef);
    }
    if (!q.OpenSql(sql + S(" ORDER BY LOGICALREF"), p) || q.IsEmpty() || q.FieldByIndex(0).IsNull())
        return varsayilan;
    return q.FieldByIndex(0).AsInteger();
}

// Changes one cheque during a save. A failure has shown its notice; the
// caller then puts back what was changed before.
bool KaydaBagliDegistir(const QString &panelMetni, const THediyeCekiDegisikligi &d, Database *db,
                        const QString &ulasilamadiMetni, THediyeCekiDegisiklikleri &degisiklikler)
{
    switch (DurumDegistir(panelMetni, d.YeniDurum, d.CekNo)) {
    case TCagriSonucu::Tamam:
        HediyeCekiYerelDurumunuYaz(db, d.CekNo, d.YeniDurum, d.STFICHEREF);
        degisiklikler.append(d);
        return true;
    case TCagriSonucu::Ulasilamadi:
        ShowNoticeMessage(ulasilamadiMetni);
        return false;
    case TCagriSonucu::Reddedildi:
        // Another till may just have spent it: never take it twice.
        ShowNoticeMessage(Tr("Hediye çeki merkezde kabul edilmedi: %1. Hediye çeki "
                             "ödemesi silinmelidir.")
                              .arg(d.CekNo));
        return false;
    case TCagriSonucu::Hata:
        ShowNoticeMessage(Tr("Hediye çeki merkeze iletilemedi: %1.").arg(d.CekNo));
        return false;
    }
    return false;
}

} // namespace

bool HediyeCekiYerelDurumunuYaz(Database *db, const QString &cekNo, int durum, int stFicheRef)
{
    if (!db)
        return false;
    QString sql = S("UPDATE BV_PUANLINE SET STATUS = :S WHERE CHEQUENO = :C AND TYPE_ = 2");
    SqlParams p{{S("S"), durum}, {S("C"), cekNo}};
    if (stFicheRef > 0) {
        sql += S(" AND STFICHEREF = :R");
        p.insert(S("R"), stFicheRef);
    }
    QString hata;
    return db->Exec(sql, p, &hata);
}

bool HediyeCekliOdemeVarsaUpdateEt(TSatisBelgesi &belge, THediyeCekiDegisiklikleri &degisiklikler)
{
    degisiklikler.clear();
    Database *db = belge.LokalBaglanti();
    const int yeniDurum = IadeBelgeTipiMi(belge.FBelgeTipi) ? 2 : 1;
    MemTable &o = belge.dxMemOdeme;
    const int fTip = o.FieldIndex(S("TYPE_"));
    const int fSeri = o.FieldIndex(S("SERIALNO"));
    for (int row = 0; fTip >= 0 && row < o.RecordCount(); ++row) {
        if (o.ValueAt(row, fTip).toInt() != otHediyeCeki)
            continue;
        THediyeCekiDegisikligi d;
        d.CekNo = o.ValueAt(row, fSeri).toString().trimmed();
        d.YeniDurum = yeniDurum;
        d.OncekiDurum = YerelDurum(db, d.CekNo, 0, yeniDurum == 1 ? 0 : 1);
        if (!KaydaBagliDegistir(Tr("Hediye çek ödemesi merkeze iletiliyor. Lütfen bekleyin..."), d,
                                db,
                                Tr("Merkeze bağlantı kurulamadı. Hediye çeki ödemesi "
                                   "silinmelidir."),
                                degisiklikler)) {
            HediyeCekiDegisiklikleriniGeriAl(degisiklikler, db);
            return false;
        }
    }
    return true;
}

bool HediyeCekliIadeEt(TSatisBelgesi &belge, int iIadeEdilenFisReferansi,
                       THediyeCekiDegisiklikleri &degisiklikler)
{
    degisiklikler.clear();
    Database *db = belge.LokalBaglanti();
    if (!db)
        return false;
    QList<THediyeCekiDegisikligi> yapilacaklar;
    Query q(*db);
    if (!q.OpenSql(S("SELECT PL.CHEQUENO, PL.STATUS FROM BV_PUANLINE PL XXNOLOCKXX "
                     "WHERE PL.STFICHEREF = :R AND PL.TYPE_ = 2 ORDER BY PL.LOGICALREF"),
                   {{S("R"), iIadeEdilenFisReferansi}})) {
        ShowNoticeMessage(HataMetni(q.LastError()));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.FieldByIndex(0).AsString().trimmed();
        if (!no.isEmpty())
            yapilacaklar.append({no, q.FieldByIndex(1).AsInteger(), 2, iIadeEdilenFisReferansi});
    }
    // Only gift-cheque payments carry a cheque number; a customer cheque's
    // serial number is no business of the head office's cheques.
    if (!q.OpenSql(S("SELECT PL.SERIALNO FROM BV_STPAYMENT PL XXNOLOCKXX "
                     "WHERE PL.STFICHEREF = :R AND PL.TYPE_ = 6 ORDER BY PL.LOGICALREF"),
                   {{S("R"), iIadeEdilenFisReferansi}})) {
        ShowNoticeMessage(HataMetni(q.LastError()));
        return false;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString no = q.FieldByIndex(0).AsString().trimmed();
        if (!no.isEmpty())
            yapilacaklar.append({no, YerelDurum(db, no, 0, 1), 2, 0});
    }
    for (const THediyeCekiDegisikligi &d : yapilacaklar) {
        if (d.OncekiDurum == 2)
            continue; // cancelled already
        if (!KaydaBagliDegistir(Tr("Hediye çeki iade ediliyor. Lütfen bekleyin..."), d, db,
                                Tr("Merkeze bağlantı kurulamadı."), degisiklikler)) {
            HediyeCekiDegisiklikleriniGeriAl(degisiklikler, db);
            return false;
        }
    }
    return true;
}

bool HediyeCekiOdemeleriniIptalEt(const QStringList &cekNolari, Database *db)
{
    bool sonuc = true;
    for (const QString &cekNo : cekNolari) {
        switch (
            DurumDegistir(Tr("Hediye çeki ödeme iptal ediliyor. Lütfen bekleyin..."), 0, cekNo)) {
        case TCagriSonucu::Tamam:
            HediyeCekiYerelDurumunuYaz(db, cekNo, 0);
            break;
        case TCagriSonucu::Ulasilamadi:
            ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
            return false;
        case TCagriSonucu::Reddedildi:
            break;
        case TCagriSonucu::Hata:
            sonuc = false;
            break;
        }
    }
    return sonuc;
}

void HediyeCekiDegisiklikleriniGeriAl(THediyeCekiDegisiklikleri &degisiklikler, Database *db)
{
    QStringList kalanlar;
    for (qsizetype i = degisiklikler.size() - 1; i >= 0; --i) {
        const THediyeCekiDegisikligi &d = degisiklikler[i];
        if (DurumDegistir(Tr("Hediye çeki durumu geri alınıyor. Lütfen bekleyin..."), d.OncekiDurum,
                          d.CekNo) == TCagriSonucu::Tamam)
            HediyeCekiYerelDurumunuYaz(db, d.CekNo, d.OncekiDurum, d.STFICHEREF);
        else
            kalanlar.prepend(d.CekNo);
    }
    degisiklikler.clear();
    if (!kalanlar.isEmpty())
        ShowNoticeMessage(Tr("Hediye çeki durumu merkezde geri alınamadı: %1. Merkeze "
                             "bildiriniz.")
                              .arg(kalanlar.join(S(", "))));
}
