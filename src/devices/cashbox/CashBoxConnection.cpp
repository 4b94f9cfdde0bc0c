// The cash-box connection, shift opening and connection test of the device
// facade, over the four transports of the integrator kinds.

#include "cashbox/CashBoxIslemi.h"

#include <QCryptographicHash>

#include "DeviceTexts.h"
#include "DeviceTiming.h"
#include "LogMasking.h"
#include "Logs.h"
#include "RoutinesText.h"
#include "Session.h"
#include "app/Text.h"
#include "cashbox/CashBoxTransport.h"

using namespace CashBox;

namespace {

JsonValue Metin(const QString &text)
{
    return JsonValue::String(text);
}

// Which identity values a transport reads, and how.
enum class KimlikKaynagi { Zmq, Imzali, RestJson };

void KimlikOku(const JsonValue &from, KimlikKaynagi kaynak, TCashBoxKimlikBilgileri &k,
               QString &qrAdresi)
{
    struct Alan
    {
        const char *name;
        QString TCashBoxKimlikBilgileri::*field;
        bool imzali;
        bool restJson;
    };
    static const Alan alanlar[] = {
        {"cashbox_tax_number", &TCashBoxKimlikBilgileri::cashbox_tax_number, true, true},
        {"company_tax_number", &TCashBoxKimlikBilgileri::company_tax_number, true, true},
        {"company_name", &TCashBoxKimlikBilgileri::company_name, true, true},
        {"object_tax_number", &TCashBoxKimlikBilgileri::object_tax_number, true, true},
        {"object_address", &TCashBoxKimlikBilgileri::object_address, true, true},
        {"object_name", &TCashBoxKimlikBilgileri::object_name, true, true},
        {"cashbox_factory_number", &TCashBoxKimlikBilgileri::cashbox_factory_number, true, true},
        {"cashregister_factory_number", &TCashBoxKimlikBilgileri::cashregister_factory_number, true,
         false},
        {"cashregister_model", &TCashBoxKimlikBilgileri::cashregister_model, true, true},
        {"qr_code_url", &TCashBoxKimlikBilgileri::qr_code_url, true, true},
        {"firmware_version", &TCashBoxKimlikBilgileri::firmware_version, true, false},
        {"last_online_time", &TCashBoxKimlikBilgileri::last_online_time, false, false},
    };
    for (const Alan &a : alanlar) {
        if ((kaynak == KimlikKaynagi::Imzali && !a.imzali) ||
            (kaynak == KimlikKaynagi::RestJson && !a.restJson))
            continue;
        const bool var = from.Find(QLatin1String(a.name)) != nullptr;
        // The HTTP services may leave a key out: the old value stays.
        if (!var && kaynak != KimlikKaynagi::Zmq)
            continue;
        QString value = MetinOku(from, a.name);
        if (kaynak == KimlikKaynagi::Zmq)
            value = value.trimmed();
        else if (a.field == &TCashBoxKimlikBilgileri::qr_code_url)
            value.replace(QStringLiteral("\\/"), QStringLiteral("/"));
        k.*a.field = value;
        if (a.field == &TCashBoxKimlikBilgileri::qr_code_url)
            qrAdresi = value;
    }
}

} // namespace

// --- connection ---------------------------------------------------------------

bool TCashBoxIslemi::Baglan()
{
    if (m_c.IPNO.trimmed().isEmpty())
        return false;
    HatalariTemizle();
    bool result = false;
    bool mail = true;
    try {
        switch (m_c.EntegratorTipi) {
        case tetToken1:
            result = ZmqBaglan(mail);
            break;
        case tetToken2:
            // A refusal of the signed service ends without mail.
            mail = false;
            result = ImzaliBaglan();
            break;
        case tetToken3:
            result = WebkassaBaglan();
            break;
        case tetToken4:
            result = RestJsonBaglan();
            break;
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        result = false;
        mail = true;
    } catch (const std::exception &e) {
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        result = false;
        mail = true;
    }
    if (!result && mail)
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
    return result;
}

bool TCashBoxIslemi::ZmqBaglan(bool &mail)
{
    // Only the deposit's refusal and raised errors are mailed.
    mail = false;
    Log(QStringLiteral("-- CashBoxCihazaBaglan Start --"));
    Log(QStringLiteral("Gönderilen : Connection Open"));
    bool result = false;
    try {
        ZmqBaglantisi z(m_c.IPNO, m_c.PORTNO);
        const auto giris = [&] {
            const JsonValue p = ZmqGiris();
            Cevap c;
            if (!ZmqIste(z, ZmqIstegi(QStringLiteral("toLogin"), &p), c))
                return false;
            if (c.code != 0) {
                Hata(QString::number(c.code), BaglantiKurulamadi());
                return false;
            }
            m_u.CashBoxErisimAnahtari = MetinOku(c.data, "access_token");
            return true;
        };
        if (CashBoxSadeceGiris) {
            result = giris();
        } else {
            Cevap info;
            if (ZmqIste(z, ZmqIstegi(QStringLiteral("getInfo")), info)) {
                if (info.code != 0) {
                    Hata(QString::number(info.code), info.message);
                } else {
                    KimlikOku(info.data, KimlikKaynagi::Zmq, m_u.CashBoxKimlikBilgileri,
                              m_u.CashBoxQrAdresi);
                    Cevap shift, deposit;
                    if (giris()) {
                        const JsonValue token = Belirtec();
                        // The shift opening's reply is not judged.
                        if (ZmqIste(z, ZmqIstegi(QStringLiteral("openShift"), &token), shift)) {
                            JsonValue data = JsonValue::Object();
                            data.Add(QStringLiteral("cashier"), Metin(m_s->CashierName));
                            data.Add(QStringLiteral("currency"), Metin(QStringLiteral("AZN")));
                            data.Add(QStringLiteral("sum"), JsonValue::Decimal(0, 2));
                            JsonValue p = Belirtec();
                            p.Add(QStringLiteral("doc_type"), Metin(QStringLiteral("deposit")));
                            p.Add(QStringLiteral("data"), data);
                            if (ZmqIste(z, ZmqIstegi(QStringLiteral("createDocument"), &p),
                                        deposit)) {
                                if (deposit.code == 105) {
                                    Hata(QString::number(deposit.code),
                                         Tr("Z Raporu alınmalıdır."));
                                    mail = true;
                                } else {
                                    result = true;
                                }
                            }
                        }
                    }
                }
            }
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        mail = true;
        result = false;
    } catch (const std::exception &e) {
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        mail = true;
        result = false;
    }
    if (!result)
        HataSatiri();
    Log(QStringLiteral("Gönderilen : Connection Close"));
    Log(QStringLiteral("-- CashBoxCihazaBaglan End   --"));
    return result;
}

bool TCashBoxIslemi::ImzaliBaglan()
{
    JsonValue istek = JsonValue::Object();
    istek.Add(QStringLiteral("employeeName"), Metin(m_s->CashierName));
    const JsonValue cevap = JsonNesnesi(ImzaliGonder(
        m_c.IPNO, m_c.PORTNO, QStringLiteral("/get_info"), QStringLiteral("get_info"), istek));
    KimlikOku(cevap, KimlikKaynagi::Imzali, m_u.CashBoxKimlikBilgileri, m_u.CashBoxQrAdresi);
    if (MetinOku(cevap, "status") != QLatin1String("success")) {
        Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
        return false;
    }
    // The shift may set the error fields; the connection has succeeded.
    m_u.CashBoxShiftAc();
    return true;
}

bool TCashBoxIslemi::WebkassaBaglan()
{
    Log(QStringLiteral("--- Token3 Authorize Start ---"));
    bool result = false;
    try {
        JsonValue govde = JsonValue::Object();
        govde.Add(QStringLiteral("Login"), Metin(m_c.ECRLOGIN));
        govde.Add(QStringLiteral("Password"), Metin(m_c.ECRPWD));
        const HttpReply r =
            RestGonder(RestAdresi(m_c.IPNO, QStringLiteral("/api/Authorize")), govde, kJson);
        if (Basarili(r.status)) {
            const JsonValue kok = JsonNesnesi(r.Text());
            const JsonValue *data = kok.Find(QStringLiteral("Data"));
            if (data && data->IsObject()) {
                m_u.CashBoxErisimAnahtari = MetinOku(*data, "Token");
                m_u.CashBoxQrAdresi = WebkassaFisSitesi();
                m_u.CashBoxKimlikBilgileri.qr_code_url = m_u.CashBoxQrAdresi;
                HatalariTemizle();
                result = true;
            } else {
                QString kod, metin;
                WebkassaHatalari(kok, kod, metin);
                Hata(kod, metin);
            }
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        HataSatiri(QStringLiteral("Authorize"));
    }
    Log(QStringLiteral("----- Token3 Authorize End -----"));
    if (result) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (Tekrarla(QStringLiteral("----- Token3 Authorize Retry ("))) {
        result = m_u.CashBoxCihazaBaglan();
    }
    return result;
}

bool TCashBoxIslemi::RestJsonBaglan()
{
    Log(QStringLiteral("--- Token4 Authorize Start ---"));
    bool result = false;
    try {
        const QString adres = RestAdresi(m_c.IPNO, QString());
        const HttpReply info =
            RestGonder(adres, RestJsonIstegi("getInfo", m_c.ECRLOGIN, m_c.ECRPWD), kJsonUtf8);
        if (Basarili(info.status)) {
            const Cevap c = CevabiOku(info.Text());
            if (!c.dataVar) {
                Hata(QString::number(c.code), c.message.trimmed());
            } else {
                KimlikOku(c.data, KimlikKaynagi::RestJson, m_u.CashBoxKimlikBilgileri,
                          m_u.CashBoxQrAdresi);
                const HttpReply login = RestGonder(
                    adres, RestJsonIstegi("toLogin", m_c.ECRLOGIN, m_c.ECRPWD), kJsonUtf8);
                if (Basarili(login.status)) {
                    const Cevap l = CevabiOku(login.Text());
                    if (l.dataVar) {
                        m_u.CashBoxErisimAnahtari = MetinOku(l.data, "access_token");
                        HatalariTemizle();
                        result = true;
                    } else {
                        Hata(QString::number(l.code), l.message.trimmed());
                    }
                }
            }
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        HataSatiri(QStringLiteral("Authorize"));
    }
    Log(QStringLiteral("----- Token4 Authorize End -----"));
    if (result) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (Tekrarla(QStringLiteral("----- Token4 Authorize Retry ("))) {
        result = m_u.CashBoxCihazaBaglan();
    }
    // Opened after a failed login too; it may replace the error fields.
    m_u.CashBoxShiftAc();
    return result;
}

// --- shift opening ----------------------------------------------------------------

bool TCashBoxIslemi::ShiftAc()
{
    HatalariTemizle();
    switch (m_c.EntegratorTipi) {
    case tetToken1: {
        Log(QStringLiteral("--- CashBoxShiftAc Start ---"));
        Log(QStringLiteral("Gönderilen : Connection Open"));
        bool result = false;
        try {
            ZmqBaglantisi z(m_c.IPNO, m_c.PORTNO);
            const JsonValue token = Belirtec();
            Cevap c;
            if (ZmqIste(z, ZmqIstegi(QStringLiteral("openShift"), &token), c)) {
                if (c.code != 0)
                    Hata(QString::number(c.code), c.message);
                else
                    result = true;
            }
        } catch (const IstekHatasi &e) {
            Hata(QString(), e.metin);
        } catch (const std::exception &e) {
            Hata(QString(), QString::fromUtf8(e.what()));
        }
        Log(QStringLiteral("Gönderilen : Connection Close"));
        Log(QStringLiteral("---- CashBoxShiftAc End ----"));
        return result;
    }
    case tetToken2:
        try {
            JsonValue istek = JsonValue::Object();
            istek.Add(QStringLiteral("employeeName"), Metin(m_s->CashierName));
            istek.Add(QStringLiteral("pincode"), Metin(m_c.ECRPWD));
            const JsonValue cevap =
                JsonNesnesi(ImzaliGonder(m_c.IPNO, m_c.PORTNO, QStringLiteral("/open_shift"),
                                         QStringLiteral("open_shift"), istek));
            if (MetinOku(cevap, "status") == QLatin1String("success"))
                return true;
            Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
        } catch (const IstekHatasi &e) {
            Hata(QString(), e.metin);
        } catch (const std::exception &e) {
            Hata(QString(), QString::fromUtf8(e.what()));
        }
        return false;
    case tetToken3:
        return true;
    case tetToken4:
        break;
    }

    Log(QStringLiteral("--- CashBoxShiftAc Start ---"));
    bool result = false;
    try {
        JsonValue data = JsonValue::Object();
        data.Add(QStringLiteral("sum"), JsonValue::Literal(QStringLiteral("0.0")));
        JsonValue govde = JsonValue::Object();
        govde.Add(QStringLiteral("data"), data);
        govde.Add(QStringLiteral("operation"), Metin(QStringLiteral("openShift")));
        govde.Add(QStringLiteral("cashierName"), Metin(m_s->CashierName));
        govde.Add(QStringLiteral("username"), Metin(m_c.ECRLOGIN));
        govde.Add(QStringLiteral("password"), Metin(m_c.ECRPWD));
        const HttpReply r = RestGonder(RestAdresi(m_c.IPNO, QString()), govde, kJsonUtf8);
        if (Basarili(r.status)) {
            HatalariTemizle();
            result = true;
        } else {
            // The service's own words when it gave any, else the status.
            QString mesaj;
            try {
                mesaj = CevabiOku(r.Text()).message.trimmed();
            } catch (const IstekHatasi &) {
            }
            Hata(QString::number(r.status),
                 mesaj.isEmpty() ? Tr("Vardiya açılamadı (HTTP %1).").arg(r.status) : mesaj);
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        HataSatiri(QStringLiteral("CashBoxShiftAc"));
    }
    Log(QStringLiteral("----- CashBoxShiftAc End -----"));
    if (result) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (Tekrarla(QStringLiteral("----- CashBoxShiftAc Retry ("))) {
        result = m_u.CashBoxShiftAc();
    }
    return result;
}

// --- connection test ----------------------------------------------------------------

bool TCashBoxIslemi::Test(TTokenEntegratorTipi tip, const QString &ip, const QString &port,
                          const QString &kullanici, const QString &sifre, QString &hata,
                          QString &gelen)
{
    hata.clear();
    gelen.clear();
    if (ip.trimmed().isEmpty())
        return false;
    HatalariTemizle();
    try {
        switch (tip) {
        case tetToken1: {
            ZmqBaglantisi z(ip, port);
            const QString istek = ZmqIstegi(QStringLiteral("getInfo"));
            WriteEcrLog(QStringLiteral("Gönderilen(Test) : ") + istek);
            QString reply;
            if (!z.Iste(istek, m_c.EMQDELAY * 1000, reply)) {
                hata = BaglantiKurulamadi();
                return false;
            }
            WriteEcrLog(QStringLiteral("Gelen(Test) : ") + MaskedLogText(reply));
            gelen = reply;
            const Cevap c = CevabiOku(reply);
            if (c.code == 0)
                return true;
            hata = c.message;
            return false;
        }
        case tetToken2: {
            JsonValue istek = JsonValue::Object();
            istek.Add(QStringLiteral("employeeName"), Metin(m_s->CashierName));
            gelen = ImzaliGonder(ip, port, QStringLiteral("/get_info"),
                                 QStringLiteral("BaglantiTest"), istek);
            const JsonValue cevap = JsonNesnesi(gelen);
            if (MetinOku(cevap, "status") == QLatin1String("success"))
                return true;
            hata = MetinOku(cevap, "message");
            return false;
        }
        case tetToken3: {
            JsonValue govde = JsonValue::Object();
            govde.Add(QStringLiteral("Login"), Metin(kullanici.trimmed()));
            govde.Add(QStringLiteral("Password"), Metin(sifre));
            const HttpReply r =
                RestGonder(RestAdresi(ip, QStringLiteral("/api/Authorize")), govde, kJson);
            if (!Basarili(r.status))
                return false;
            const JsonValue kok = JsonNesnesi(r.Text());
            const JsonValue *data = kok.Find(QStringLiteral("Data"));
            if (!data || !data->IsObject()) {
                QString kod, metin;
                WebkassaHatalari(kok, kod, metin);
                if (!kod.isEmpty() || !metin.isEmpty())
                    hata = kod + QStringLiteral(": ") + metin;
                return false;
            }
            m_u.CashBoxErisimAnahtari = MetinOku(*data, "Token");
            JsonValue liste = JsonValue::Object();
            liste.Add(QStringLiteral("Token"), Metin(m_u.CashBoxErisimAnahtari));
            // The list only shows what the service says; it is not judged.
            gelen =
                RestGonder(RestAdresi(ip, QStringLiteral("/api/Cashboxes")), liste, kJson).Text();
            return true;
        }
        case tetToken4: {
            const HttpReply r = RestGonder(RestAdresi(ip, QString()),
                                           RestJsonIstegi("getInfo", kullanici, sifre), kJsonUtf8);
            if (!Basarili(r.status))
                return false;
            const Cevap c = CevabiOku(r.Text());
            if (!c.dataVar) {
                hata = c.message.trimmed();
                return false;
            }
            gelen = r.Text();
            return true;
        }
        }
    } catch (const IstekHatasi &e) {
        hata = e.metin;
    } catch (const std::exception &e) {
        hata = QString::fromUtf8(e.what());
    }
    return false;
}

// --- the facade's entries -----------------------------------------------------------

QString TECRUtility::fnBase64Kodla(const QString &text)
{
    return QString::fromLatin1(text.toUtf8().toBase64());
}

QString TECRUtility::fnSHA1HexOzet(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha1).toHex().toUpper());
}

bool TECRUtility::CashBoxCihazaBaglan()
{
    TCashBoxIslemi islem(*this);
    return islem.Baglan();
}

bool TECRUtility::CashBoxShiftAc()
{
    TCashBoxIslemi islem(*this);
    return islem.ShiftAc();
}

bool TECRUtility::CashBoxBaglantiTest(TTokenEntegratorTipi FTokenEntegratorTipi,
                                      const QString &strCashBoxIPAdress,
                                      const QString &strCashBoxPort, const QString &strKullaniciAdi,
                                      const QString &strSifre, QString &strHataMesaji,
                                      QString &strGelenMesaj)
{
    TCashBoxIslemi islem(*this);
    return islem.Test(FTokenEntegratorTipi, strCashBoxIPAdress, strCashBoxPort, strKullaniciAdi,
                      strSifre, strHataMesaji, strGelenMesaj);
}
