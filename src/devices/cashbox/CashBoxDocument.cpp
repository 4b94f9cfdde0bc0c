/*
 * Turns the sale-line and payment tables into the request bodies of four cash box services.
 * BelgeSatirlari filters and rounds the lines, KdvGruplari sums them per VAT rate and
 * OdemeGruplari sorts the payments by type. The four builders, ZmqBelgeVerisi, ImzaliBelge,
 * WebkassaCheck and RestJsonBelge, take those results and write them in the units and keys of
 * their service. The functions keep no state between calls, so each builder reads the tables
 * again. A line that cannot be written raises IstekHatasi, which leaves the caller without a body
 * rather than with a partial one.
 */
#include "CashBoxDocument.h"

#include <cmath>
#include <map>

#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "app/Text.h"
#include "cashbox/CashBoxTransport.h"
#include "memdata/MemTable.h"

namespace CashBox {

namespace {

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

// For amounts sent with two decimals; Kisa below serves the quantities, prices and rates of the
// Webkassa and REST bodies.
JsonValue Iki(double value)
{
    return JsonValue::Decimal(value, 2);
}

JsonValue Kisa(double value)
{
    return JsonValue::General(value);
}

// The first argument of RoundAmount is a power of ten: -2 keeps two decimals, 0 gives whole units
// and -5 keeps five decimals, as WebkassaCheck uses them.
double R2(double value)
{
    return RoundAmount(-2, value);
}

// Spaces, CR and LF out, as the signed service's compaction takes them.
QString Bosluksuz(const QString &text)
{
    QString out = SatirSonlariniDegistir(text, QString());
    out.remove(QLatin1Char(' '));
    return out;
}

// Tests the quantity as stored, before any rounding, so 0.004 still counts as a document line
// here. An empty LINETYPE reads as 0 and therefore passes the type test, while an empty NETAMOUNT
// reads as 0 and drops the row. BelgeSatirlari and KdvGruplari share this test so that the items
// and the VAT groups cover the same rows.
bool BelgeSatiriMi(MemTable &t, int row, int fTip, int fMiktar)
{
    const int tip = t.ValueAt(row, fTip).toInt();
    return (tip == 0 || tip == 3) && t.ValueAt(row, fMiktar).toDouble() > 0;
}

// A negative index means the table has no such column; the optional texts then stay empty instead
// of failing the document.
QString Hucre(MemTable &t, int row, int field)
{
    return field < 0 ? QString() : t.ValueAt(row, field).toString();
}

} // namespace

bool IadeBelgesiMi(int belgeTipi)
{
    return belgeTipi == 2 || belgeTipi == 3 || belgeTipi == 6 || belgeTipi == 7;
}

// Only LINETYPE and NETAMOUNT are required: without them, or with a closed table, the list is
// empty. Any other missing column gives an empty text or 0. The order of the steps matters, since
// the unit price is worked out from the total and the quantity after both have been rounded.
QList<TBelgeSatiri> BelgeSatirlari(MemTable &t)
{
    QList<TBelgeSatiri> out;
    if (!t.Active())
        return out;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int fMatrah = t.FieldIndex(QStringLiteral("VATMATRAH"));
    const int fKdv = t.FieldIndex(QStringLiteral("VATAMNT"));
    const int fOran = t.FieldIndex(QStringLiteral("RATE"));
    const int fAd = t.FieldIndex(QStringLiteral("ITEMNAME"));
    const int fKod = t.FieldIndex(QStringLiteral("ITEMCODE"));
    const int fBirim = t.FieldIndex(QStringLiteral("UNITCODE"));
    const int fReyon = t.FieldIndex(QStringLiteral("SECTIONCODE"));
    if (fTip < 0 || fMiktar < 0)
        return out;
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (!BelgeSatiriMi(t, row, fTip, fMiktar))
            continue;
        TBelgeSatiri s;
        s.ITEMNAME = Hucre(t, row, fAd);
        s.ITEMCODE = Hucre(t, row, fKod);
        s.UNITCODE = Hucre(t, row, fBirim);
        s.SECTIONCODE = Hucre(t, row, fReyon);
        const double matrah = fMatrah < 0 ? 0 : t.ValueAt(row, fMatrah).toDouble();
        const double kdv = fKdv < 0 ? 0 : t.ValueAt(row, fKdv).toDouble();
        s.Tutar = R2(matrah + kdv);
        s.Miktar = R2(t.ValueAt(row, fMiktar).toDouble());
        // Reached by quantities such as 0.004, which pass BelgeSatiriMi but round to 0.00. The
        // exception stops the whole document; the line is not silently left out.
        if (s.Miktar <= 0)
            throw IstekHatasi{Tr("Miktarı sıfır olan satır belgeye yazılamaz: %1").arg(s.ITEMNAME)};
        // Rounding the price means that price times quantity may miss Tutar. With 10.00 + 1.80
        // over 3 pieces, Tutar is 11.80 and the price 3.93, but 3 x 3.93 is 11.79. Services that
        // multiply for themselves need their payments matched to that product, see
        // OdemeleriToplamaEsitle.
        s.BirimFiyat = R2(s.Tutar / s.Miktar);
        s.KdvOrani = fOran < 0 ? 0 : t.ValueAt(row, fOran).toDouble();
        out.append(s);
    }
    return out;
}

// Unlike BelgeSatirlari, this needs the RATE column too and gives no groups without it. The sums
// are left unrounded for the caller: two lines at 18 with 10.00 + 1.80 and 5.00 + 0.90 give one
// group of 17.70.
QList<TKdvGrubu> KdvGruplari(MemTable &t)
{
    struct Birikim
    {
        double toplam = 0;
        // Set once a value that is not empty has been added. It separates a rate whose amounts are
        // really 0, which is kept, from one with no amounts at all.
        bool dolu = false;
    };
    // The map's ordering yields the ascending rates. Keys are compared as exact doubles, so two
    // rates share a group only when they are read as the same value.
    std::map<double, Birikim> gruplar;
    const int fTip = t.FieldIndex(QStringLiteral("LINETYPE"));
    const int fMiktar = t.FieldIndex(QStringLiteral("NETAMOUNT"));
    const int fMatrah = t.FieldIndex(QStringLiteral("VATMATRAH"));
    const int fKdv = t.FieldIndex(QStringLiteral("VATAMNT"));
    const int fOran = t.FieldIndex(QStringLiteral("RATE"));
    if (!t.Active() || fTip < 0 || fMiktar < 0 || fOran < 0)
        return {};
    for (int row = 0; row < t.RecordCount(); ++row) {
        if (!BelgeSatiriMi(t, row, fTip, fMiktar))
            continue;
        // The index operator creates the group even if both amounts turn out empty, which is why
        // `dolu` is checked before output.
        Birikim &b = gruplar[t.ValueAt(row, fOran).toDouble()];
        for (int f : {fMatrah, fKdv}) {
            if (f < 0)
                continue;
            const QVariant v = t.ValueAt(row, f);
            if (v.isNull())
                continue;
            b.toplam += v.toDouble();
            b.dolu = true;
        }
    }
    QList<TKdvGrubu> out;
    for (const auto &[oran, b] : gruplar) {
        if (b.dolu)
            out.append({oran, b.toplam});
    }
    return out;
}

// Adds the raw amounts without rounding, so callers round the groups themselves. An empty TYPE_
// reads as 0 and lands in Nakit. A closed table or a missing column gives all zeros, not an error.
TOdemeGruplari OdemeGruplari(MemTable &o, bool bonusSayilir)
{
    TOdemeGruplari g;
    const int fTip = o.FieldIndex(QStringLiteral("TYPE_"));
    const int fTutar = o.FieldIndex(QStringLiteral("TOTAL"));
    if (!o.Active() || fTip < 0 || fTutar < 0)
        return g;
    for (int row = 0; row < o.RecordCount(); ++row) {
        const double tutar = o.ValueAt(row, fTutar).toDouble();
        switch (o.ValueAt(row, fTip).toInt()) {
        case 0:
        case 3:
        case 5:
        case 6:
        case 14:
            g.Nakit += tutar;
            break;
        case 1:
        case 15:
        case 17:
            g.Kart += tutar;
            break;
        case 2:
        case 16:
            g.Cek += tutar;
            break;
        case 4:
            g.Bonus += tutar;
            break;
        // Instalments are counted in both groups: Taksit only marks how much of Kredi they make
        // up. A total must therefore add Kredi alone, or 100 in instalments would count as 200.
        case 9000:
        case 9001:
            g.Taksit += tutar;
            g.Kredi += tutar;
            break;
        case 10:
        case 11:
            g.Kredi += tutar;
            break;
        default:
            break;
        }
    }
    // The points amount disappears from the result and is not moved to another group, so the
    // groups may then add up to less than the document.
    if (!bonusSayilir)
        g.Bonus = 0;
    return g;
}

void OdemeleriToplamaEsitle(double toplam, const QList<double *> &gruplar)
{
    double odenen = 0;
    for (const double *g : gruplar)
        odenen += *g;
    // Rounded before the comparison with 0, so that the tiny binary residue of adding doubles is
    // not taken for a real difference.
    const double fark = R2(toplam - odenen);
    if (fark == 0)
        return;
    for (double *g : gruplar) {
        // Holding at least the difference keeps a group from going negative when a surplus comes
        // off: 5.00 less 5.00 ends at 0, never below.
        if (*g >= std::abs(fark)) {
            *g = R2(*g + fark);
            return;
        }
    }
}

// In binary, 0.29 * 100 is 28.999999999999996; a plain cast would cut it to 28, while llround
// gives 29.
qint64 Kurus(double amount)
{
    return std::llround(R2(amount) * 100);
}

// The result has eight centred blocks whatever the list holds: the first, five small ones and two
// blank ones. QStringList::value gives an empty text for a missing index, so a short list leaves
// blank lines instead of failing.
QString ZmqBaslikMetni(const QStringList &exp)
{
    // The first line's size tag has no closing bracket: the cash box expects it so.
    QString out =
        QStringLiteral("[center][size=normal") + exp.value(0) + QStringLiteral("[/center]");
    for (int i = 1; i < 6; ++i)
        out += QStringLiteral("[center][size=small]") + exp.value(i) + QStringLiteral("[/center]");
    out += QStringLiteral("[center][size=small][/center]");
    out += QStringLiteral("[center][size=small][/center]");
    return out;
}

// Sends each line's own Tutar as itemSum, so the gap between price times quantity and the total
// needs no correction here, and the payments are not run through OdemeleriToplamaEsitle.
JsonValue ZmqBelgeVerisi(const TZmqBelgeGirdisi &g, MemTable &satirlar, MemTable &odemeler)
{
    const QList<TBelgeSatiri> lines = BelgeSatirlari(satirlar);
    TOdemeGruplari o = OdemeGruplari(odemeler, g.puanOdeme);
    // Rounding comes before the groups are added or compared, so the sums are built from the same
    // figures that are written. Taksit is not in this list and is rounded where it is tested.
    for (double *v : {&o.Nakit, &o.Kart, &o.Cek, &o.Bonus, &o.Kredi})
        *v = R2(*v);
    JsonValue data = JsonValue::Object();
    if (g.baslikVar)
        data.Add(QStringLiteral("header"), Metin(g.baslik));
    data.Add(QStringLiteral("cashier"), Metin(g.kasiyer));
    data.Add(QStringLiteral("currency"), Metin(QStringLiteral("AZN")));
    if (g.iade) {
        data.Add(QStringLiteral("parentDocument"), Metin(g.ustBelgeId));
        // Sent only for a return with an instalment payment; rounding first means an amount such
        // as 0.004 does not count as one.
        if (R2(o.Taksit) > 0)
            data.Add(QStringLiteral("moneyBackType"), JsonValue::Integer(7));
    }
    JsonValue items = JsonValue::Array();
    for (const TBelgeSatiri &s : lines) {
        JsonValue item = JsonValue::Object();
        item.Add(QStringLiteral("itemName"), Metin(OzelKarakterleriTemizle(s.ITEMNAME)));
        item.Add(QStringLiteral("itemCodeType"), JsonValue::Integer(1));
        item.Add(QStringLiteral("itemCode"), Metin(OzelKarakterleriTemizle(s.ITEMCODE)));
        item.Add(QStringLiteral("itemQuantity"), Iki(s.Miktar));
        item.Add(QStringLiteral("itemPrice"), Iki(s.BirimFiyat));
        item.Add(QStringLiteral("itemSum"), Iki(s.Tutar));
        item.Add(QStringLiteral("itemVatPercent"), Iki(s.KdvOrani));
        items.Append(item);
    }
    data.Add(QStringLiteral("items"), items);
    data.Add(QStringLiteral("sum"), Iki(o.Nakit + o.Kart + o.Cek + o.Bonus));
    data.Add(QStringLiteral("cashSum"), Iki(o.Nakit));
    data.Add(QStringLiteral("cashlessSum"), Iki(o.Kart));
    data.Add(QStringLiteral("prepaymentSum"), Iki(0));
    data.Add(QStringLiteral("creditSum"), Iki(o.Kredi));
    // The customer's name stands as the contract and goes only with a credit amount. Kredi is
    // already rounded here, so anything below half a minor unit leaves the key out.
    if (o.Kredi > 0)
        data.Add(QStringLiteral("creditContract"), Metin(g.musteriAdi));
    data.Add(QStringLiteral("bonusSum"), Iki(o.Bonus));
    JsonValue vat = JsonValue::Array();
    for (const TKdvGrubu &k : KdvGruplari(satirlar)) {
        JsonValue v = JsonValue::Object();
        v.Add(QStringLiteral("vatSum"), Iki(k.Toplam));
        v.Add(QStringLiteral("vatPercent"), Iki(k.Oran));
        vat.Append(v);
    }
    data.Add(QStringLiteral("vatAmounts"), vat);
    return data;
}

// All figures go as integers: amounts in hundredths, quantities in thousandths and VAT rates in
// hundredths of a percent. The result is finished text rather than a JsonValue, because the item
// names must keep their spaces and a later removal of blanks would strike them as well.
QString ImzaliBelge(const TImzaliBelgeGirdisi &g, MemTable &satirlar, MemTable &odemeler)
{
    const QList<TBelgeSatiri> lines = BelgeSatirlari(satirlar);
    // The signed service counts points as a payment whatever POINTPAYMENTTYPE says.
    const TOdemeGruplari o = OdemeGruplari(odemeler, true);
    JsonValue doc = JsonValue::Object();
    doc.Add(QStringLiteral("docNumber"), Metin(Bosluksuz(g.belgeNo)));
    doc.Add(QStringLiteral("wsName"), Metin(Bosluksuz(g.kasaKodu)));
    doc.Add(QStringLiteral("departmentName"), Metin(QString()));
    doc.Add(QStringLiteral("printFooter"), Metin(QString()));
    doc.Add(QStringLiteral("employeeName"), Metin(Bosluksuz(g.kasiyer)));
    // Taksit is absent because Kredi already contains it. Cash of 10.50 with 20.00 on credit gives
    // 3050.
    doc.Add(QStringLiteral("amount"),
            JsonValue::Integer(Kurus(o.Nakit + o.Kart + o.Cek + o.Bonus + o.Kredi)));
    doc.Add(QStringLiteral("currency"), Metin(QStringLiteral("AZN")));
    if (g.iade)
        doc.Add(QStringLiteral("parentDocID"), Metin(Bosluksuz(g.ustBelgeId)));
    JsonValue items = JsonValue::Array();
    for (const TBelgeSatiri &s : lines) {
        JsonValue item = JsonValue::Object();
        item.Add(QStringLiteral("itemId"), Metin(Bosluksuz(OzelKarakterleriTemizle(s.ITEMCODE))));
        // The item names keep their spaces; only their line ends go.
        item.Add(QStringLiteral("itemName"),
                 Metin(SatirSonlariniDegistir(OzelKarakterleriTemizle(s.ITEMNAME), QString())));
        item.Add(QStringLiteral("itemQRCode"), Metin(QString()));
        // Thousandths of a unit: 1.25 becomes 1250. Miktar already has two decimals, so the last
        // digit is 0.
        item.Add(QStringLiteral("itemQty"), JsonValue::Integer(std::llround(s.Miktar * 1000)));
        item.Add(QStringLiteral("itemAmount"), JsonValue::Integer(Kurus(s.Tutar)));
        item.Add(QStringLiteral("discount"), JsonValue::Integer(0));
        JsonValue tax = JsonValue::Object();
        tax.Add(QStringLiteral("taxName"), Metin(QStringLiteral("ƏDV")));
        // Hundredths of a percent: a rate of 18 becomes 1800.
        tax.Add(QStringLiteral("taxPrc"), JsonValue::Integer(std::llround(s.KdvOrani * 100)));
        tax.Add(QStringLiteral("calcType"), Metin(QStringLiteral("1")));
        JsonValue taxes = JsonValue::Array();
        taxes.Append(tax);
        item.Add(QStringLiteral("itemTaxes"), taxes);
        items.Append(item);
    }
    doc.Add(QStringLiteral("items"), items);
    JsonValue p = JsonValue::Object();
    p.Add(QStringLiteral("cashAmount"), JsonValue::Integer(Kurus(o.Nakit)));
    // The payments object has no entry of its own for Cek, so it travels with the card amount.
    p.Add(QStringLiteral("cashlessAmount"), JsonValue::Integer(Kurus(o.Kart + o.Cek)));
    p.Add(QStringLiteral("bonusesAmount"), JsonValue::Integer(Kurus(o.Bonus)));
    p.Add(QStringLiteral("otherAmount"), JsonValue::Integer(Kurus(o.Kredi)));
    doc.Add(QStringLiteral("payments"), p);
    return doc.ToJson();
}

// Each position is rounded to whole units, and the payments are then brought to the sum of those
// positions. The unit codes are checked line by line, so one bad code ends the call before any
// check is returned.
JsonValue WebkassaCheck(const TWebkassaGirdisi &g, MemTable &satirlar, MemTable &odemeler,
                        const std::function<QString(const QString &)> &birimKodu)
{
    JsonValue positions = JsonValue::Array();
    double toplam = 0;
    for (const TBelgeSatiri &s : BelgeSatirlari(satirlar)) {
        // The position value is price times quantity in whole units: 3.93 x 3 is 11.79 and becomes
        // 12.
        const double pozisyon = RoundAmount(0, s.BirimFiyat * s.Miktar);
        // The position includes VAT, so the net is found by division: 12 / 1.18 gives 10.16949 to
        // five decimals, and 18 percent of that is 1.83. The extra decimals keep the net's
        // rounding from shifting the tax.
        const double net = RoundAmount(-5, pozisyon / (1 + s.KdvOrani / 100));
        const double vergi = R2(net / 100 * s.KdvOrani);
        toplam += pozisyon;
        // An empty function is allowed; the till's own unit code is then used unchanged.
        const QString birim = birimKodu ? birimKodu(s.UNITCODE) : s.UNITCODE;
        // Must stay ahead of the Literal call below, which writes the code without quotes; a text
        // there would make the request invalid JSON.
        if (!JsonValue::IsNumberLiteral(birim))
            throw IstekHatasi{Tr("Birim kodu Webkassa'ya sayı olarak gönderilmelidir: %1 (%2)")
                                  .arg(birim, s.UNITCODE)};
        JsonValue p = JsonValue::Object();
        p.Add(QStringLiteral("Count"), Kisa(s.Miktar));
        p.Add(QStringLiteral("Price"), Kisa(s.BirimFiyat));
        p.Add(QStringLiteral("TaxPercent"), Kisa(s.KdvOrani));
        p.Add(QStringLiteral("Tax"), Kisa(vergi));
        p.Add(QStringLiteral("TaxType"), JsonValue::Integer(100));
        p.Add(QStringLiteral("PositionName"), Metin(OzelKarakterleriTemizle(s.ITEMNAME)));
        p.Add(QStringLiteral("PositionCode"), Metin(QStringLiteral("1")));
        p.Add(QStringLiteral("Discount"), JsonValue::Integer(0));
        p.Add(QStringLiteral("Markup"), JsonValue::Integer(0));
        // The sale lines carry no section: the cash box's first one takes them.
        const QString reyon = s.SECTIONCODE.trimmed();
        p.Add(QStringLiteral("SectionCode"), Metin(reyon.isEmpty() ? QStringLiteral("1") : reyon));
        p.Add(QStringLiteral("IsStorno"), JsonValue::Bool(false));
        p.Add(QStringLiteral("MarkupDeleted"), JsonValue::Bool(false));
        p.Add(QStringLiteral("DiscountDeleted"), JsonValue::Bool(false));
        p.Add(QStringLiteral("UnitCode"), JsonValue::Literal(birim));
        p.Add(QStringLiteral("Mark"), Metin(QString()));
        positions.Append(p);
    }

    // This check knows two payment types, so OdemeGruplari is not used: TYPE_ 1 is card and every
    // other type counts as cash.
    double nakit = 0, kart = 0;
    const int fTip = odemeler.FieldIndex(QStringLiteral("TYPE_"));
    const int fTutar = odemeler.FieldIndex(QStringLiteral("TOTAL"));
    for (int row = 0; odemeler.Active() && fTip >= 0 && fTutar >= 0 && row < odemeler.RecordCount();
         ++row) {
        const double tutar = odemeler.ValueAt(row, fTutar).toDouble();
        if (odemeler.ValueAt(row, fTip).toInt() == 1)
            kart += tutar;
        else
            nakit += tutar;
    }
    nakit = R2(nakit);
    kart = R2(kart);
    // Cash comes first and takes the difference if it is large enough. For a position of 12 paid
    // with 5.00 cash and 6.80 by card, 0.20 is missing and cash becomes 5.20.
    OdemeleriToplamaEsitle(toplam, {&nakit, &kart});
    JsonValue payments = JsonValue::Array();
    for (const auto &[tutar, tip] : {std::pair{nakit, 0}, std::pair{kart, 1}}) {
        // A payment kind with no amount is left out, so a pure card sale lists one payment.
        if (tutar <= 0)
            continue;
        JsonValue p = JsonValue::Object();
        p.Add(QStringLiteral("Sum"), Kisa(tutar));
        p.Add(QStringLiteral("PaymentType"), JsonValue::Integer(tip));
        payments.Append(p);
    }

    JsonValue check = JsonValue::Object();
    check.Add(QStringLiteral("Token"), Metin(g.token));
    check.Add(QStringLiteral("CashboxUniqueNumber"), Metin(g.kasaNo));
    check.Add(QStringLiteral("OperationType"),
              Metin(g.iade ? QStringLiteral("3") : QStringLiteral("2")));
    check.Add(QStringLiteral("Positions"), positions);
    check.Add(QStringLiteral("TicketModifiers"), JsonValue::Array());
    check.Add(QStringLiteral("Payments"), payments);
    check.Add(QStringLiteral("Change"), JsonValue::Integer(0));
    check.Add(QStringLiteral("RoundType"), JsonValue::Integer(2));
    check.Add(QStringLiteral("ExternalCheckNumber"), Metin(g.belgeId));
    check.Add(QStringLiteral("CustomerEmail"), Metin(QString()));
    return check;
}

// The lines carry only quantity and price, no line sum, so the total to match is rebuilt from
// those two and not taken from Tutar.
JsonValue RestJsonBelge(const TRestJsonGirdisi &g, MemTable &satirlar, MemTable &odemeler)
{
    JsonValue items = JsonValue::Array();
    double toplam = 0;
    for (const TBelgeSatiri &s : BelgeSatirlari(satirlar)) {
        // Rounded per line: 3 x 3.93 adds 11.79 although the line's Tutar is 11.80.
        toplam += R2(s.BirimFiyat * s.Miktar);
        JsonValue item = JsonValue::Object();
        item.Add(QStringLiteral("name"), Metin(OzelKarakterleriTemizle(s.ITEMNAME)));
        item.Add(QStringLiteral("code"), Metin(OzelKarakterleriTemizle(s.ITEMCODE)));
        item.Add(QStringLiteral("quantity"), Kisa(s.Miktar));
        item.Add(QStringLiteral("salePrice"), Kisa(s.BirimFiyat));
        item.Add(QStringLiteral("purchasePrice"), JsonValue::Integer(1));
        item.Add(QStringLiteral("vatType"), JsonValue::Integer(1));
        item.Add(QStringLiteral("quantityType"), JsonValue::Integer(1));
        items.Append(item);
    }
    TOdemeGruplari o = OdemeGruplari(odemeler, g.puanOdeme);
    for (double *v : {&o.Nakit, &o.Kart, &o.Cek, &o.Bonus, &o.Kredi})
        *v = R2(*v);
    // Must follow the rounding above. It also covers points that were not counted as payment: with
    // a total of 100, 60 by card and 40 in points set to 0, the missing 40 goes to the card, since
    // cash holds less than 40, and the card becomes 100.
    OdemeleriToplamaEsitle(toplam, {&o.Nakit, &o.Kart, &o.Cek, &o.Bonus, &o.Kredi});

    JsonValue data = JsonValue::Object();
    if (g.iade)
        data.Add(QStringLiteral("parentDocumentId"), Metin(g.ustBelgeId));
    data.Add(QStringLiteral("items"), items);
    data.Add(QStringLiteral("cashPayment"), Iki(o.Nakit));
    data.Add(QStringLiteral("cardPayment"), Iki(o.Kart));
    data.Add(QStringLiteral("bonusPayment"), Iki(o.Bonus));
    data.Add(QStringLiteral("clientName"), Metin(g.musteriAdi));
    data.Add(QStringLiteral("clientTotalBonus"), Iki(0));
    data.Add(QStringLiteral("clientEarnedBonus"), Iki(0));
    data.Add(QStringLiteral("clientBonusCardNumber"), Metin(QString()));
    data.Add(QStringLiteral("cashierName"), Metin(g.kasiyer));
    data.Add(QStringLiteral("currency"), Metin(QStringLiteral("AZN")));
    JsonValue body = JsonValue::Object();
    body.Add(QStringLiteral("data"), data);
    body.Add(QStringLiteral("operation"),
             Metin(g.iade ? QStringLiteral("moneyBack") : QStringLiteral("sale")));
    if (g.iade)
        body.Add(QStringLiteral("isManual"), JsonValue::Bool(true));
    body.Add(QStringLiteral("username"), Metin(g.kullanici));
    body.Add(QStringLiteral("password"), Metin(g.sifre));
    return body;
}

} // namespace CashBox
