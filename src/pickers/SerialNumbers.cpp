/*
 * Builds the list of serial numbers that can be sold for an item and turns the ticked ones into
 * serial rows of the open sale. SeriNoListesiniDoldur first collects the serials already in use,
 * then asks the head office, and falls back on the store's BV_ITMSERIALS rows when that office
 * cannot be reached. Both sources write through SatirEkle into the same table, whose ticks
 * SeriNoSeciminiOnayla reads later. The open document's dxMemSLTrans links the two steps:
 * confirmed serials are added there, and a later fill leaves them out.
 */
#include "SerialNumbers.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

#include "PickerPorts.h"
#include "ItemServices.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Database.h"
#include "db/Query.h"
#include "memdata/MemTable.h"

namespace {

constexpr int kProbMs = 120000;
constexpr int kIslemMs = 1200000;

QString S(const char *text)
{
    return QString::fromLatin1(text);
}

// Serials a finished store document not yet in the ERP already carries, and
// those on the open receipt: read once for the whole list.
bool KullanilanSeriler(Database &db, int itemRef, const TSatisBelgesi *acik, QSet<QString> &seriler,
                       QString &hata)
{
    Query q(db);
    // A null LOGOFICHEREF counts as 0 here, so a document that never got a reference is treated
    // like one still waiting for the ERP. Serials of cancelled documents are not collected.
    if (!q.OpenSql(S("SELECT SLTRANS.SERIALNO FROM BV_SLTRANS SLTRANS "
                     "INNER JOIN BV_STFICHE STF ON STF.LOGICALREF = SLTRANS.STFICHEREF "
                     "WHERE COALESCE(STF.LOGOFICHEREF, 0) = 0 AND STF.CANCELLED = 0 "
                     "AND STF.TYPE_ IN (0, 1, 2, 3, 4, 5, 6, 7) AND SLTRANS.ITEMREF = :ITEM"),
                   {{S("ITEM"), itemRef}})) {
        hata = q.LastError();
        return false;
    }
    for (q.First(); !q.Eof(); q.Next())
        seriler.insert(q.FieldByName(S("SERIALNO")).AsString());
    if (acik) {
        // The open receipt's serials are in memory, so the query above cannot see them. An
        // inactive table adds nothing.
        const MemTable &sl = acik->dxMemSLTrans;
        if (sl.Active()) {
            const int fItem = sl.FieldIndex(S("ITEMREF"));
            const int fSeri = sl.FieldIndex(S("SERIALNO"));
            for (int row = 0; row < sl.RecordCount(); ++row) {
                if (sl.ValueAt(row, fItem).toInt() == itemRef)
                    seriler.insert(sl.ValueAt(row, fSeri).toString());
            }
        }
    }
    return true;
}

void SatirEkle(MemTable &liste, const QString &seri, const QString &aciklama,
               const QVariant &sonKullanma, int serialRef)
{
    liste.Append();
    // Rows start unticked; the confirmation counts those where SEC has become 1.
    liste.FieldByName(S("SEC")).SetValue(0);
    liste.FieldByName(S("SERINO")).SetValue(seri);
    liste.FieldByName(S("ACIKLAMA")).SetValue(aciklama);
    liste.FieldByName(S("SONKULLANMATARIHI")).SetValue(sonKullanma);
    liste.FieldByName(S("SERIALREF")).SetValue(serialRef);
    liste.Post();
}

// "yyyy-mm-dd…" as a date; an empty text is no date, anything else unreadable.
bool SonKullanmaTarihiniOku(const QString &metin, QVariant &tarih)
{
    const QString t = metin.trimmed();
    if (t.isEmpty()) {
        tarih = QVariant();
        return true;
    }
    // Anchored at the start alone, so a time after the day is ignored and the result is midnight
    // of that day.
    static const QRegularExpression bicim(S("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = bicim.match(t);
    if (!m.hasMatch())
        return false;
    const QDate gun(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    // Digits that fit the pattern can still name no real day, such as month 13 or 30 February.
    if (!gun.isValid())
        return false;
    tarih = QDateTime(gun, QTime(0, 0));
    return true;
}

void ErpSatirlariniEkle(const QByteArray &yanit, const QSet<QString> &kullanilan, MemTable &liste)
{
    MemTable satirlar;
    MerkezYanitSatirlariniOku(yanit, satirlar);
    if (!satirlar.Active() || !satirlar.HasField(S("SERINO")))
        return;
    // A column absent from the reply reads as empty text. For SONKULLANIMTARIHI that means no
    // expiry date, but for SERINOREF the number conversion fails and the row is skipped.
    const auto metin = [&satirlar](const char *ad) {
        return satirlar.HasField(QLatin1String(ad))
                   ? satirlar.FieldByName(QLatin1String(ad)).AsString()
                   : QString();
    };
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        const QString seri = metin("SERINO");
        if (kullanilan.contains(seri))
            continue;
        bool sayi = false;
        const int ref = metin("SERINOREF").trimmed().toInt(&sayi);
        QVariant tarih;
        // One unreadable row is dropped without a message, and the rest of the reply is still
        // listed.
        if (!sayi || !SonKullanmaTarihiniOku(metin("SONKULLANIMTARIHI"), tarih))
            continue;
        SatirEkle(liste, seri, metin("SERIACIKLAMA"), tarih, ref);
    }
}

bool SatisBelgesiTipiMi(int belgeTipi)
{
    // Decides who may fall back on store stock. Types 2, 3, 6 and 7 may not, although
    // KullanilanSeriler counts the serials of their documents too.
    return belgeTipi == 0 || belgeTipi == 1 || belgeTipi == 4 || belgeTipi == 5;
}

QString PromosyonMesaji(int adet)
{
    // One replace call fills both places, so a count of 3 appears twice in the sentence.
    return Tr("Promosyon verilecek bu malzeme %s adet hak edildiği için %s adet seri numarası "
              "seçilmelidir.")
        .replace(S("%s"), QString::number(adet));
}

} // namespace

void SeriNoListesiniKur(MemTable &liste)
{
    // An open table is left alone, so the fields are added once and existing rows and ticks stay.
    if (liste.Active())
        return;
    liste.setObjectName(S("dxMemSeriNo"));
    liste.AddField(S("SEC"), FieldType::Small);
    liste.AddField(S("SERINO"), FieldType::String, 101);
    liste.AddField(S("ACIKLAMA"), FieldType::String, 50);
    liste.AddField(S("SONKULLANMATARIHI"), FieldType::DateTime);
    liste.AddField(S("SERIALREF"), FieldType::Integer);
    liste.Open();
}

TSeriNoListesiSonucu SeriNoListesiniDoldur(Database &db, int itemRef, const TSatisBelgesi *acik,
                                           MemTable &liste)
{
    TSeriNoListesiSonucu sonuc;
    SeriNoListesiniKur(liste);
    // No open sales screen: nothing to ask and nothing the store could offer.
    if (!acik)
        return sonuc;
    QSet<QString> kullanilan;
    // Read before the head office is asked, because both sources are checked against this set. If
    // the read fails the fill stops, as serials already in use could otherwise be offered again.
    if (!KullanilanSeriler(db, itemRef, acik, kullanilan, sonuc.Hata)) {
        sonuc.Tamam = false;
        sonuc.Hata = HataMetni(sonuc.Hata);
        return sonuc;
    }

    const TMalzemeMerkezServisleri servis = MalzemeMerkezServisleriKopyasi();
    QByteArray yanit;
    QString hata;
    // Without a service function the result is Ulasilamadi, the same path as a head office that
    // does not answer.
    const TMerkezCagriSonucu cagri =
        servis.LogodanSeriNoGirisHaretleriGetir
            ? servis.LogodanSeriNoGirisHaretleriGetir(kProbMs, kIslemMs, QString::number(itemRef),
                                                      QString::number(Session().WHOUSE),
                                                      acik->FBelgeTipi, yanit, hata)
            : TMerkezCagriSonucu::Ulasilamadi;
    // YanitYok still counts as connected: the caller then gets BaglantiVar true together with
    // Tamam false.
    sonuc.BaglantiVar = cagri != TMerkezCagriSonucu::Ulasilamadi;
    if (cagri == TMerkezCagriSonucu::Tamam) {
        // A successful reply is final. Even when it yields no rows, the store's stock is not
        // consulted.
        ErpSatirlariniEkle(yanit, kullanilan, liste);
        return sonuc;
    }
    if (cagri == TMerkezCagriSonucu::YanitYok) {
        // The operation itself failed: the caller hears it and adds nothing.
        sonuc.Tamam = false;
        sonuc.Hata = HataMetni(hata);
        return sonuc;
    }
    // Returns take no serial from the store's stock.
    if (!SatisBelgesiTipiMi(acik->FBelgeTipi))
        return sonuc;
    Query q(db);
    // STATUS 0 marks serials still in stock; SeriNoSeciminiOnayla sets it to 1 when one is chosen.
    if (!q.OpenSql(S("SELECT SERIALNO, DESCRIPTION_, EXPDATE FROM BV_ITMSERIALS "
                     "WHERE TYPE_ = 0 AND STATUS = 0 AND ITEMREF = :ITEM ORDER BY LOGICALREF"),
                   {{S("ITEM"), itemRef}})) {
        sonuc.Tamam = false;
        sonuc.Hata = HataMetni(q.LastError());
        return sonuc;
    }
    for (q.First(); !q.Eof(); q.Next()) {
        const QString seri = q.FieldByName(S("SERIALNO")).AsString();
        if (kullanilan.contains(seri))
            continue;
        // This query reads no ERP reference, so SERIALREF is 0, and that 0 is copied to the serial
        // row on confirmation.
        SatirEkle(liste, seri, q.FieldByName(S("DESCRIPTION_")).AsString(),
                  q.FieldByName(S("EXPDATE")).Value(), 0);
    }
    return sonuc;
}

TSeriNoOnayi SeriNoSeciminiOnayla(Database *db, MemTable &liste, TSatisBelgesi *acik, int itemRef,
                                  const QUuid &satisGuid, int iSecebilecegiMaksimumAdet,
                                  bool boolPromosyondanGelen)
{
    TSeriNoOnayi o;
    // The filter comes off before counting, so that ticks on rows it hides are included.
    liste.SetFiltered(false);
    const QString promosyonMesaji = PromosyonMesaji(iSecebilecegiMaksimumAdet);
    // With nothing to choose from, an ordinary line goes on without serials, while a promotion
    // line keeps the dialog open.
    if (liste.IsEmpty()) {
        if (boolPromosyondanGelen) {
            o.Mesaj = promosyonMesaji;
            return o;
        }
        o.Kapat = o.Sonuc = true;
        o.iIslemTipi = 1;
        return o;
    }
    const int fSec = liste.FieldIndex(S("SEC"));
    QList<int> secilenler;
    for (int row = 0; row < liste.RecordCount(); ++row) {
        if (liste.ValueAt(row, fSec).toInt() == 1)
            secilenler << row;
    }
    o.iSeciliAdeti = int(secilenler.size());
    // A maximum of 0 or less switches this check off. With 3 required and 2 ticked the dialog
    // stays open; with 0 required, 2 ticks pass.
    if (iSecebilecegiMaksimumAdet > 0 && o.iSeciliAdeti != iSecebilecegiMaksimumAdet) {
        o.Mesaj = boolPromosyondanGelen
                      ? promosyonMesaji
                      : Tr("Seçili seri no sayısı, ürünün satış miktarı ile aynı olmalıdır.");
        return o;
    }
    // Reached just when no count was required, since a positive one has already been matched
    // above.
    if (o.iSeciliAdeti == 0) {
        if (boolPromosyondanGelen) {
            o.Mesaj = promosyonMesaji;
            return o;
        }
        o.Kapat = o.Sonuc = true;
        o.iIslemTipi = 1;
        return o;
    }
    if (acik) {
        MemTable &sl = acik->dxMemSLTrans;
        // Numbers the sale line as the next one: with 4 lines on the document, each serial row
        // gets 5. The sale line therefore has to be added after this call for the numbers to
        // agree.
        const int satirNo = acik->dxMemSatis.RecordCount() + 1;
        const int fSeri = liste.FieldIndex(S("SERINO"));
        const int fRef = liste.FieldIndex(S("SERIALREF"));
        for (const int row : secilenler) {
            const QString seri = liste.ValueAt(row, fSeri).toString();
            sl.Append();
            sl.FieldByName(S("TYPE_")).SetValue(0);
            sl.FieldByName(S("STFICHEREF")).SetValue(0);
            sl.FieldByName(S("STLINEREF")).SetValue(satirNo);
            sl.FieldByName(S("StlineSatirNo")).SetValue(satirNo);
            sl.FieldByName(S("ITEMREF")).SetValue(itemRef);
            sl.FieldByName(S("SERIALREF")).SetValue(liste.ValueAt(row, fRef).toInt());
            sl.FieldByName(S("SERIALNO")).SetValue(seri);
            sl.FieldByName(S("SatisGuid")).SetValue(satisGuid);
            sl.Post();
            // Out of the store's stock; a failure leaves the choice as it is.
            QString hata;
            // The serial row is already posted, so an error here is logged and the loop goes on. A
            // serial that the store's table does not hold simply matches no row, which is not an
            // error.
            if (db && !db->Exec(S("UPDATE BV_ITMSERIALS SET STATUS = 1 WHERE TYPE_ = 0 "
                                  "AND ITEMREF = :ITEM AND SERIALNO = :SERIAL"),
                                {{S("ITEM"), itemRef}, {S("SERIAL"), seri}}, &hata))
                qWarning("serial %s not taken out of stock: %s", qPrintable(seri),
                         qPrintable(hata));
        }
    }
    o.Kapat = o.Sonuc = true;
    o.iIslemTipi = 0;
    return o;
}
