/*
 * Turns one stored sales document into the text of a UBL invoice by filling text templates with
 * database values and settings. UblBelgesiOlustur reads the header row, checks the number, the key
 * and the style sheet, then appends filled blocks to a list in document order and joins them at
 * the end. The VAT rows, the line discounts and the lines come from three further queries. A step
 * that fails returns early with Hata set and Metin still empty. Sonuc starts as SorguHatasi, so a
 * failed query has to set only the text.
 */
#include "UblInvoiceBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "RoutinesNumbers.h"
#include "ServiceSoap.h"
#include "SqlHelpers.h"
#include "UblTemplates.h"
#include "UblValues.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "db/Query.h"

namespace {

// 1048576 bytes; a file of exactly this size is still accepted. StilSayfasiniOku tests it twice,
// on the reported size and on the bytes read.
constexpr qint64 kStilSayfasiSiniri = 1024 * 1024;

// The inner join makes a document without a customer card give no row, which becomes BaslikYok.
// The left joins keep the document when address data or a postbox label is missing; city hangs on
// country and town on city, so an unknown country leaves all three names empty. Two labels for one
// tax number give two rows, and the ORDER BY settles which one comes first, the only one read.
// LINECOUNT filters like kSatirSql, so the count in the header agrees with the lines written.
const QString kBaslikSql = QStringLiteral(
    "SELECT STF.RECEIPTNR, STF.CONTROLGUID, STF.DATE_, STF.EXPLANATION, STF.ECRPRINT, "
    "STF.ECRFICHENO, STF.ECRZNO, STF.ECRREGISTERCODE, STF.TOTALSURCHARGE, "
    "STF.TOTALDISCOUNTS, STF.VATAMNT, STF.VATMATRAH, STF.NETTOTAL, STF.FICHETYPE, "
    "(SELECT COUNT(*) FROM BV_STLINE SL XXNOLOCKXX WHERE SL.STFICHEREF = STF.LOGICALREF "
    "AND SL.LINETYPE IN (0, 3) AND SL.NETAMOUNT > 0) AS LINECOUNT, "
    "CUS.LOGOCRMTYPE, CUS.TAXNR, CUS.NAME_, CUS.SURNAME, CUS.ADDR, CUS.TAXOFFICE, "
    "CUS.MOBILETEL, CUS.EMAILADDR, TWN.NAME_ AS TOWNNAME, CTY.NAME_ AS CITYNAME, "
    "CNT.NAME_ AS COUNTRYNAME, PK.POSTLABELCODE "
    "FROM BV_STFICHE STF XXNOLOCKXX "
    "INNER JOIN BV_CUSTOMER CUS XXNOLOCKXX ON CUS.CARDNO = STF.CUSTCARDNO "
    "LEFT JOIN BV_EINVUSERSPK PK XXNOLOCKXX ON PK.TAXNR = CUS.TAXNR "
    "LEFT JOIN BV_COUNTRY CNT XXNOLOCKXX ON CNT.CODE = CUS.COUNTRYCODE "
    "LEFT JOIN BV_CITY CTY XXNOLOCKXX ON CTY.COUNTRYCODE = CNT.CODE AND CTY.CODE = CUS.CITYCODE "
    "LEFT JOIN BV_TOWN TWN XXNOLOCKXX ON TWN.COUNTRYCODE = CTY.COUNTRYCODE "
    "AND TWN.CITYCODE = CTY.CODE AND TWN.CODE = CUS.TOWNCODE "
    "WHERE STF.LOGICALREF = :REF "
    "ORDER BY CUS.LOGICALREF, PK.LOGICALREF, CNT.LOGICALREF, CTY.LOGICALREF, TWN.LOGICALREF");

// One row per VAT rate, the lowest first. Type 4 rows, the surcharges, count in these sums
// although kSatirSql does not list them as lines. Lines at 10 and 20 percent give two rows, and so
// two subtotals.
const QString kKdvSql =
    QStringLiteral("SELECT VAT, SUM(VATAMNT) AS SUMVATAMNT, SUM(VATMATRAH) AS SUMVATMATRAH "
                   "FROM BV_STLINE XXNOLOCKXX WHERE STFICHEREF = :REF AND LINETYPE IN (0, 3, 4) "
                   "AND NETAMOUNT > 0 GROUP BY VAT ORDER BY VAT");

// One row per line whatever the master data holds twice: the unit card and
// the names are looked up per line.
const QString kSatirSql = QStringLiteral(
    "SELECT L.LOGICALREF, L.NETAMOUNT, L.UNITCODE, "
    "(SELECT MIN(C.NAME) FROM BV_CARDS C XXNOLOCKXX WHERE C.TYPE_ = 13 "
    "AND C.CODE = L.UNITCODE) AS UBLUNITCODE, "
    "L.VAT, L.PRICE, L.TOTAL, L.VATAMNT, L.VATMATRAH, "
    "CASE WHEN L.VARIANTREF > 0 THEN (SELECT MIN(V.VARIANTNAME) FROM BV_VARIANT V XXNOLOCKXX "
    "WHERE V.ITEMREF = L.ITEMREF AND V.VARIANTREF = L.VARIANTREF) "
    "ELSE (SELECT MIN(I.ITEMNAME) FROM BV_ITEMS I XXNOLOCKXX WHERE I.ITEMREF = L.ITEMREF) END "
    "AS ITEMNAME "
    "FROM BV_STLINE L XXNOLOCKXX "
    "WHERE L.STFICHEREF = :REF AND L.LINETYPE IN (0, 3) AND L.NETAMOUNT > 0 "
    "ORDER BY L.LOGICALREF");

// The line discounts (2) and surcharges (4) of the document's lines, which are
// rows of the same document: read at once, by the document's index, rather
// than twice per line.
const QString kIndirimSql =
    QStringLiteral("SELECT RELATEDLINEREF, LINETYPE, TOTAL, DISC1 FROM BV_STLINE XXNOLOCKXX "
                   "WHERE STFICHEREF = :REF AND LINETYPE IN (2, 4) AND RELATEDLINEREF > 0 "
                   "ORDER BY LOGICALREF");

// Amount and rate of one line's discount or surcharge. The rate is kept as a fraction: a DISC1 of
// 15 becomes 0.15.
struct TSatirIndirimi
{
    double Tutar = 0;
    double Oran = 0; // DISC1 / 100
};

// The name has to be the column's name in the result, which is the alias where the SQL gives one:
// TOWNNAME, not NAME_, for the town.
QString Metin(Query &q, const char *alan)
{
    return q.FieldByName(QLatin1String(alan)).AsString();
}

double Sayi(Query &q, const char *alan)
{
    return q.FieldByName(QLatin1String(alan)).AsFloat();
}

int Tamsayi(Query &q, const char *alan)
{
    return q.FieldByName(QLatin1String(alan)).AsInteger();
}

QString Tutar(Query &q, const char *alan)
{
    return UblTutarMetni(Sayi(q, alan));
}

// An empty result is no failure: no VAT row or no line adds no block.
bool Ac(const QString &sql, Query &q, int ref, QString &hata)
{
    // The error is collected in a local text, so hata changes only on failure. All four queries
    // take the document's reference as their one parameter, REF.
    QString e;
    OpenQuery(sql, q, {{QStringLiteral("REF"), ref}}, false, false, &e);
    if (!e.isEmpty()) {
        hata = e;
        return false;
    }
    return true;
}

// A blank value gives its default; one that is not blank is used untrimmed.
QString VarsayilanIle(const QString &deger, const QString &varsayilan)
{
    return UblBosMu(deger) ? varsayilan : deger;
}

// Base64Kodla ends its lines with CR LF; the document puts its own line ends.
QString LfSatirSonlari(const QString &text)
{
    QString out = text;
    out.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return out;
}

} // namespace

TEBelgeAyarlari TEBelgeAyarlari::Oturumdan(const SessionValues &s)
{
    TEBelgeAyarlari a;
    a.EInv = s.EInv;
    a.EntegratorTipi = s.EntegratorTipi;
    a.KSCODE = s.KSCODE;
    // This one comes from the deployment settings and not from the session. It is read here once,
    // so the whole run works with the same folder.
    a.StilSayfasiKlasoru = StilSayfasiKlasoruGetir();
    return a;
}

QString StilSayfasiKlasoruGetir()
{
    // A setting that is blank after trimming ends at the same folder as the default handed in
    // here.
    const QString value =
        Deployment::Value(QStringLiteral("EDocumentStyleSheetFolder"), QStringLiteral("XSLT"))
            .trimmed();
    if (value.isEmpty())
        return ProgramFolder::File(QStringLiteral("XSLT"));
    // cleanPath resolves ".." in the text alone: "/a/x/../sheets" becomes "/a/sheets". Links are
    // followed later, in StilSayfasiniOku.
    return QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : ProgramFolder::File(value);
}

QByteArray TUblBelgesi::Baytlar() const
{
    // toUtf8 writes no byte-order mark, so the three bytes are put in front here. Metin itself
    // stays without it.
    return QByteArrayLiteral("\xEF\xBB\xBF") + Metin.toUtf8();
}

// The path is checked before the file is opened. On false only hata has a meaning: baytlar may
// already be filled when the last size check refuses the file.
bool StilSayfasiniOku(const QString &yol, const QString &klasor, QByteArray &baytlar,
                      QString &dosyaAdi, QString &hata)
{
    const QString adi = QStringLiteral("the style sheet \"%1\"").arg(yol);
    if (UblBosMu(yol)) {
        hata = QStringLiteral("the style sheet path is empty");
        return false;
    }
    // filePath only joins the two parts and leaves ".." in place, so a path like "../x.xsl" gets
    // past this line and is stopped by the folder check below.
    const QString tam = QDir::isAbsolutePath(yol) ? yol : QDir(klasor).filePath(yol);
    const QFileInfo info(tam);
    // Lower case makes the test accept "A.XSLT" as well.
    const QString suffix = info.suffix().toLower();
    if (suffix != QLatin1String("xsl") && suffix != QLatin1String("xslt")) {
        hata = adi + QStringLiteral(" is not a .xsl or .xslt file");
        return false;
    }
    if (!info.exists() || !info.isFile()) {
        hata = adi + QStringLiteral(" does not exist");
        return false;
    }
    // Its bytes go to the integrator: only a file of the style sheets' folder,
    // wherever a link in the path leads.
    const QString kok = QFileInfo(klasor).canonicalFilePath();
    // canonicalFilePath follows links and removes "..", and gives an empty text for a path that
    // does not exist; a missing folder therefore refuses every file. The slash added to the folder
    // is needed: without it "/a/XSLT" would also admit "/a/XSLT2/x.xsl".
    const QString gercek = info.canonicalFilePath();
    if (kok.isEmpty() || !gercek.startsWith(kok + QLatin1Char('/'))) {
        hata = adi + QStringLiteral(" is outside the style sheet folder \"%1\"").arg(klasor);
        return false;
    }
    if (info.size() > kStilSayfasiSiniri) {
        hata = adi + QStringLiteral(" is larger than 1 MB");
        return false;
    }
    // Opens the resolved path, the one that was compared with the folder, and not the path as it
    // was given.
    QFile f(gercek);
    if (!f.open(QIODevice::ReadOnly)) {
        hata = adi + QStringLiteral(" cannot be read: ") + f.errorString();
        return false;
    }
    // Asks for one byte more than the limit. Getting 1048577 bytes shows that the file is larger
    // than size() reported, for example because it grew in between, and the read stays bounded
    // either way.
    baytlar = f.read(kStilSayfasiSiniri + 1);
    if (baytlar.size() > kStilSayfasiSiniri) {
        hata = adi + QStringLiteral(" is larger than 1 MB");
        return false;
    }
    // Drops only the last suffix: "fatura.v2.xslt" gives "fatura.v2". The name is that of the
    // given path, not of a link's target.
    dosyaAdi = info.completeBaseName();
    return true;
}

// Once the header row is read, the number, key, date, kind and label are filled in even if a later
// step fails, so a caller must go by Sonuc and not by filled fields. Metin is set only at the very
// end.
TUblBelgesi UblBelgesiOlustur(Database &db, int logicalRef, const TEBelgeAyarlari &ayarlar)
{
    TUblBelgesi b;
    const TUblSablonlari &s = SablonlariYukle();
    const EFaturaParametreleri &e = ayarlar.EInv;

    // 1. The header row and the derived values.
    Query h(db);
    if (!Ac(kBaslikSql, h, logicalRef, b.Hata))
        return b;
    if (h.IsEmpty()) {
        b.Sonuc = TUblSonucu::BaslikYok;
        b.Hata = QStringLiteral("document %1 has no customer card").arg(logicalRef);
        return b;
    }
    h.First();
    b.BelgeNo = Metin(h, "RECEIPTNR");
    b.BelgeAnahtari = UblBelgeAnahtari(h.FieldByName(QStringLiteral("CONTROLGUID")).Value());
    b.Tarih = h.FieldByName(QStringLiteral("DATE_")).AsDateTime();
    // Type 4 is the only e-invoice; any other value makes an e-archive document. This choice
    // decides the style sheet and the profile below.
    b.Tur = Tamsayi(h, "FICHETYPE") == 4 ? TEBelgeTuru::EFatura : TEBelgeTuru::EArsiv;
    b.PostaKutusuEtiketi = Metin(h, "POSTLABELCODE");
    // The number and the key are checked before the style sheet is read and before any block is
    // built, so a document that cannot be filed or sent costs one query.
    if (!BelgeNumarasiDosyaAdiOlabilirMi(b.BelgeNo)) {
        b.Sonuc = TUblSonucu::BelgeNoGecersiz;
        b.Hata = QStringLiteral("document %1 has a number that cannot name a file").arg(logicalRef);
        return b;
    }
    if (!BelgeAnahtariGecerliMi(b.BelgeAnahtari)) {
        b.Sonuc = TUblSonucu::BelgeAnahtariGecersiz;
        b.Hata = QStringLiteral("document %1 has no GUID to be sent under").arg(logicalRef);
        return b;
    }

    const QString musteriAdi = Metin(h, "NAME_");
    const QString musteriSoyadi = Metin(h, "SURNAME");
    b.MusteriVergiNo = VarsayilanIle(Metin(h, "TAXNR"), QStringLiteral("11111111111"));
    // Type 0 is a person, who gets the TCKN label and a person block; any other value is a company
    // with VKN and no such block.
    const bool musteriSirket = Tamsayi(h, "LOGOCRMTYPE") != 0;
    const QString tarih = UblTarihMetni(b.Tarih);
    const QString saat = UblSaatMetni(b.Tarih);
    // The form for the templates, used in two blocks; b.BelgeNo keeps the number as stored for the
    // caller.
    const QString belgeNo = UblMetni(b.BelgeNo);

    // The style sheet of the kind: without it the document cannot be finished.
    QByteArray stil;
    QString stilAdi;
    const QString stilYolu = b.Tur == TEBelgeTuru::EFatura ? e.EINVOICEXSLT : e.EARCHIVEXSLT;
    if (!StilSayfasiniOku(stilYolu, ayarlar.StilSayfasiKlasoru, stil, stilAdi, b.Hata)) {
        b.Sonuc = TUblSonucu::StilSayfasiHatasi;
        return b;
    }

    // The order of the appends is the order of the text, so a block moved in the code moves in the
    // invoice too. The reserved 16 is only a start: every line adds three or four more parts.
    QStringList parcalar;
    parcalar.reserve(16);

    // 2. The header, with the three values the whole text takes last: filled in
    // one pass, no value is searched again, so the Base64 text stays whole.
    parcalar << SablonuDoldur(
        s.MemoBaslik,
        {{QStringLiteral("XXBELGENOXX"), belgeNo},
         {QStringLiteral("XXCONTROLGUIDXX"), UblMetni(b.BelgeAnahtari)},
         {QStringLiteral("XXBELGETARIHIXX"), tarih},
         {QStringLiteral("XXBELGESAATIXX"), saat},
         {QStringLiteral("XXACIKLAMA1XX"), UblMetni(Metin(h, "EXPLANATION"))},
         {QStringLiteral("XXACIKLAMA2XX"), QString()},
         {QStringLiteral("XXFATURASATIRSAYISIXX"), QString::number(Tamsayi(h, "LINECOUNT"))},
         {QStringLiteral("XXGONDERIMTIPIXX"), QStringLiteral("KAGIT")},
         {QStringLiteral("XXGONDERIMTIPISTRXX"),
          ayarlar.EntegratorTipi == 4 ? QStringLiteral("gonderimSekli") : QStringLiteral("1")},
         {QStringLiteral("XXGONDERIMTIPIKODUXX"), ayarlar.EntegratorTipi == 2
                                                      ? QStringLiteral("GONDERIM_SEKLI")
                                                      : QStringLiteral("SendingType")},
         {QStringLiteral("XXPROFILEIDXX"), b.Tur == TEBelgeTuru::EFatura
                                               ? QStringLiteral("TEMELFATURA")
                                               : QStringLiteral("EARSIVFATURA")},
         {QStringLiteral("XXXSLTDOSYAADIXX"), UblMetni(stilAdi)},
         {QStringLiteral("XXBASE64STRINGXX"),
          LfSatirSonlari(QString::fromLatin1(Base64Kodla(stil)))}});

    // 3. The fiscal receipt's references.
    if (Tamsayi(h, "ECRPRINT") == 1) {
        // Added only when ECRPRINT is 1. The date and time are those of the document, as in the
        // header, while the register code and the two numbers come from the ECR fields.
        parcalar << SablonuDoldur(
            s.MemoOkcBilgileri,
            {{QStringLiteral("XXBELGETARIHIXX"), tarih},
             {QStringLiteral("XXBELGESAATIXX"), saat},
             {QStringLiteral("XXOKC_SERINOXX"), UblMetni(Metin(h, "ECRREGISTERCODE"))},
             {QStringLiteral("XXOKC_ZNOXX"), UblMetni(Metin(h, "ECRZNO"))},
             {QStringLiteral("XXOKC_FISNOXX"), UblMetni(Metin(h, "ECRFICHENO"))},
             {QStringLiteral("XXOKC_FISTIPIXX"), QStringLiteral("E-ARSIV")}});
    }

    // 4. Signature and parties.
    QString firmaKisi;
    // CUSTTYPE 1 is a company, written with VKN and without a person block; any other value gives
    // TCKN and the block. It is filled before the party block takes it in as a value: inserted
    // values are not searched again, so a placeholder still in it would stay in the text.
    if (e.CUSTTYPE != 1) {
        firmaKisi = SablonuDoldur(s.MemoFirmaPerson,
                                  {{QStringLiteral("XXFIRMA_SAHISADIXX"), UblMetni(e.NAME_)},
                                   {QStringLiteral("XXFIRMA_SAHISSOYADIXX"), UblMetni(e.SURNAME)}});
    }
    QString musteriKisi;
    // Name and surname get their defaults separately: a customer with both blank becomes
    // "PERAKENDE MÜŞTERİ", one with only the name Ali becomes "Ali MÜŞTERİ".
    if (!musteriSirket) {
        musteriKisi =
            SablonuDoldur(s.memoMusteriPerson,
                          {{QStringLiteral("XXMUSTERI_SAHISADIXX"),
                            UblMetni(VarsayilanIle(musteriAdi, QStringLiteral("PERAKENDE")))},
                           {QStringLiteral("XXMUSTERI_SAHISSOYADIXX"),
                            UblMetni(VarsayilanIle(musteriSoyadi, QStringLiteral("MÜŞTERİ")))}});
    }
    // The firm's side comes from the settings, the customer's from the header row. A blank town,
    // city or country of the customer is replaced by the firm's own, each for itself. Fields
    // without a source are given an empty text so that their placeholders disappear from the
    // document.
    parcalar << SablonuDoldur(
        s.MemoMusteriBilgileri,
        {{QStringLiteral("XXFIRMA_VERGITIPIXX"),
          e.CUSTTYPE == 1 ? QStringLiteral("VKN") : QStringLiteral("TCKN")},
         {QStringLiteral("XXFIRMA_VERGITCNOXX"), UblMetni(e.TAXNR)},
         {QStringLiteral("XXFIRMA_SOKAKADIXX"), UblMetni(e.ADDRESS)},
         {QStringLiteral("XXAFIRMA_APARTMANADIXX"), QString()},
         {QStringLiteral("XXFIRMA_APARTMANNOXX"), QString()},
         {QStringLiteral("XXFIRMA_FAXXX"), QString()},
         {QStringLiteral("XXFIRMA_ILCEXX"), UblMetni(e.EARCHIVETOWN)},
         {QStringLiteral("XXFIRMA_ILXX"), UblMetni(e.EARCHIVECITY)},
         {QStringLiteral("XXFIRMA_POSTAKODUXX"), UblMetni(e.POSTCODE)},
         {QStringLiteral("XXFIRMA_ULKEXX"), UblMetni(e.EARCHIVECOUNTRY)},
         {QStringLiteral("XXBELGENOXX"), belgeNo},
         {QStringLiteral("XXFIRMA_WEBSITESIXX"), UblMetni(e.WEBSITE)},
         {QStringLiteral("XXFIRMA_MERSISNOXX"), UblMetni(e.MERSISNO)},
         {QStringLiteral("XXFIRMA_TICARETSICILXX"), UblMetni(e.TRADEREGISNO)},
         {QStringLiteral("XXFIRMA_UNVANIXX"), UblMetni(e.DEFINITION_)},
         {QStringLiteral("XXFIRMA_VERGIDAIRESIXX"), UblMetni(e.TAXOFFICE)},
         {QStringLiteral("XXFIRMA_TELEFONXX"), UblMetni(e.TELNO)},
         {QStringLiteral("XXFIRMA_EPOSTAADRESIXX"), UblMetni(e.EMAIL)},
         {QStringLiteral("XXFIRMAPERSONBILGILERIXX"), firmaKisi},
         {QStringLiteral("XXMUSTERI_VERGITIPIXX"),
          musteriSirket ? QStringLiteral("VKN") : QStringLiteral("TCKN")},
         {QStringLiteral("XXMUSTERI_VERGITCNOXX"), UblMetni(b.MusteriVergiNo)},
         {QStringLiteral("XXKASA_KODUXX"), UblMetni(ayarlar.KSCODE)},
         {QStringLiteral("XXMUSTERI_FIRMAADIXX"),
          UblMetni(musteriAdi + QLatin1Char(' ') + musteriSoyadi)},
         {QStringLiteral("XXMUSTERI_ADRESXX"), UblMetni(Metin(h, "ADDR"))},
         {QStringLiteral("XXMUSTERI_ILCEXX"),
          UblMetni(VarsayilanIle(Metin(h, "TOWNNAME"), e.EARCHIVETOWN))},
         {QStringLiteral("XXMUSTERI_ILXX"),
          UblMetni(VarsayilanIle(Metin(h, "CITYNAME"), e.EARCHIVECITY))},
         {QStringLiteral("XXMUSTERI_ULKEXX"),
          UblMetni(VarsayilanIle(Metin(h, "COUNTRYNAME"), e.EARCHIVECOUNTRY))},
         {QStringLiteral("XXMUSTERI_POSTAKODUXX"), QString()},
         {QStringLiteral("XXMUSTERI_FAXXX"), QString()},
         {QStringLiteral("XXMUSTERI_FIRMAVERGIDAIRESIXX"), UblMetni(Metin(h, "TAXOFFICE"))},
         {QStringLiteral("XXMUSTERI_TELEFONXX"), UblMetni(Metin(h, "MOBILETEL"))},
         {QStringLiteral("XXMUSTERI_EPOSTAXX"), UblMetni(Metin(h, "EMAILADDR"))},
         {QStringLiteral("XXMUSTERIPERSONBILGILERIXX"), musteriKisi}});

    // 5. The document's surcharge, then always its discount.
    const double artirim = Sayi(h, "TOTALSURCHARGE");
    // Both amounts are used again in the totals of step 7, so they are read before the blocks that
    // may leave them out.
    const double indirim = Sayi(h, "TOTALDISCOUNTS");
    // One template serves both kinds: "true" marks a surcharge, "false" a discount. A document
    // without a surcharge gets no such block.
    if (artirim > 0) {
        parcalar << SablonuDoldur(
            s.MemoBelgeAltiIskArt,
            {{QStringLiteral("XXBELGE_ISKARTTIPIXX"), QStringLiteral("true")},
             {QStringLiteral("XXBELGE_TOPLAMISKARTTUTARIXX"), UblTutarMetni(artirim)}});
    }
    // Without a discount the block is still written, with the amount "0".
    parcalar << SablonuDoldur(s.MemoBelgeAltiIskArt,
                              {{QStringLiteral("XXBELGE_ISKARTTIPIXX"), QStringLiteral("false")},
                               {QStringLiteral("XXBELGE_TOPLAMISKARTTUTARIXX"),
                                indirim > 0 ? UblTutarMetni(indirim) : QStringLiteral("0")}});

    // 6. The VAT subtotals.
    parcalar << SablonuDoldur(s.MemoKDVBaslik,
                              {{QStringLiteral("XXBELGE_KDVTUTARIXX"), Tutar(h, "VATAMNT")}});
    // A net total of zero skips the query and gives a single zero-VAT block. Otherwise the rows
    // decide, and there can be several blocks.
    if (Sayi(h, "NETTOTAL") != 0) {
        Query k(db);
        if (!Ac(kKdvSql, k, logicalRef, b.Hata))
            return b;
        for (k.First(); !k.Eof(); k.Next()) {
            const double oran = Sayi(k, "VAT");
            const double kdv = Sayi(k, "SUMVATAMNT");
            // Rate and amount are tested after rounding, so a sum that rounds to zero counts as no
            // VAT. A document with rates 0 and 20 gives the zero block first and then a detail
            // block, as the query sorts by rate.
            if (RoundAmount(-2, oran) != 0 && RoundAmount(-2, kdv) != 0) {
                parcalar << SablonuDoldur(
                    s.MemoBelgeKDVDetay,
                    {{QStringLiteral("XXKDV_KDVMATRAHIXX"), Tutar(k, "SUMVATMATRAH")},
                     {QStringLiteral("XXKDV_KDVTUTARIXX"), UblTutarMetni(kdv)},
                     {QStringLiteral("XXKDV_KDVORANIXX"), UblTutarMetni(oran)}});
            } else {
                // Appended as it stands: no value of the row is filled in.
                parcalar << s.MemoKDVDetaySifirKdv;
            }
        }
    } else {
        parcalar << s.MemoKDVDetaySifirKdv;
    }
    parcalar << s.MemoKDVBitis;

    // 7. The totals.
    const QString matrah = Tutar(h, "VATMATRAH");
    // Base and net total each fill two fields: with a base of 100 and a net total of 120 the four
    // are 100, 100, 120 and 120. They are the stored header values and are not summed from the
    // lines.
    const QString net = Tutar(h, "NETTOTAL");
    parcalar << SablonuDoldur(
        s.MemoFaturaToplamlari,
        {{QStringLiteral("XXBELGE_TOPLAMTUTARXX"), matrah},
         {QStringLiteral("XXBELGE_KDVHARICTUTARXX"), matrah},
         {QStringLiteral("XXBELGE_KDVDAHILTUTARXX"), net},
         {QStringLiteral("XXBELGE_NETTUTARXX"), net},
         {QStringLiteral("XXBELGE_INDIRIMTUTARIXX"), UblTutarMetni(indirim)},
         {QStringLiteral("XXBELGE_ARTTIRIMTUTARIXX"), UblTutarMetni(artirim)}});

    // 8. The lines, each with its first discount and first surcharge.
    QHash<int, TSatirIndirimi> indirimler, artirimlar;
    {
        // The inner block ends this query before the one for the lines is opened; the two hashes
        // outlive it.
        Query r(db);
        if (!Ac(kIndirimSql, r, logicalRef, b.Hata))
            return b;
        for (r.First(); !r.Eof(); r.Next()) {
            // The query lets only types 2 and 4 through, so whatever is not a discount here is a
            // surcharge.
            QHash<int, TSatirIndirimi> &hedef =
                Tamsayi(r, "LINETYPE") == 2 ? indirimler : artirimlar;
            const int satir = Tamsayi(r, "RELATEDLINEREF");
            if (!hedef.contains(satir))
                hedef.insert(satir, {Sayi(r, "TOTAL"), Sayi(r, "DISC1") / 100.0});
        }
    }
    Query l(db);
    if (!Ac(kSatirSql, l, logicalRef, b.Hata))
        return b;
    // Counts the rows written, so the invoice lines are numbered 1, 2, 3 without gaps, whatever
    // their references in the database are.
    int sira = 0;
    for (l.First(); !l.Eof(); l.Next()) {
        const int ref = Tamsayi(l, "LOGICALREF");
        // Formatted once, because the start, the discount, the surcharge and the end of the line
        // all carry this same text.
        const QString satirTutari = Tutar(l, "TOTAL");
        const QString kdvTutari = Tutar(l, "VATAMNT");
        parcalar << SablonuDoldur(
            s.MemoFaturaSatirlariBaslangic,
            {{QStringLiteral("XXSATIR_SIRANOXX"), QString::number(++sira)},
             {QStringLiteral("XXSATIR_BIRIMKODUXX"), UblMetni(Metin(l, "UBLUNITCODE"))},
             {QStringLiteral("XXSATIR_MIKTARXX"), Tutar(l, "NETAMOUNT")},
             {QStringLiteral("XXSATIR_TUTARXX"), satirTutari}});
        // Defined inside the loop because it captures satirTutari, the total of the current line.
        // The discount and the surcharge share its template, told apart by tip.
        const auto blok = [&](const char *tip, const QString &oran, const QString &tutar) {
            return SablonuDoldur(s.MemoSatirInidirmArttirim,
                                 {{QStringLiteral("XXSATIR_ISKARTTIPIXX"), QLatin1String(tip)},
                                  {QStringLiteral("XXSATIR_ISKARTORANIXX"), oran},
                                  {QStringLiteral("XXSATIR_ISKARTTUTARIXX"), tutar},
                                  {QStringLiteral("XXSATIR_TUTARXX"), satirTutari}});
        };
        const auto ind = indirimler.constFind(ref);
        // A line without a discount still gets a "false" block with rate and amount "0". With a
        // DISC1 of 15 and a TOTAL of 30 the block gets the rate 0.15 and the amount 30.
        if (ind == indirimler.constEnd())
            parcalar << blok("false", QStringLiteral("0"), QStringLiteral("0"));
        else
            parcalar << blok("false", UblTutarMetni(ind->Oran), UblTutarMetni(ind->Tutar));
        // Unlike the discount, a missing surcharge adds no block, so a line has three parts or,
        // with a surcharge, four.
        const auto art = artirimlar.constFind(ref);
        if (art != artirimlar.constEnd())
            parcalar << blok("true", UblTutarMetni(art->Oran), UblTutarMetni(art->Tutar));
        // Closes the line begun with MemoFaturaSatirlariBaslangic. The unit price is PRICE as
        // stored and is not worked out from total and quantity.
        parcalar << SablonuDoldur(
            s.MemoFaturaSatirBitis,
            {{QStringLiteral("XXSATIR_KDVTUTARIXX"), kdvTutari},
             {QStringLiteral("XXSATIR_TUTARXX"), satirTutari},
             {QStringLiteral("XXSATIR_KDVORANIXX"), Tutar(l, "VAT")},
             {QStringLiteral("XXSATIR_URUNACIKLAMASIXX"), UblUrunAdi(Metin(l, "ITEMNAME"))},
             {QStringLiteral("XXSATIR_BIRIMFIYATXX"), Tutar(l, "PRICE")}});
    }

    // 9. The end.
    parcalar << s.MemoFaturaBitis;

    QString metin = parcalar.join(QLatin1Char('\n'));
    // Has to come after the join and needs parts with bare LF: a CR LF already in a part would
    // turn into CR CR LF. That is why LfSatirSonlari was applied to the Base64 text.
    metin.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    // join puts a line end between the parts but none after the last one, so it is added here.
    metin += QLatin1String("\r\n");
    b.Metin = std::move(metin);
    // The only place where the result becomes a success; an early return leaves Sonuc at
    // SorguHatasi or at the more exact reason set there.
    b.Sonuc = TUblSonucu::Olustu;
    b.Hata.clear();
    return b;
}
