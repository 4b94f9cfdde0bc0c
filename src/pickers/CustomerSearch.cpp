/*
 * Turns what the customer screens hold into SQL and customer data, without touching widgets.
 * Search box texts become a filter of SQL text plus bound values, and the page builders append it
 * to one fixed SELECT whose sort expression, boundary condition and direction have to agree.
 * Head-office replies are read by one XML walker that hands over its records only after the whole
 * reply has parsed. The card look-up runs on whichever keys its own fields hold and overwrites
 * those fields with the row found, or empties them. The last functions choose the document series,
 * its counter columns and the new document kind from the session settings.
 */
#include "CustomerSearch.h"

#include <QXmlStreamReader>

#include "PickerPorts.h"
#include "Connections.h"
#include "DocumentCodes.h"
#include "DocumentNumbers.h"
#include "ReceiptNumbers.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"

// ---------------------------------------------------------------------------
// Search boxes

const QStringList &MusteriAramaKolonlari()
{
    // The position is the contract: entry i belongs to search box i and to parameter F(i+1), so a
    // column inserted in the middle shifts the boxes of every caller.
    static const QStringList kolonlar{QStringLiteral("CARDNO"),     QStringLiteral("NAME_"),
                                      QStringLiteral("SURNAME"),    QStringLiteral("MOBILETEL"),
                                      QStringLiteral("MOBILETEL3"), QStringLiteral("MOBILETEL4"),
                                      QStringLiteral("FATHERNAME"), QStringLiteral("TAXNR")};
    return kolonlar;
}

namespace {

// Trims before cutting, so leading blanks do not use up the 100 characters. Line breaks are taken
// out without a blank in their place: "Ali", a line feed and "Can" become "AliCan".
QString TemizAramaMetni(const QString &text)
{
    QString deger = text.trimmed().left(100);
    deger.remove(QLatin1Char('\r'));
    deger.remove(QLatin1Char('\n'));
    return deger;
}

} // namespace

// The order matters: were "*" replaced first, the new "%" would be escaped too and would match
// only a percent sign.
QString MusteriAramaDeseni(const QString &text)
{
    // The fixed parts become literal first; then "*" is the one wildcard.
    return BelgeNoDeseniKacir(TemizAramaMetni(text)).replace(QLatin1Char('*'), QLatin1Char('%'));
}

// With the prefix "MST.", "AL*" in the second box gives MST.NAME_ >= :F2A AND MST.NAME_ < :F2B and
// then MST.NAME_ LIKE :F2, with F2A "AL", F2B "AM" and F2 "AL%". Every condition starts with AND,
// so the text can only follow an existing WHERE.
TMusteriFiltresi MusteriFiltresiOlustur(const QStringList &kutular, const QString &kolonOneki)
{
    TMusteriFiltresi filtre;
    const QStringList &kolonlar = MusteriAramaKolonlari();
    // Stops at the shorter list, so missing boxes count as empty and surplus ones are ignored.
    for (int i = 0; i < kolonlar.size() && i < kutular.size(); ++i) {
        if (kutular[i].trimmed().isEmpty())
            continue;
        const QString kolon = kolonOneki + kolonlar[i];
        const QString ad = QStringLiteral("F%1").arg(i + 1);
        const QString metin = TemizAramaMetni(kutular[i]);
        const qsizetype yildiz = metin.indexOf(QLatin1Char('*'));
        if (yildiz < 0) {
            // A whole value: equality, which every engine answers from the index.
            filtre.Sql += QStringLiteral(" AND %1 = :%2 ").arg(kolon, ad);
            filtre.Parametreler.insert(ad, metin);
            continue;
        }
        const QString onEk = metin.left(yildiz);
        // With "*" in front there is no fixed beginning and LIKE stands alone; a lone "*" thus
        // becomes LIKE '%', which still leaves out rows where the column is NULL. The 0xFFFF test
        // keeps the increment below from wrapping round to 0.
        if (!onEk.isEmpty() && onEk.back().unicode() < 0xFFFF) {
            // The fixed beginning bounds the index range; LIKE checks the rest.
            QString ust = onEk;
            ust.back() = QChar(ust.back().unicode() + 1);
            filtre.Sql += QStringLiteral(" AND %1 >= :%2A AND %1 < :%2B ").arg(kolon, ad);
            filtre.Parametreler.insert(ad + QLatin1Char('A'), onEk);
            filtre.Parametreler.insert(ad + QLatin1Char('B'), ust);
        }
        // The escape character named here has to be the one the pattern was escaped with, and the
        // one Eslesir understands.
        filtre.Sql += QStringLiteral(" AND %1 LIKE :%2 ESCAPE '!' ").arg(kolon, ad);
        filtre.Parametreler.insert(ad, MusteriAramaDeseni(metin));
    }
    return filtre;
}

namespace {

// Matches s from si against p from pi, with the LIKE signs: "%" for any run, "_" for one
// character, "!" to take the next character literally. Only "%" recurses; everything else moves
// both positions forward in the loop.
bool Eslesir(const QString &s, int si, const QString &p, int pi)
{
    while (pi < p.size()) {
        const QChar c = p[pi];
        if (c == QLatin1Char('%')) {
            // Runs up to and including s.size(), so "%" can also stand for nothing: "ali%" matches
            // "ali".
            for (int k = si; k <= s.size(); ++k) {
                if (Eslesir(s, k, p, pi + 1))
                    return true;
            }
            return false;
        }
        if (si >= s.size())
            return false;
        // "!%" matches only a percent sign in the text. A "!" that ends the pattern has nothing to
        // escape and is compared as itself.
        if (c == QLatin1Char('!') && pi + 1 < p.size()) {
            if (s[si] != p[pi + 1])
                return false;
            pi += 2;
        } else {
            if (c != QLatin1Char('_') && s[si] != c)
                return false;
            ++pi;
        }
        ++si;
    }
    // The pattern has to use up the whole text: "ali" does not match "aliye".
    return si == s.size();
}

} // namespace

bool MusteriDeseniUyarMi(const QString &value, const QString &pattern)
{
    return Eslesir(value.toCaseFolded(), 0, pattern.toCaseFolded(), 0);
}

// ---------------------------------------------------------------------------
// Keyset pages

const QStringList &MusteriSiralamaKolonlari()
{
    // Column names cannot be bound and go into the SQL as text, so GecerliKolon lets through only
    // the names listed here.
    static const QStringList kolonlar{
        QStringLiteral("LOGICALREF"), QStringLiteral("CARDNO"),     QStringLiteral("NAME_"),
        QStringLiteral("SURNAME"),    QStringLiteral("ADDR"),       QStringLiteral("MOBILETEL"),
        QStringLiteral("MOBILETEL3"), QStringLiteral("MOBILETEL4"), QStringLiteral("FATHERNAME"),
        QStringLiteral("TAXNR"),      QStringLiteral("DISCRATE"),   QStringLiteral("SPECODE"),
        QStringLiteral("SPECODE1"),   QStringLiteral("SPECODE2"),   QStringLiteral("SPECODE3"),
        QStringLiteral("SPECODE4"),   QStringLiteral("SPECODE5")};
    return kolonlar;
}

const QStringList &TMusteriSayfaSorgusu::Kolonlar()
{
    static const QStringList kolonlar{
        QStringLiteral("LOGICALREF"), QStringLiteral("CARDNO"),      QStringLiteral("NAME_"),
        QStringLiteral("SURNAME"),    QStringLiteral("ADDR"),        QStringLiteral("LOGOCLREF"),
        QStringLiteral("LOGOCRMREF"), QStringLiteral("LOGOCRMTYPE"), QStringLiteral("MOBILETEL"),
        QStringLiteral("MOBILETEL3"), QStringLiteral("MOBILETEL4"),  QStringLiteral("FATHERNAME"),
        QStringLiteral("TAXNR"),      QStringLiteral("SALESTATUS"),  QStringLiteral("DISCRATE"),
        QStringLiteral("SPECODE"),    QStringLiteral("SPECODE1"),    QStringLiteral("SPECODE2"),
        QStringLiteral("SPECODE3"),   QStringLiteral("SPECODE4"),    QStringLiteral("SPECODE5")};
    return kolonlar;
}

bool TMusteriSayfaSorgusu::SayisalKolonMu(const QString &kolon)
{
    // A numeric column added to the sort list has to be named here too; otherwise Ifade replaces
    // its NULLs with text and the boundary value is bound as text.
    return kolon == QLatin1String("DISCRATE") || kolon == QLatin1String("LOGICALREF");
}

namespace {

QString SecimMetni()
{
    QStringList kolonlar;
    for (const QString &k : TMusteriSayfaSorgusu::Kolonlar())
        kolonlar << QStringLiteral("MST.") + k;
    // WHERE 1=1 lets the filter and the page condition follow in any combination, each bringing
    // its own AND.
    return QStringLiteral("SELECT ") + kolonlar.join(QStringLiteral(", ")) +
           QStringLiteral(" FROM BV_CUSTOMER MST XXNOLOCKXX WHERE 1=1 ");
}

// The sort column as the queries compare it: NULLs as empty text (or 0).
QString Ifade(const QString &kolon)
{
    // A comparison with NULL is never true, so rows without a value would drop out of the pages if
    // the bare column were compared. The ORDER BY and the page condition both take their
    // expression from here and must go on doing so.
    if (kolon.isEmpty() || kolon == QLatin1String("LOGICALREF"))
        return QStringLiteral("MST.LOGICALREF");
    if (TMusteriSayfaSorgusu::SayisalKolonMu(kolon))
        return QStringLiteral("COALESCE(MST.%1, 0)").arg(kolon);
    return QStringLiteral("COALESCE(MST.%1, '')").arg(kolon);
}

// LOGICALREF breaks ties in the same direction as the column. SayfaSorgusu compares both with one
// operator, so giving the two different directions would make pages skip or repeat rows.
QString Siralama(const QString &kolon, bool azalan)
{
    const QString yon = azalan ? QStringLiteral(" DESC") : QStringLiteral(" ASC");
    if (kolon.isEmpty() || kolon == QLatin1String("LOGICALREF"))
        return QStringLiteral(" ORDER BY MST.LOGICALREF") + yon;
    return QStringLiteral(" ORDER BY ") + Ifade(kolon) + yon + QStringLiteral(", MST.LOGICALREF") +
           yon;
}

// A column that is not one of the grid's falls back to LOGICALREF alone.
QString GecerliKolon(const QString &kolon)
{
    return MusteriSiralamaKolonlari().contains(kolon) ? kolon : QString();
}

} // namespace

QString TMusteriSayfaSorgusu::TamSorgu(const Dialect &dialect, const TMusteriFiltresi &filtre,
                                       const QString &kolon, bool azalan, SqlParams &params)
{
    // Replaces whatever the caller had in params; further values have to be added after the call.
    params = filtre.Parametreler;
    return dialect.FirstRows(SecimMetni() + filtre.Sql + Siralama(GecerliKolon(kolon), azalan),
                             kSayfaBoyu);
}

// The page before the boundary is read backwards, nearest row first. With LOGICALREF 1 to 200 and
// r = 100, the next page is 100 up to 149 and the previous one 100 down to 51, so a caller showing
// ascending rows has to reverse the latter. As the boundary row comes along, a full page brings 49
// new rows.
QString TMusteriSayfaSorgusu::SayfaSorgusu(const Dialect &dialect, const TMusteriFiltresi &filtre,
                                           const QString &kolonAdi, bool sonraki, qint64 r,
                                           const QVariant &deger, SqlParams &params)
{
    params = filtre.Parametreler;
    const QString kolon = GecerliKolon(kolonAdi);
    const QString op = sonraki ? QStringLiteral(">") : QStringLiteral("<");
    params.insert(QStringLiteral("KR"), r);
    QString kosul;
    if (kolon.isEmpty() || kolon == QLatin1String("LOGICALREF")) {
        kosul = QStringLiteral(" AND (MST.LOGICALREF %1= :KR) ").arg(op);
    } else {
        const QString ifade = Ifade(kolon);
        QVariant v = deger;
        // The boundary value gets the same treatment as the column in Ifade: a NULL number counts
        // as 0.
        if (SayisalKolonMu(kolon))
            v = deger.isNull() ? 0.0 : deger.toDouble();
        else
            v = deger.isNull() ? QString() : deger.toString();
        params.insert(QStringLiteral("KV"), v);
        // For SURNAME "Kaya" and r = 40, the next page takes the surnames after "Kaya", and among
        // the "Kaya" rows those with LOGICALREF from 40 on. Without the second half, the rest of a
        // group of equal values split by a page end would be lost.
        kosul = QStringLiteral(" AND ((%1 %2 :KV) OR (%1 = :KV AND MST.LOGICALREF %2= :KR)) ")
                    .arg(ifade, op);
    }
    return dialect.FirstRows(SecimMetni() + filtre.Sql + kosul + Siralama(kolon, !sonraki),
                             kSayfaBoyu);
}

// ---------------------------------------------------------------------------
// Head-office calls

TMusteriMerkezServisleri &MusteriMerkezServisleri()
{
    // One shared set for the whole program: a call assigned through the returned reference is what
    // all later look-ups use.
    static TMusteriMerkezServisleri servisler;
    return servisler;
}

namespace {

// Walks every element named `kayit` (local name, any namespace); `alan` gets
// each direct child's local name and text, the first of each name only.
bool KayitlariOku(const QByteArray &yanit, const QString &kayit,
                  const std::function<void(const QHash<QString, QString> &)> &alan)
{
    QXmlStreamReader r(yanit);
    // Records are held back until the end, so a reply that breaks off halfway delivers none of
    // them.
    QList<QHash<QString, QString>> kayitlar;
    // -1 means outside a record. With the record at depth 2, its direct children start at depth 3,
    // and the end element seen at depth 2 closes it.
    int kayitDerinligi = -1;
    int derinlik = 0;
    QHash<QString, QString> gecerli;
    while (!r.atEnd()) {
        const QXmlStreamReader::TokenType t = r.readNext();
        if (t == QXmlStreamReader::DTD || t == QXmlStreamReader::EntityReference)
            return false; // no declarations or entities in a service reply
        if (t == QXmlStreamReader::StartElement) {
            ++derinlik;
            if (kayitDerinligi < 0 && r.name() == kayit) {
                kayitDerinligi = derinlik;
                gecerli.clear();
            } else if (kayitDerinligi >= 0 && derinlik == kayitDerinligi + 1) {
                const QString ad = r.name().toString();
                // Text of nested elements is joined into the child's value; the default behaviour
                // would raise an error on them.
                const QString metin = r.readElementText(QXmlStreamReader::IncludeChildElements);
                --derinlik; // readElementText consumed the end element
                if (r.hasError())
                    break;
                if (!gecerli.contains(ad))
                    gecerli.insert(ad, metin);
            }
        } else if (t == QXmlStreamReader::EndElement) {
            // Compared before the decrement, because derinlik still counts the element that is
            // just ending.
            if (derinlik == kayitDerinligi) {
                kayitlar << gecerli;
                kayitDerinligi = -1;
            }
            --derinlik;
        }
    }
    if (r.hasError())
        return false;
    for (const auto &k : kayitlar)
        alan(k);
    return true;
}

} // namespace

// An empty list alone does not tell a reply without accounts from an unreadable one; okundu does,
// being true for the first and false for the second.
QList<TErpCari> CariListesiYanitiniOku(const QByteArray &yanit, bool *okundu)
{
    QList<TErpCari> cariler;
    const bool ok =
        KayitlariOku(yanit, QStringLiteral("CARILISTESI"), [&](const QHash<QString, QString> &k) {
            TErpCari c;
            const auto m = [&](const char *ad, int en) {
                return k.value(QLatin1String(ad)).left(en);
            };
            // A missing or non-numeric reference becomes 0 and the account is still listed, so
            // callers have to expect 0 here.
            c.CARI_REFERANSI = m("LOGICALREF", 20).trimmed().toInt();
            c.CARI_KODU = m("CODE", 20);
            c.CARI_ACIKLAMASI = m("DEFINITION_", 300);
            c.CARI_VKNTCKN = m("TCKNO", 50);
            c.CARI_TAXNR = m("TAXNR", 10);
            c.CARI_ADDRESS = m("ADDRESS", 255);
            c.CARI_TOWN = m("TOWN", 50);
            c.CARI_CITY = m("CITY", 50);
            c.CARI_COUNTRY = m("COUNTRY", 50);
            c.CARI_EMAILADDR = m("EMAILADDR", 100);
            c.CARI_TELNRS1 = m("TELNRS1", 20);
            c.CARI_ACCEPTEINV = m("ACCEPTEINV", 20).trimmed().toInt();
            cariler << c;
        });
    if (okundu)
        *okundu = ok;
    return ok ? cariler : QList<TErpCari>();
}

// Only the two texts are filled; the other fields keep their defaults, the account reference
// staying 0.
QList<TErpCari> EFaturaKullaniciYanitiniOku(const QByteArray &yanit, bool *okundu)
{
    QList<TErpCari> kullanicilar;
    const bool ok = KayitlariOku(
        yanit, QStringLiteral("TarvoEInvUsersGetirResult"), [&](const QHash<QString, QString> &k) {
            TErpCari c;
            c.CARI_TAXNR = k.value(QStringLiteral("TaxNumber")).left(10);
            c.CARI_ACIKLAMASI = k.value(QStringLiteral("Definition")).left(300);
            kullanicilar << c;
        });
    if (okundu)
        *okundu = ok;
    return ok ? kullanicilar : QList<TErpCari>();
}

// ---------------------------------------------------------------------------
// TMusteriKarti

void TMusteriKarti::Clear()
{
    iLogicalref = iLogoCLRef = iLogoCrmRef = iLogoCRMType = 0;
    strCardNo.clear();
    strLogoFaturaNo.clear();
    strName.clear();
    strSurname.clear();
    strAddr.clear();
    strMobileTel.clear();
    strMobileTel3.clear();
    strMobileTel4.clear();
}

// Empties the card after a failed look-up but keeps the invoice number, so calling Bul again
// repeats the search by that number.
void TMusteriKarti::Bosalt()
{
    const QString fatura = strLogoFaturaNo;
    Clear();
    strLogoFaturaNo = fatura;
}

int TMusteriKarti::FaturaNodanCariReferansiGetir(const QString &faturaNo)
{
    const auto &cagri = MusteriMerkezServisleri().FaturaNoyaGoreCariReferansiGetir;
    QString cevap;
    // An unset call, an unreachable head office and a missing reply all end as 0; the caller
    // cannot tell them apart.
    if (!cagri || cagri(faturaNo, cevap) != TMerkezCagriSonucu::Tamam)
        return 0;
    bool ok = false;
    // The whole trimmed reply has to be a positive integer: " 125 " gives 125, while "125 TL" and
    // "-3" give 0.
    const int ref = cevap.trimmed().toInt(&ok);
    return ok && ref > 0 ? ref : 0;
}

// A hit overwrites the key fields with the row's values but leaves strLogoFaturaNo alone. As that
// number outranks the other keys, an object used again for another key needs Clear first.
void TMusteriKarti::Bul(Database *baglanti)
{
    QString kosul = QStringLiteral(" WHERE 1=1 ");
    SqlParams params;
    bool anahtarVar = false;
    if (!strLogoFaturaNo.trimmed().isEmpty()) {
        const int ref = FaturaNodanCariReferansiGetir(strLogoFaturaNo);
        if (ref <= 0) {
            Bosalt();
            return;
        }
        // Replaces the condition instead of extending it, so keys left from an earlier look-up do
        // not narrow the search.
        kosul = QStringLiteral(" WHERE CUS.LOGOCLREF = :CL ");
        params.insert(QStringLiteral("CL"), ref);
        iLogoCLRef = ref;
        anahtarVar = true;
    } else {
        if (iLogicalref > 0) {
            kosul += QStringLiteral(" AND CUS.LOGICALREF = :LR ");
            params.insert(QStringLiteral("LR"), iLogicalref);
            anahtarVar = true;
        }
        if (iLogoCLRef > 0) {
            kosul += QStringLiteral(" AND CUS.LOGOCLREF = :CL ");
            params.insert(QStringLiteral("CL"), iLogoCLRef);
            anahtarVar = true;
        }
        if (iLogoCrmRef > 0) {
            kosul += QStringLiteral(" AND CUS.LOGOCRMREF = :CRM ");
            params.insert(QStringLiteral("CRM"), iLogoCrmRef);
            anahtarVar = true;
        }
        if (!strCardNo.trimmed().isEmpty()) {
            kosul += QStringLiteral(" AND CUS.CARDNO = :CARDNO ");
            params.insert(QStringLiteral("CARDNO"), strCardNo.trimmed());
            anahtarVar = true;
        }
    }
    Database *db = baglanti ? baglanti : LocalConnection();
    // Without any key some arbitrary customer would be "found".
    if (!anahtarVar || !db) {
        Bosalt();
        return;
    }
    Query q(*db);
    // Several customers may fit the keys; the ordering makes the lowest LOGICALREF win every time.
    const QString sql = db->GetDialect().FirstRows(
        QStringLiteral("SELECT CUS.LOGICALREF, CUS.CARDNO, CUS.NAME_, CUS.SURNAME, CUS.ADDR, "
                       "CUS.LOGOCLREF, CUS.LOGOCRMREF, CUS.LOGOCRMTYPE, CUS.MOBILETEL, "
                       "CUS.MOBILETEL3, CUS.MOBILETEL4 FROM BV_CUSTOMER CUS XXNOLOCKXX") +
            kosul + QStringLiteral(" ORDER BY CUS.LOGICALREF"),
        1);
    // A failed query and no match look the same to the caller: iLogicalref is 0 after both.
    if (!q.OpenSql(sql, params) || q.Eof()) {
        Bosalt();
        return;
    }
    const auto s = [&](const char *ad) { return q.FieldByName(QLatin1String(ad)).AsString(); };
    const auto n = [&](const char *ad) { return q.FieldByName(QLatin1String(ad)).AsInteger(); };
    iLogicalref = n("LOGICALREF");
    strCardNo = s("CARDNO");
    strName = s("NAME_");
    strSurname = s("SURNAME");
    strAddr = s("ADDR");
    iLogoCLRef = n("LOGOCLREF");
    iLogoCrmRef = n("LOGOCRMREF");
    iLogoCRMType = n("LOGOCRMTYPE");
    strMobileTel = s("MOBILETEL");
    strMobileTel3 = s("MOBILETEL3");
    strMobileTel4 = s("MOBILETEL4");
}

// ---------------------------------------------------------------------------
// Document number and kind

QString GosterilecekBelgeNo(int belgeTipi, int evrakTipi, bool musteriVar, Database *baglanti)
{
    // The e-invoice rule of the saved number is not part of what is shown here.
    const TBelgeSerisiSecimi secim = BelgeSerisiSec(belgeTipi, evrakTipi, musteriVar, false);
    return SeriBelgeNoGetir(secim.Seri, baglanti);
}

// Chooses the series with the same call as GosterilecekBelgeNo, so the counter being corrected
// belongs to the number on display. Both have to change together.
TSayacCifti DuzeltilecekSayac(int belgeTipi, int evrakTipi, int musteriKartReferansi)
{
    TSayacCifti s;
    const TBelgeSerisiSecimi secim =
        BelgeSerisiSec(belgeTipi, evrakTipi, musteriKartReferansi > 0, false);
    const auto ayarla = [&](const char *seri, const char *no, const char *etiket,
                            const char *baslik) {
        s.Var = true;
        s.SeriKolonu = QLatin1String(seri);
        s.NoKolonu = QLatin1String(no);
        s.Etiket = Tr(etiket);
        s.Baslik = Tr(baslik);
    };
    switch (secim.Seri) {
    case TBelgeSerisi::Fis:
        ayarla("LASTFICHESERIES", "LASTFICHENR", "Son Fiş Seri / No", "Fiş No Düzelt");
        break;
    case TBelgeSerisi::EArsiv:
        ayarla("LASTEARCHIVESERIES", "LASTEARCHIVENR", "Son E-Arşiv Seri / No",
               "E-Arşiv No Düzelt");
        break;
    case TBelgeSerisi::Fatura:
        ayarla("LASTINVSERIES", "LASTINVNR", "Son P.Fatura Seri / No", "Fatura No Düzelt");
        break;
    case TBelgeSerisi::ToptanFatura:
        ayarla("LASTWHOLEINVSERIES", "LASTWHOLEINVNR", "Son T.Fatura Seri / No",
               "Fatura No Düzelt");
        break;
    case TBelgeSerisi::Irsaliye:
        ayarla("LASTDISPSERIES", "LASTDISPNR", "Son İrsaliye Seri / No", "İrsaliye No Düzelt");
        break;
    case TBelgeSerisi::Iade:
        ayarla("LASTRETURNSERIES", "LASTRETURNNR", "Son İade Seri / No", "İade No Düzelt");
        break;
    // No counter is offered for these two: Var stays false and the column names stay empty, so
    // callers have to test Var before building SQL from them.
    case TBelgeSerisi::EFatura:
    case TBelgeSerisi::Yok:
        break;
    }
    return s;
}

// The tests run from strongest to weakest and the first that applies decides. The two modes differ
// in their last resort: evFatura under MaliSunucuModu, evFis otherwise.
int YeniEvrakTipi(const TEvrakTipiGirdisi &g, const std::function<int()> &fisFaturaSec)
{
    const SessionValues &s = Session();
    const int eFaturaTipi = s.EInvCustFicheTypeAcik ? evEFatura : evFatura;
    const bool u = g.EFaturaKullanicisi;
    const int t = g.BelgeTipi;
    // An e-invoice user gets the e-invoice kind only for document types below 4 and for 9; for
    // type 5, say, the current kind stays.
    const bool eFaturaTipiAlir = u && (t < 4 || t == 9);
    const bool a = s.AskDocTypeAcik;
    // Without a callback the answer is evFis, so callers that cannot ask may pass an empty
    // function.
    const auto sor = [&] { return fisFaturaSec ? fisFaturaSec() : int(evFis); };
    if (s.MaliSunucuModu) {
        // Has to come before the e-invoice test: with register type 0 the kind stays as it is even
        // for an e-invoice user.
        if (s.CASHREGISTERTYPE == 0)
            return g.EvrakTipi;
        if (eFaturaTipiAlir)
            return eFaturaTipi;
        if (!g.EvrakTipiSor || u)
            return g.EvrakTipi;
        // With EvrakTipiSor set and no e-invoice user, type 1 asks the cashier if AskDocTypeAcik
        // is on; type 3, or type 1 with it off, becomes evFatura.
        if (t < 2 && a)
            return sor();
        return evFatura;
    }
    if (eFaturaTipiAlir)
        return eFaturaTipi;
    // EvrakTipiSor is not looked at in this mode; AskDocTypeAcik alone decides. When it is off the
    // kind stays, and when it is on type 1 asks while type 3 becomes evFis.
    if (!a || u)
        return g.EvrakTipi;
    return t < 2 ? sor() : int(evFis);
}
