/*
 * Copies documents not yet sent from the store to the head office and marks them in the store.
 * MerkezVeritabaninaAktar checks the gate and opens a store connection; MerkezeFisleriGonder opens
 * the head office, picks the batch and takes the documents one by one through question, copy if
 * needed, and mark. The mark comes after the head-office commit and the CONTROLGUID question
 * before a copy, so a run that stops between commit and mark leads to a found document next time,
 * not a second one. The header is written first, since its new key ties the other rows to the
 * copy.
 */
#include "HeadOfficeCopy.h"

#include <memory>
#include <mutex>

#include <QFile>
#include <QHash>
#include <QSet>
#include <QThread>

#include "Connections.h"
#include "DataModule.h"
#include "LocalTransaction.h"
#include "Session.h"
#include "app/Clock.h"
#include "db/Query.h"

namespace {

// The header columns copied as the store holds them; CREATEDDATE and
// TRANSFERED are the copy's own.
const QStringList kBaslikSutunlari = {
    QStringLiteral("CONTROLGUID"),
    QStringLiteral("PARENTCONTROLGUID"),
    QStringLiteral("FIRMNR"),
    QStringLiteral("PERIODNR"),
    QStringLiteral("BRANCH"),
    QStringLiteral("WHOUSE"),
    QStringLiteral("FACTORY"),
    QStringLiteral("DEPARTMENT"),
    QStringLiteral("KSCODE"),
    QStringLiteral("DATE_"),
    QStringLiteral("CASHIERCODE"),
    QStringLiteral("TYPE_"),
    QStringLiteral("DOCSTATE"),
    QStringLiteral("FICHETYPE"),
    QStringLiteral("PTYPE"),
    QStringLiteral("STARTTIME"),
    QStringLiteral("STOPTIME"),
    QStringLiteral("CUSTCARDNO"),
    QStringLiteral("TOTALDISCOUNTS"),
    QStringLiteral("VATAMNT"),
    QStringLiteral("TOTAL"),
    QStringLiteral("VATMATRAH"),
    QStringLiteral("NETTOTAL"),
    QStringLiteral("REPORTNETTOTAL"),
    QStringLiteral("MODIFIEDDATE"),
    QStringLiteral("CANCELLED"),
    QStringLiteral("LOGOCLREF"),
    QStringLiteral("EXPLANATION"),
    QStringLiteral("DOCNO"),
    QStringLiteral("GENEXCTYPE"),
    QStringLiteral("LINEEXCTYPE"),
    QStringLiteral("TRANSCURRTYPE"),
    QStringLiteral("REPORTCURRTYPE"),
    QStringLiteral("TRANSCURRRATE"),
    QStringLiteral("REPORTCURRRATE"),
    QStringLiteral("FICHENO"),
    QStringLiteral("SALESMANCODE"),
    QStringLiteral("FICHEBARCODE"),
    QStringLiteral("FICHEBARCODE2"),
    QStringLiteral("RELATIONREF"),
    QStringLiteral("LOGOPAYPLANCODE"),
    QStringLiteral("POSMASTERREF"),
    QStringLiteral("TOTALSURCHARGE"),
    QStringLiteral("RECEIPTNR"),
    QStringLiteral("APPROVETYPE"),
    QStringLiteral("OPERATIONTYPE"),
    QStringLiteral("POINTAMOUNT"),
    QStringLiteral("POINTTOTAL"),
    QStringLiteral("ISCOPY"),
    QStringLiteral("ECRPRINT"),
    QStringLiteral("ECRFICHENO"),
    QStringLiteral("ECRZNO"),
    QStringLiteral("ECRUID"),
    QStringLiteral("ECRREGISTERCODE"),
    QStringLiteral("LOCALREPORTCURRTYPE"),
    QStringLiteral("LOCALREPORTCURRRATE"),
    QStringLiteral("ZNO"),
    QStringLiteral("EXTID"),
};

// The payment columns every head office has; STFICHEREF is the copy's own.
const QStringList kOdemeSutunlari = {
    QStringLiteral("CONTROLGUID"),    QStringLiteral("TYPE_"),
    QStringLiteral("TOTAL"),          QStringLiteral("BNACCREF"),
    QStringLiteral("LOGOCLREF"),      QStringLiteral("DUEDATE"),
    QStringLiteral("SERIALNO"),       QStringLiteral("BNNAME"),
    QStringLiteral("BNBRANCHNO"),     QStringLiteral("BNACCOUNTNO"),
    QStringLiteral("OWING"),          QStringLiteral("GENEXCTYPE"),
    QStringLiteral("LINEEXCTYPE"),    QStringLiteral("TRANSCURRTYPE"),
    QStringLiteral("REPORTCURRTYPE"), QStringLiteral("TRANSCURRRATE"),
    QStringLiteral("REPORTCURRRATE"), QStringLiteral("FINKSREF"),
    QStringLiteral("CURTOTAL"),       QStringLiteral("DATE_"),
    QStringLiteral("TIME_"),          QStringLiteral("BRANCH"),
    QStringLiteral("WHOUSE"),         QStringLiteral("FACTORY"),
    QStringLiteral("DEPARTMENT"),     QStringLiteral("KSCODE"),
    QStringLiteral("PAYMENTTYPE"),    QStringLiteral("CASHIERCODE"),
    QStringLiteral("LOGOCRMREF"),     QStringLiteral("CUSTCARDNO"),
    QStringLiteral("BNFICHETYPE"),    QStringLiteral("RECEIPTNR"),
    QStringLiteral("CHANGETOTAL"),    QStringLiteral("LOGOPAYPLANCODE"),
    QStringLiteral("EXPLANATION"),    QStringLiteral("POINTPAYMENTTYPE"),
    QStringLiteral("INSTALLPAY"),     QStringLiteral("INSTRETURN"),
};

// The card terminal's columns, which older stores and head offices lack: each
// is copied when both sides have it, as text (the instalment count as a number).
const QStringList kPosSutunlari = {
    QStringLiteral("POSACQID"),    QStringLiteral("POSAUTHCODE"), QStringLiteral("POSBATCHNUM"),
    QStringLiteral("POSCARDTYPE"), QStringLiteral("POSINSTCNT"),  QStringLiteral("POSTERMINALID"),
    QStringLiteral("POSISSUERID"),
};
const QString kPosTaksitSayisi = QStringLiteral("POSINSTCNT");

// The line columns copied as the store holds them; STFICHEREF, RELATEDLINEREF
// and RETAMOUNT are the copy's own.
const QStringList kSatirSutunlari = {
    QStringLiteral("LINETYPE"),     QStringLiteral("ITEMREF"),
    QStringLiteral("VARIANTREF"),   QStringLiteral("UNITCODE"),
    QStringLiteral("BARCODE"),      QStringLiteral("SALESMANCODE"),
    QStringLiteral("SHIPDATE"),     QStringLiteral("VATDEPCODE"),
    QStringLiteral("VAT"),          QStringLiteral("AMOUNT"),
    QStringLiteral("NETAMOUNT"),    QStringLiteral("PRICE"),
    QStringLiteral("TOTAL"),        QStringLiteral("VATMATRAH"),
    QStringLiteral("VATAMNT"),      QStringLiteral("DISC1"),
    QStringLiteral("ITEMSERIALNO"), QStringLiteral("DELIVERYTYPE"),
    QStringLiteral("DISC1CODE"),    QStringLiteral("TRANSCODE"),
    QStringLiteral("DISCTYPE"),     QStringLiteral("ACTIVATIONREF"),
    QStringLiteral("POINTAMOUNT"),  QStringLiteral("CONVFACT1"),
    QStringLiteral("CONVFACT2"),    QStringLiteral("VATMATRAH2"),
    QStringLiteral("SELLCURRTYPE"), QStringLiteral("SELLCURRCODE"),
    QStringLiteral("SELLCURRRATE"), QStringLiteral("CURRSELLPRICE"),
    QStringLiteral("CURRTOTAL"),    QStringLiteral("SALEITEMID"),
    QStringLiteral("RESERVEDTEXT"),
};

std::mutex g_kancaKilidi;
std::function<void(qint64)> g_kanca;

// The window-system tests stop the worker here through a file and kill the till.
void DosyayaGoreBekle(qint64 referans)
{
    static const QString dosya = qEnvironmentVariable("RUVO_TEST_HOLD_AFTER_COPY");
    if (dosya.isEmpty())
        return;
    {
        // The block closes the file before the wait begins, so the test finds the reference
        // complete in it and can delete the file to let the worker go on.
        QFile f(dosya);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        f.write(QByteArray::number(referans));
    }
    while (QFile::exists(dosya) && !boolProgramKapaniyor)
        QThread::msleep(20);
}

// Works on a copy of the hook taken under the lock and calls it after the lock is released, so a
// hook that blocks for long, or that sets another hook, does not lock up
// MerkezKopyasiSonrasiKancaKur. Without a hook the file-based wait runs, which returns at once
// when its variable is not set.
void KopyaSonrasi(qint64 referans)
{
    std::function<void(qint64)> kanca;
    {
        std::lock_guard<std::mutex> kilit(g_kancaKilidi);
        kanca = g_kanca;
    }
    if (kanca)
        kanca(referans);
    else
        DosyayaGoreBekle(referans);
}

// The rows of a statement, read whole so that no statement stays open on the
// store while the head office is written; `adlar` gets the column names.
bool SatirlariOku(Database &db, const QString &sql, const SqlParams &params,
                  QList<QVariantList> &satirlar, QString &hata, QStringList *adlar = nullptr)
{
    satirlar.clear();
    SqlReader r(db);
    if (!r.Open(sql, params)) {
        hata = r.LastError();
        return false;
    }
    const int n = r.FieldCount();
    // The names are taken before the first row is read, so a statement that yields no rows still
    // tells its columns; OdemeSutunlariniBul depends on that.
    if (adlar) {
        adlar->clear();
        for (int i = 0; i < n; ++i)
            *adlar << r.FieldName(i);
    }
    while (r.Next()) {
        QVariantList satir;
        satir.reserve(n);
        for (int i = 0; i < n; ++i)
            satir << r.Value(i);
        satirlar << std::move(satir);
    }
    return true;
}

// The order of the names is what ties a value to its column: the callers build the SELECT and the
// column list of InsertRows from the same list, so both stay in step when a column is added.
QString SutunListesi(const QStringList &sutunlar)
{
    return sutunlar.join(QStringLiteral(", "));
}

// ISSEND = 1 unless the session's store connection is inside a transaction (a
// save): the run then writes nothing into the store, and the next run finds the
// copy and marks it. A failed mark is left to the next run the same way.
void Isaretle(Database &magaza, qint64 referans, MerkezAktarimSonucu &sonuc)
{
    if (LokalBaglantiIslemdeMi()) {
        ++sonuc.ertelenen;
        return;
    }
    QString ignored;
    // A failed update raises neither counter and its error text is dropped; ISSEND stays 0, so a
    // later run can select the document again, find its CONTROLGUID at the head office and try
    // only the mark.
    if (magaza.Exec(QStringLiteral("UPDATE BV_STFICHE SET ISSEND = 1 WHERE LOGICALREF = :R"),
                    {{QStringLiteral("R"), referans}}, &ignored))
        ++sonuc.isaretlenen;
}

} // namespace

void MerkezKopyasiSonrasiKancaKur(std::function<void(qint64 referans)> kanca)
{
    std::lock_guard<std::mutex> kilit(g_kancaKilidi);
    g_kanca = std::move(kanca);
}

// Without a session the default result goes back, whose tanimli is false, and the run ends before
// it opens the head office. Blanks count as not set: a server name of three spaces is trimmed to
// nothing and leaves tanimli false. The trimming serves this test alone; the connection settings
// are taken as the session holds them.
MerkezAktarimAyarlari MerkezAktarimAyarlariniAl()
{
    MerkezAktarimAyarlari a;
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    if (!s)
        return a;
    const SqlSunucuParametreleri &m = s->MerkezSql;
    a.tanimli = !m.SQLSRVNAME.trimmed().isEmpty() && !m.SQLDBNAME.trimmed().isEmpty() &&
                !m.SQLUSERNAME.trimmed().isEmpty() && !m.SQLUSERPWD.trimmed().isEmpty();
    a.merkez = s->MerkezBaglantiAyarlari;
    return a;
}

TMerkezBelgeKopyasi::TMerkezBelgeKopyasi(Database &magaza, Database &merkez)
    : m_magaza(magaza)
    , m_merkez(merkez)
{
}

bool TMerkezBelgeKopyasi::Hatali(const QString &hata)
{
    m_hata = hata;
    return false;
}

// The return value and var answer different things: false means the head office could not be
// asked, with the reason in Hata(), and says nothing about the document. The caller must check it
// first, because var is then false as well.
bool TMerkezBelgeKopyasi::MerkezdeBelgeVarMi(const QVariant &guid, bool &var)
{
    var = false;
    QList<QVariantList> satirlar;
    QString hata;
    if (!SatirlariOku(m_merkez,
                      m_merkez.GetDialect().FirstRows(
                          QStringLiteral("SELECT LOGICALREF FROM CLNT_STFICHE WHERE "
                                         "CONTROLGUID = :G"),
                          1),
                      {{QStringLiteral("G"), guid}}, satirlar, hata))
        return Hatali(hata);
    var = !satirlar.isEmpty();
    return true;
}

// The steps run in this order because the header's insert yields merkezReferansi, which the other
// two write into STFICHEREF. The || chain stops at the first failure, whose text is by then in
// m_hata. The object stays usable after a false, as the next document opens a transaction of its
// own.
bool TMerkezBelgeKopyasi::BelgeyiMerkezeYaz(qint64 referans)
{
    Transaction islem(m_merkez);
    if (!islem.IsActive())
        return Hatali(m_merkez.LastError());
    qint64 merkezReferansi = 0;
    if (!BelgeBasliginiMerkezeYaz(referans, merkezReferansi) ||
        !BelgeOdemeleriniMerkezeYaz(referans, merkezReferansi) ||
        !BelgeSatirlariniMerkezeYaz(referans, merkezReferansi))
        return false; // the transaction rolls back: no half copy
    if (!islem.Commit())
        return Hatali(m_merkez.LastError());
    return true;
}

bool TMerkezBelgeKopyasi::BelgeBasliginiMerkezeYaz(qint64 referans, qint64 &merkezReferansi)
{
    QList<QVariantList> satirlar;
    QString hata;
    if (!SatirlariOku(m_magaza,
                      QStringLiteral("SELECT ") + SutunListesi(kBaslikSutunlari) +
                          QStringLiteral(" FROM BV_STFICHE WHERE LOGICALREF = :R"),
                      {{QStringLiteral("R"), referans}}, satirlar, hata))
        return Hatali(hata);
    if (satirlar.isEmpty())
        return Hatali(QStringLiteral("the document is gone from the store"));
    QVariantList satir = satirlar.first();
    // The two values follow the order in which CREATEDDATE and TRANSFERED are appended to the
    // column list below; swapped, the date would land in the wrong column.
    satir << Clock::CurrentNow() << 0;
    QList<qint64> anahtarlar;
    if (!InsertRows(m_merkez, QStringLiteral("CLNT_STFICHE"),
                    kBaslikSutunlari +
                        QStringList{QStringLiteral("CREATEDDATE"), QStringLiteral("TRANSFERED")},
                    {satir}, hata, &anahtarlar))
        return Hatali(hata);
    merkezReferansi = anahtarlar.value(0);
    return true;
}

// Asks both sides for their columns with a condition no row meets, so only the names come back.
// m_odemeSutunlari is set after both answers are in: a failure leaves it empty and the next call
// asks again, and once filled it serves the further documents of the run. The card columns go
// behind the fixed ones, an order BelgeOdemeleriniMerkezeYaz counts on, and a name must match
// exactly, case included.
bool TMerkezBelgeKopyasi::OdemeSutunlariniBul()
{
    if (!m_odemeSutunlari.isEmpty())
        return true;
    QList<QVariantList> bos;
    QStringList magazada, merkezde;
    QString hata;
    if (!SatirlariOku(m_magaza, QStringLiteral("SELECT * FROM BV_STPAYMENT WHERE 1 = 2"), {}, bos,
                      hata, &magazada) ||
        !SatirlariOku(m_merkez, QStringLiteral("SELECT * FROM CLNT_STPAYMENT WHERE 1 = 2"), {}, bos,
                      hata, &merkezde))
        return Hatali(hata);
    m_odemeSutunlari = kOdemeSutunlari;
    for (const QString &sutun : kPosSutunlari) {
        if (magazada.contains(sutun) && merkezde.contains(sutun))
            m_odemeSutunlari << sutun;
    }
    return true;
}

bool TMerkezBelgeKopyasi::BelgeOdemeleriniMerkezeYaz(qint64 referans, qint64 merkezReferansi)
{
    if (!OdemeSutunlariniBul())
        return false;
    QList<QVariantList> satirlar;
    QString hata;
    if (!SatirlariOku(m_magaza,
                      QStringLiteral("SELECT ") + SutunListesi(m_odemeSutunlari) +
                          QStringLiteral(" FROM BV_STPAYMENT WHERE STFICHEREF = :R "
                                         "ORDER BY LOGICALREF"),
                      {{QStringLiteral("R"), referans}}, satirlar, hata))
        return Hatali(hata);
    // The fixed list has 38 names, so conversion starts at index 38. With just POSACQID and
    // POSINSTCNT on both sides, 38 becomes text and 39 a number, where a null count turns into 0.
    // STFICHEREF is appended after the inner loop, so it is not converted.
    const int ilkPos = int(kOdemeSutunlari.size());
    for (QVariantList &satir : satirlar) {
        for (int i = ilkPos; i < satir.size(); ++i) {
            if (m_odemeSutunlari[i] == kPosTaksitSayisi)
                satir[i] = satir[i].toInt();
            else
                satir[i] = satir[i].toString();
        }
        satir << merkezReferansi;
    }
    if (!InsertRows(m_merkez, QStringLiteral("CLNT_STPAYMENT"),
                    m_odemeSutunlari + QStringList{QStringLiteral("STFICHEREF")}, satirlar, hata))
        return Hatali(hata);
    return true;
}

bool TMerkezBelgeKopyasi::BelgeSatirlariniMerkezeYaz(qint64 referans, qint64 merkezReferansi)
{
    QList<QVariantList> satirlar;
    QString hata;
    if (!SatirlariOku(m_magaza,
                      QStringLiteral("SELECT LOGICALREF, RELATEDLINEREF, ") +
                          SutunListesi(kSatirSutunlari) +
                          QStringLiteral(" FROM BV_STLINE WHERE STFICHEREF = :R "
                                         "ORDER BY LOGICALREF"),
                      {{QStringLiteral("R"), referans}}, satirlar, hata))
        return Hatali(hata);

    // The head-office key of every store line copied so far. A line that points
    // at a line still waiting in the batch sends the batch first, so that it
    // gets the key of a line before it and 0 for one after it, as line by line.
    const QStringList sutunlar = kSatirSutunlari + QStringList{QStringLiteral("STFICHEREF"),
                                                               QStringLiteral("RELATEDLINEREF"),
                                                               QStringLiteral("RETAMOUNT")};
    // yeniAnahtar maps store key to head-office key for the whole document and grows with each
    // batch. The three containers after it describe the waiting batch only and must be filled and
    // cleared together, with bekleyenAnahtar[i] the store key of bekleyen[i].
    QHash<qint64, qint64> yeniAnahtar;
    QList<QVariantList> bekleyen;
    QList<qint64> bekleyenAnahtar;
    QSet<qint64> bekleyenler;
    const auto gonder = [&]() {
        if (bekleyen.isEmpty())
            return true;
        QList<qint64> anahtarlar;
        if (!InsertRows(m_merkez, QStringLiteral("CLNT_STLINE"), sutunlar, bekleyen, hata,
                        &anahtarlar))
            return false;
        // Pairs the keys by position, so it relies on InsertRows returning them in the order of
        // the rows handed over.
        for (int i = 0; i < bekleyenAnahtar.size(); ++i)
            yeniAnahtar.insert(bekleyenAnahtar[i], anahtarlar.value(i));
        bekleyen.clear();
        bekleyenAnahtar.clear();
        bekleyenler.clear();
        return true;
    };
    for (const QVariantList &s : satirlar) {
        const qint64 anahtar = s[0].toLongLong();
        const qint64 ilgili = s[1].toLongLong();
        if (ilgili > 0 && bekleyenler.contains(ilgili) && !gonder())
            return Hatali(hata);
        // Drops the two leading store keys, which only steer the mapping, then appends STFICHEREF,
        // RELATEDLINEREF and RETAMOUNT in the order sutunlar names them; RETAMOUNT starts at zero.
        QVariantList satir = s.mid(2);
        satir << merkezReferansi << (ilgili > 0 ? yeniAnahtar.value(ilgili, 0) : 0) << 0.0;
        bekleyen << std::move(satir);
        bekleyenAnahtar << anahtar;
        bekleyenler.insert(anahtar);
    }
    if (!gonder())
        return Hatali(hata);

    // Serial numbers of the document's own lines, each tied to its line's copy.
    if (!SatirlariOku(m_magaza,
                      QStringLiteral("SELECT TYPE_, STLINEREF, ITEMREF, SERIALREF, SERIALNO FROM "
                                     "BV_SLTRANS WHERE STFICHEREF = :R ORDER BY LOGICALREF"),
                      {{QStringLiteral("R"), referans}}, satirlar, hata))
        return Hatali(hata);
    QList<QVariantList> seriler;
    for (const QVariantList &s : satirlar) {
        // A serial number whose STLINEREF is not among the copied lines is left out without an
        // error, since there is no head-office line key to write for it.
        const auto satiri = yeniAnahtar.constFind(s[1].toLongLong());
        if (satiri == yeniAnahtar.constEnd())
            continue;
        seriler << QVariantList{s[0], merkezReferansi, *satiri, s[2], s[3], s[4]};
    }
    if (!InsertRows(m_merkez, QStringLiteral("CLNT_SLTRANS"),
                    {QStringLiteral("TYPE_"), QStringLiteral("STFICHEREF"),
                     QStringLiteral("STLINEREF"), QStringLiteral("ITEMREF"),
                     QStringLiteral("SERIALREF"), QStringLiteral("SERIALNO")},
                    seriler, hata))
        return Hatali(hata);
    return true;
}

MerkezAktarimSonucu MerkezeFisleriGonder(Database &magaza, const MerkezAktarimAyarlari &ayarlar)
{
    MerkezAktarimSonucu sonuc;
    const auto bitir = [&sonuc](const QString &hata) {
        sonuc.hataOldu = true;
        sonuc.hata = hata;
        return sonuc;
    };
    // A closing program or a head office that is not set is no error: hataOldu stays false and the
    // counts stay 0.
    if (boolProgramKapaniyor || !ayarlar.tanimli)
        return sonuc;
    QString hata;
    const std::unique_ptr<Database> merkez = MerkezBaglantisiAc(ayarlar.merkez, &hata);
    if (!merkez)
        return bitir(hata);

    // Completed (0) and cancelled (1) documents; held ones (2) never.
    QList<QVariantList> belgeler;
    if (!SatirlariOku(magaza,
                      magaza.GetDialect().FirstRows(
                          QStringLiteral("SELECT STF.LOGICALREF, STF.CONTROLGUID FROM BV_STFICHE "
                                         "STF WHERE STF.ISSEND = 0 AND STF.CANCELLED IN (0, 1) "
                                         "AND STF.TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 7) "
                                         "ORDER BY STF.LOGICALREF"),
                          kMerkezeBirSeferdeGonderilen),
                      {}, belgeler, hata))
        return bitir(hata);

    // A mark is the only write of the run into the store. Lost with the last
    // moments before a power cut, it comes back from the head office's copy at
    // the next run; so it need not wait for the disk, and holds the store's
    // write lock, which a save waits for, only for a moment.
    if (magaza.GetBackend() == Backend::SQLite)
        magaza.Exec(QStringLiteral("PRAGMA synchronous=NORMAL"), {}, &hata);

    TMerkezBelgeKopyasi kopya(magaza, *merkez);
    for (const QVariantList &belge : belgeler) {
        // The exit waits for this worker: it stops between two documents.
        if (boolProgramKapaniyor)
            break;
        const qint64 referans = belge[0].toLongLong();
        const QVariant &guid = belge[1];
        bool var = false;
        if (!kopya.MerkezdeBelgeVarMi(guid, var))
            return bitir(kopya.Hata());
        if (!var) {
            if (kopya.BelgeyiMerkezeYaz(referans)) {
                // kopyalanan counts the commit, not the mark: with a save in progress for part of
                // the time, a run can end with kopyalanan 3, isaretlenen 1 and ertelenen 2.
                ++sonuc.kopyalanan;
                KopyaSonrasi(referans);
                Isaretle(magaza, referans, sonuc);
                continue;
            }
            // Another send till's copy of the same document, committed meanwhile,
            // refuses this one through the head office's unique GUID.
            const QString neden = kopya.Hata();
            // The reason of the failed copy is kept aside because this second question can
            // overwrite Hata(). Only a document now found at the head office goes on to be counted
            // and marked; no answer or no document ends the run with the first reason.
            if (!kopya.MerkezdeBelgeVarMi(guid, var) || !var)
                return bitir(neden);
        }
        ++sonuc.bulunan;
        Isaretle(magaza, referans, sonuc);
    }
    return sonuc;
}

// True does not mean that documents were copied: a closed gate gives true, and the result of the
// run, errors included, is dropped. The gate comes before the connection, so a till that does not
// send opens none. An empty terminal name is refused by itself, as it would otherwise equal an
// empty SETINFOTERMINAL.
bool MerkezVeritabaninaAktar(const QString &terminalAdi)
{
    if (boolProgramKapaniyor || boolVeriIsleniyor)
        return true;
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    if (!s || terminalAdi.isEmpty() || terminalAdi != s->SETINFOTERMINAL)
        return true;
    const std::unique_ptr<Database> magaza = YeniLokalBaglantiAc();
    if (!magaza)
        return false;
    MerkezeFisleriGonder(*magaza, MerkezAktarimAyarlariniAl());
    return true;
}
