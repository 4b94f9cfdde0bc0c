#include "FiscalEnvelope.h"

#include "Session.h"
#include "app/Deployment.h"

namespace {

const QString kMask = QStringLiteral("******");

// A setting value cannot start an element or an entity; other characters stay,
// since the device compares passwords and numbers as they are.
QString Isaretsiz(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar c : value) {
        if (c != QLatin1Char('<') && c != QLatin1Char('>') && c != QLatin1Char('&'))
            out.append(c);
    }
    return out;
}

void Eleman(QString &out, const char *name, const QString &value)
{
    out += QLatin1Char('<') + QLatin1String(name) + QLatin1Char('>') + value +
           QStringLiteral("</") + QLatin1String(name) + QStringLiteral("> ");
}

// Masks the contents of every <name>...</name> of the text.
void ElemanIceriginiMaskele(QString &text, const QString &name)
{
    const QString open = QLatin1Char('<') + name + QLatin1Char('>');
    const QString close = QStringLiteral("</") + name + QLatin1Char('>');
    qsizetype from = 0;
    while ((from = text.indexOf(open, from)) >= 0) {
        const qsizetype start = from + open.size();
        const qsizetype end = text.indexOf(close, start);
        if (end < 0)
            return;
        if (end > start)
            text.replace(start, end - start, kMask);
        from = text.indexOf(close, start) + close.size();
    }
}

} // namespace

QString MaliKasiyerSifresi(const SessionValues &s)
{
    const QString fromSettings = s.CASHREGISTERCASHIERPWD.trimmed();
    if (!fromSettings.isEmpty())
        return fromSettings;
    return Deployment::Value(QStringLiteral("FiscalCashierPassword"), QStringLiteral("0000"));
}

TMaliZarfDegerleri OturumZarfDegerleri(const SessionValues &s, int islemTipi)
{
    TMaliZarfDegerleri d;
    d.EFTPOSTIPI = s.CASHREGISTERTYPE;
    d.ISLEMTIPI = islemTipi;
    d.XZRAPORSIFRE = s.CASHREGISTERXZPASSWORD;
    d.PORTNO = s.CASHREGISTERPORT;
    d.LOGINKEY = s.FiscalServerLoginKey;
    d.KASIYERID = s.CASHREGISTERCASHIERNO;
    d.KASIYERSIFRE = MaliKasiyerSifresi(s);
    d.YONETICISIFRE = s.CASHREGISTERADMINPWD;
    d.COMPORTNO = s.CASHREGISTERCOMPORT;
    d.CIHAZTERMINALNO = s.CASHREGISTERREGNO;
    // Only 1 and 2 are connection types; the load keeps the last good one.
    d.BAGLANTITIPI = s.CASHREGISTERCONTYPE == 2 ? 2 : 1;
    d.IPNO = s.CASHREGISTERIP;
    d.VERIGONDERIMTIPI = s.ECRSENDDATATYPE;
    return d;
}

QString MaliZarfBaslangici(const TMaliZarfDegerleri &d)
{
    QString out;
    out.reserve(600);
    out += QStringLiteral("<NewDataSet>");
    out += QStringLiteral("<PARAM> ");
    Eleman(out, "EFTPOSTIPI", QString::number(d.EFTPOSTIPI));
    Eleman(out, "ISLEMTIPI", QString::number(d.ISLEMTIPI));
    Eleman(out, "XZRAPORSIFRE", Isaretsiz(d.XZRAPORSIFRE));
    Eleman(out, "PORTNO", QString::number(d.PORTNO));
    Eleman(out, "LOGINKEY", Isaretsiz(d.LOGINKEY));
    Eleman(out, "KASIYERID", Isaretsiz(d.KASIYERID));
    Eleman(out, "KASIYERSIFRE", Isaretsiz(d.KASIYERSIFRE));
    Eleman(out, "YONETICISIFRE", Isaretsiz(d.YONETICISIFRE));
    Eleman(out, "COMPORTNO", QStringLiteral("COM") + Isaretsiz(d.COMPORTNO));
    Eleman(out, "CIHAZTERMINALNO", Isaretsiz(d.CIHAZTERMINALNO));
    Eleman(out, "BAGLANTITIPI", QString::number(d.BAGLANTITIPI));
    Eleman(out, "IPNO", Isaretsiz(d.IPNO));
    Eleman(out, "VERIGONDERIMTIPI", QString::number(d.VERIGONDERIMTIPI));
    out += QStringLiteral("</PARAM>");
    return out;
}

QString MaliZarfKapanisi(bool sondaBosluk)
{
    return sondaBosluk ? QStringLiteral("</NewDataSet> ") : QStringLiteral("</NewDataSet>");
}

QString GovdesizMaliIstek(const TMaliZarfDegerleri &d)
{
    return MaliZarfBaslangici(d) + MaliZarfKapanisi(true);
}

QString MaliMetniMaskele(const QString &text, const QString &loginKey)
{
    QString out = text;
    if (!loginKey.isEmpty())
        out.replace(loginKey, kMask);
    for (const char *name : {"LOGINKEY", "XZRAPORSIFRE", "KASIYERSIFRE", "YONETICISIFRE"})
        ElemanIceriginiMaskele(out, QLatin1String(name));
    return out;
}

QString XmlEtiketDegeriOku(const QString &name, const QString &text)
{
    if (name.isEmpty())
        return {};
    const qsizetype open = text.indexOf(QLatin1Char('<') + name);
    if (open < 0)
        return {};
    const qsizetype gt = text.indexOf(QLatin1Char('>'), open + 1 + name.size());
    if (gt < 0)
        return {};
    const qsizetype close = text.indexOf(QStringLiteral("</") + name + QLatin1Char('>'), gt + 1);
    if (close < 0)
        return {};
    return text.mid(gt + 1, close - gt - 1).trimmed();
}
