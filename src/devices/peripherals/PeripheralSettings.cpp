/*
 * Reads the settings of the pole display, the cash drawer and Umico, each call building a fresh
 * structure. Sayi and Metin ask the installed reader first and fall back to the settings file,
 * separately for numbers and texts. A reader therefore has to be installed before the settings are
 * asked for.
 */
#include "PeripheralSettings.h"

#include "SettingsFiles.h"
#include "Umico.h"

namespace {

TCevreBirimiAyarOkuyucusu &Okuyucu()
{
    static TCevreBirimiAyarOkuyucusu okuyucu;
    return okuyucu;
}

const QString kBolum = QStringLiteral("GenelParametreler");

int Sayi(const char *key, const char *defaultText)
{
    const auto &oku = Okuyucu().SayiOku;
    if (oku)
        return oku(QLatin1String(key), QLatin1String(defaultText));
    return AyarDosyasindanSayiOku(kBolum, QLatin1String(key), QLatin1String(defaultText));
}

QString Metin(const char *key, const QString &defaultText)
{
    const auto &oku = Okuyucu().MetinOku;
    if (oku)
        return oku(QLatin1String(key), defaultText);
    QString value = defaultText;
    AyarDosyasindanMetinOku(kBolum, QLatin1String(key), defaultText, value);
    return value;
}

} // namespace

// Replaces the whole reader; an empty one brings the settings file back.
void CevreBirimiAyarOkuyucusunuKur(TCevreBirimiAyarOkuyucusu okuyucu)
{
    Okuyucu() = std::move(okuyucu);
}

TDisplayAyarlari DisplayAyarlariniOku()
{
    TDisplayAyarlari a;
    a.DISPLAYTYPE = Sayi("DISPLAYTYPE", "0");
    a.DISPLAYCOMPORT = Metin("DISPLAYCOMPORT", QStringLiteral("0"));
    a.DISPLAYLINE1TYPE = Sayi("DISPLAYLINE1TYPE", "0");
    a.DISPLAYLINE2TYPE = Sayi("DISPLAYLINE2TYPE", "0");
    return a;
}

TCekmeceAyarlari CekmeceAyarlariniOku()
{
    TCekmeceAyarlari a;
    a.CASHDRVTYPE = Sayi("CASHDRVTYPE", "0");
    a.CASHDRVCOMPORT = Metin("CASHDRVCOMPORT", QStringLiteral("0"));
    a.CASHDRVCHRCODE = Metin("CASHDRVCHRCODE", QString());
    return a;
}

TUmicoAyarlari UmicoAyarlariniOku()
{
    TUmicoAyarlari a;
    a.ServisAdresi = Metin("UMICOADDRESS", QString()).trimmed();
    // The address ends in one slash so that paths can be appended: "a/b" becomes "a/b/", while
    // "a/b/" and an empty address stay as they are.
    if (!a.ServisAdresi.isEmpty() && !a.ServisAdresi.endsWith(QLatin1Char('/')))
        a.ServisAdresi += QLatin1Char('/');
    a.ApiKey = Metin("UMICOAPIKEY", QString()).trimmed();
    a.PosExtId = Metin("UMICOPOSID", QString()).trimmed();
    const int saniye = Sayi("UMICOTIMEOUT", "30");
    // Zero or a negative value, such as -5, counts as 30.
    a.ZamanAsimi = saniye > 0 ? saniye : 30;
    // Any number other than 1 leaves loyalty off.
    a.SadakatAcik = Sayi("LOYALTYACTIVE", "0") == 1;
    a.SadakatSistemi = Sayi("LOYALTYSYSTEM", "0");
    return a;
}
