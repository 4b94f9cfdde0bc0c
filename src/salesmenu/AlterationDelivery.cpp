/*
 * Saves goods handed back after alteration as one document. MalzemeSatiraEkle fills the in-memory
 * sale table, and SatisaHazirla, hooked into it, moves the shared sale state from 0 to 1 or 2.
 * lblButtons_TamamClick then confirms and calls TeslimFisiKaydet, which takes the numbers and
 * writes header, lines and VAT split in one transaction. The state returns to 0 after a commit or
 * in Kapat, while a failed save leaves state and lines as they were, so the user can try again.
 */
#include "AlterationDelivery.h"

#include "Connections.h"
#include "CurrencyLookups.h"
#include "DailyNumber.h"
#include "DocumentNumbers.h"
#include "DocumentRows.h"
#include "Logs.h"
#include "MenuLines.h"
#include "MessageHelpers.h"
#include "OperatingChecks.h"
#include "RoutinesCrypto.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Dialect.h"

namespace {

using S = QString;

// Used for the header's main money columns; the REPVAT columns are stored just as the totals row
// holds them.
double R2(double value)
{
    return RoundAmount(-2, value);
}

QString Saat(const QDateTime &an)
{
    return an.toString(QStringLiteral("hh:mm:ss"));
}

} // namespace

// The two public tables are references into m_belge, which works because m_belge is declared, and
// so constructed, before them.
TTadilatTeslimi::TTadilatTeslimi(TTadilatTeslimEkrani ekran, Database *baglanti)
    : dxMemSatis(m_belge.dxMemSatis)
    , dxMemSatisTotals(m_belge.dxMemTotals)
    , m_ekran(std::move(ekran))
    , m_baglanti(baglanti)
{
    dxMemSatisTotals.setObjectName(QStringLiteral("dxMemSatisTotals"));
    m_belge.LokalBaglantiyiAyarla(baglanti);
    MenuToplamlariniHesapla(m_belge);
}

bool TTadilatTeslimi::SatisaHazirla()
{
    // A reference, so the assignment below changes the state itself. Any state but 0 means a sale
    // is under way, whose lines must not be emptied.
    quint8 &durum = SatisDurumu();
    if (durum != 0)
        return true;
    // Checked before anything changes: a refusal leaves the state at 0 and the old lines in place.
    if (!SistemTarihiGuncelMi())
        return false;
    // Card reference 0 gives state 1 and so price list 1 in MalzemeSatiraEkle; card reference 57
    // gives state 2 and price list 2.
    durum = iMusteriKartReferansi <= 0 ? 1 : 2;
    // A committed delivery leaves its lines in the table, so they are dropped here when the next
    // one begins.
    dxMemSatis.EmptyTable();
    strBaslangicSaati = Saat(Clock::CurrentNow());
    return true;
}

bool TTadilatTeslimi::MalzemeSatiraEkle(const QString &metin, int tip)
{
    TMenuSatiriEkrani ekran;
    ekran.KartTipi = iMusteriKartCrmTipi;
    ekran.SeriNoHakki = true;
    ekran.MusteriKartNo = strMusteriKartNo;
    ekran.Miktar = &GirilenMiktar();
    // The hooks capture this and Miktar points at the live quantity, so the structure is only good
    // for the length of this call.
    ekran.SatisaHazirla = [this] { return SatisaHazirla(); };
    // A function and not a fixed number, because SatisaHazirla may set the state only during this
    // same call.
    ekran.FiyatListesi = [this] { return SatisDurumu() == 2 ? 2 : 1; };
    ekran.VaryantGetir = m_ekran.VaryantGetir;
    ekran.AlaniBirak = m_ekran.BarkodAlaniniBirak;
    return MenuSatiriEkle(m_belge, m_belge.Hesapla, ekran, metin, tip);
}

void TTadilatTeslimi::GenelToplamHesapla()
{
    MenuToplamlariniHesapla(m_belge);
}

int TTadilatTeslimi::GunlukFisNoGetir()
{
    // The :: is needed because the method hides the free function of the same name.
    return ::GunlukFisNoGetir(m_baglanti);
}

bool TTadilatTeslimi::lblButtons_TamamClick()
{
    if (dxMemSatis.IsEmpty()) {
        ShowNoticeMessage(Tr("Ekranda satış yok."));
        return false;
    }
    if (AskConfirmation(Tr("Tadilat fişi teslim edilecektir.")) != mrYes)
        return false;
    // The 0 goes into CANCELLED. The local reference is dropped, as TeslimFisiReferansi keeps the
    // value for later callers.
    int ref = 0;
    return TeslimFisiKaydet(0, ref);
}

void TTadilatTeslimi::Kapat()
{
    SatisDurumu() = 0;
}

bool TTadilatTeslimi::TeslimFisiKaydet(int iCancelled, int &iSTFicheRef)
{
    iSTFicheRef = 0;
    // The check comes before the buttons are switched off, so this early return has nothing to
    // switch back on.
    Database *db = m_baglanti ? m_baglanti : LocalConnection();
    if (!db) {
        ShowWarningMessage(HataMetni(Tr("Veritabanı bağlantısı yok.")));
        return false;
    }
    const SessionValues &s = Session();
    if (m_ekran.DugmelerEtkin)
        m_ekran.DugmelerEtkin(false);
    // One moment serves the document date, the creation date, the stop time and the day of the
    // daily number, so they cannot fall on two sides of midnight.
    const QDateTime simdi = Clock::CurrentNow();
    if (strBaslangicSaati.trimmed().isEmpty())
        strBaslangicSaati = Saat(simdi);
    strBitisSaati = Saat(simdi);
    MemTable &k = dxMemSatisTotals;
    k.First();
    const auto top = [&k](const char *alan) {
        return k.FieldByName(S::fromLatin1(alan)).AsFloat();
    };
    const double raporKuru = RaporParaBirimiKuru(db);

    QString hata;
    // From here tamam gates each step and hata keeps the reason of the one that failed, so all
    // failures meet in the single rollback below.
    bool tamam = db->BeginTransaction();
    if (!tamam)
        hata = db->LastError();
    int fisNo = 0;
    // The && fixes the order: the counter row is locked before the daily number is taken.
    tamam =
        tamam && SayacSatiriniKilitle(*db, &hata) && GunlukFisNoAl(*db, simdi.date(), fisNo, hata);
    QString belgeNo;
    if (tamam) {
        // Success is judged by the empty error text; the number is advanced only after it was read
        // without error.
        QString numaraHatasi;
        belgeNo = FaturaBelgeNoGetir(QString(), db, &numaraHatasi);
        if (numaraHatasi.isEmpty())
            FaturaNoIlerlet(dxMemSatis, db, &numaraHatasi);
        if (!numaraHatasi.isEmpty()) {
            tamam = false;
            hata = numaraHatasi;
        }
    }
    std::optional<qint64> ref;
    if (tamam) {
        // TOTAL is the net total with the discount added back: net 90 and discount 10 give 100.
        TKolonDegerleri baslik{
            {S("TYPE_"), int(btTadilatTeslimFisi)},
            {S("DOCSTATE"), 1},
            {S("FICHETYPE"), 1},
            {S("PTYPE"), 0},
            {S("CANCELLED"), iCancelled},
            {S("DATE_"), simdi},
            {S("CREATEDDATE"), simdi},
            {S("FICHENO"), fisNo},
            {S("STARTTIME"), strBaslangicSaati},
            {S("STOPTIME"), strBitisSaati},
            {S("CUSTCARDNO"), strMusteriKartNo.trimmed()},
            {S("LOGOCRMREF"), iMusteriKartCrmRef},
            {S("LOGOCLREF"), s.DEFAULTCLREF},
            {S("TOTALDISCOUNTS"), R2(top("DISCTOTAL"))},
            {S("TOTALSURCHARGE"), R2(top("TOTALSURCHARGE"))},
            {S("VATAMNT"), R2(top("VATTOTAL"))},
            {S("VATMATRAH"), R2(top("VATMATRAHTOTAL"))},
            {S("NETTOTAL"), R2(top("NETTOTAL"))},
            {S("TOTAL"), R2(top("NETTOTAL") + top("DISCTOTAL"))},
            {S("REPVATAMNT"), top("VATTOTAL_NOROUND")},
            {S("REPVATMATRAH"), top("VATMATRAHTOTAL_NOROUND")},
            {S("REPORTNETTOTAL"), DovizTutariHesapla(raporKuru, top("NETTOTAL_NOROUNDDOVIZ"))},
            {S("CONTROLGUID"), Dialect::GuidText(GuidOlustur())},
            {S("FICHEBARCODE"), FisBarkoduUret()},
            {S("FICHEBARCODE2"), FisBarkodu2Uret()},
            {S("RECEIPTNR"), belgeNo},
            {S("DOCNO"), BelgeNumarasiUret(db)},
            {S("SALESMANCODE"), QString()},
            {S("EXPLANATION"), QString()},
            {S("TRADINGGRP"), QString()},
            {S("LOGOPAYPLANCODE"), QString()},
            {S("EINVERRDESC"), QString()},
            {S("RELATIONREF"), 0},
            {S("POSMASTERREF"), 0},
            {S("APPROVETYPE"), 0},
            {S("ISCOPY"), 0},
            {S("POINTAMOUNT"), 0},
            {S("POINTTOTAL"), 0},
            {S("TRANSFERED"), 0},
            {S("ECRPRINT"), 0},
            {S("ISSEND"), 0},
            {S("ECRFICHENO"), 0},
            {S("ECRZNO"), 0},
            {S("OPERATIONTYPE"), 1},
            {S("SENDEINV"), 1},
        };
        baslik << MagazaBaslikKolonlari() << RaporDovizKolonlari(raporKuru);
        ref = BelgeSatiriEkle(*db, S("BV_STFICHE"), baslik, hata);
        tamam = ref.has_value();
    }
    // *ref may be read only because tamam is false whenever the header insert gave no reference.
    tamam = tamam && MenuSatirlariniYaz(m_belge, *db, *ref, hata) &&
            m_belge.Hesapla.KDVMiktariniDagit(*db, int(*ref), &hata);
    if (tamam) {
        tamam = db->Commit();
        if (!tamam)
            hata = db->LastError();
    }
    // Runs on success and failure alike, and before the warning is shown.
    if (m_ekran.DugmelerEtkin)
        m_ekran.DugmelerEtkin(true);
    if (!tamam) {
        // Rolled back before the message, so no transaction stays open while the user reads it.
        // The check covers a transaction that never began.
        if (db->InTransaction())
            db->Rollback();
        WriteDebugLog(S("TeslimFisiKaydet: ") + hata);
        ShowWarningMessage(HataMetni(hata));
        return false;
    }
    // The references are set only after the commit, so a failed save reports 0 to its caller and
    // leaves m_ref alone.
    iSTFicheRef = int(*ref);
    m_ref = iSTFicheRef;
    SatisDurumu() = 0;
    return true;
}
