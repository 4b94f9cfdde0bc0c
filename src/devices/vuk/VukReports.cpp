#include "ECRUtility.h"
#include "JsonDyn.h"
#include "Session.h"
#include "VukLink.h"
#include "app/Text.h"

namespace {

QString S(const char *text)
{
    return QString::fromUtf8(text);
}

// One report request of a terminal: the body's first member, the reply member
// that carries the text, the label of an error.
bool Rapor(TECRUtility &u, TVukModu mod, const char *path, const JsonValue &member,
           const char *memberName, const char *outMember, const QString &label, QString &text)
{
    text.clear();
    TVukIstegi istek(u, mod);
    bool sonuc = false;
    try {
        JsonValue body = JsonValue::Object();
        body.Add(S(memberName), member);
        body.Add(S("TransactionHandle"), istek.TransactionHandle());
        const VukAyarlari &a = istek.Ayarlar();
        const int ms = VukZamanAsimi(a.Gecikme > 0 ? a.Gecikme * 1000
                                                   : HttpExchange::kDefaultTransferTimeoutMs);
        std::unique_ptr<JsonValue> json;
        sonuc = istek.ZarfiOku(istek.Gonder(S(path), body, ms), json);
        const JsonValue *data = nullptr;
        if (sonuc && TJsonDyn::TryGetObject(json.get(), S("Data"), data))
            text = VukGerekliMetin(*data, S(outMember));
    } catch (const TVukHatasi &e) {
        sonuc = false;
        text.clear();
        u.pbl_strHataKodu = QStringLiteral("-1003");
        u.pbl_strHataMesaji = label + e.Metin();
    }
    if (!sonuc)
        istek.HataLogla();
    return sonuc;
}

bool RaporAl(TECRUtility &u, TVukModu mod, const char *type, QString &text)
{
    const QString label = S("(") + (mod == TVukModu::Vuk507 ? S("Vuk507") : S("Vuk509")) +
                          S(" CreateReport (") + S(type) + S(") Error) ");
    return Rapor(u, mod, "/CreateReport", JsonValue::String(S(type)), "ReportType", "reportResult",
                 label, text);
}

bool GunsonuAl(TECRUtility &u, TVukModu mod, QString &text)
{
    const std::shared_ptr<const SessionValues> s = TECRUtility::Oturum();
    JsonValue info = JsonValue::Object();
    info.Add(S("print"), JsonValue::Bool(true));
    info.Add(S("receiptImage"), JsonValue::Bool(true));
    info.Add(S("useSummary"), JsonValue::Bool(false));
    info.Add(S("receiptWidth"), JsonValue::String(VukAyarlariGetir(*s, mod).FisGenisligi));
    info.Add(S("headUnmaskLength"), JsonValue::Integer(4));
    info.Add(S("tailUnmaskLength"), JsonValue::Integer(4));
    JsonValue eod = JsonValue::Object();
    eod.Add(S("AdditionalInfo"), info);
    const QString label =
        S("(") + (mod == TVukModu::Vuk507 ? S("Vuk507") : S("Vuk509")) + S(" PerformEOD Error) ");
    return Rapor(u, mod, "/PerformEOD", eod, "PerformEOD", "gunSonu", label, text);
}

} // namespace

bool TECRUtility::fnVuk507XRaporuAl(QString &strXRaporMesaji)
{
    return RaporAl(*this, TVukModu::Vuk507, "XReport", strXRaporMesaji);
}

bool TECRUtility::fnVuk509XRaporuAl(QString &strXRaporMesaji)
{
    return RaporAl(*this, TVukModu::Vuk509, "XReport", strXRaporMesaji);
}

bool TECRUtility::fnVuk507ZRaporuAl(QString &strZRaporMesaji)
{
    return RaporAl(*this, TVukModu::Vuk507, "ZReport", strZRaporMesaji);
}

bool TECRUtility::fnVuk509ZRaporuAl(QString &strZRaporMesaji)
{
    return RaporAl(*this, TVukModu::Vuk509, "ZReport", strZRaporMesaji);
}

bool TECRUtility::fnVuk507GunsonuAl(QString &strGunsonuMesaji)
{
    return GunsonuAl(*this, TVukModu::Vuk507, strGunsonuMesaji);
}

bool TECRUtility::fnVuk509GunsonuAl(QString &strGunsonuMesaji)
{
    return GunsonuAl(*this, TVukModu::Vuk509, strGunsonuMesaji);
}
