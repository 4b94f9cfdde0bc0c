// The cash-box sale and money-back document of the device facade, over the
// four transports of the integrator kinds.

#include "cashbox/CashBoxIslemi.h"

#include <cmath>
#include <optional>

#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include "DeviceDates.h"
#include "DeviceTiming.h"
#include "JsonReader.h"
#include "LogMasking.h"
#include "LookupQuery.h"
#include "Logs.h"
#include "RoutinesCrypto.h"
#include "ZCounters.h"
#include "app/Deployment.h"
#include "app/ProgramFolder.h"
#include "app/Text.h"
#include "cashbox/CashBoxDocument.h"
#include "db/Query.h"

using namespace CashBox;

namespace {

// How long the signed service's batch file may run before the document goes anyway.
constexpr int kBaslangicDosyasiSuresiMs = 30000;

QString TokenBirimKoduOku(Database &db, const QString &unitCode)
{
    bool failed = false;
    const QVariant descr = IlkDegeriGetir(
        &db,
        QStringLiteral("SELECT DESCR FROM BV_CARDS XXNOLOCKXX WHERE TYPE_ = 15 AND CODE = :CODE "
                       "ORDER BY LOGICALREF"),
        {{QStringLiteral("CODE"), unitCode}}, false, &failed);
    const QString text = descr.toString().trimmed();
    return failed || text.isEmpty() ? unitCode : text;
}

// EXP1 to EXP6 of the receipt header row; empty when there is none.
QStringList BaslikSatirlari(Database &db)
{
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT EXP1, EXP2, EXP3, EXP4, EXP5, EXP6 FROM BV_HEADER "
                                  "XXNOLOCKXX WHERE TYPE_ = 0 ORDER BY LOGICALREF")))
        throw IstekHatasi{q.LastError()};
    if (q.IsEmpty())
        return {};
    QStringList out;
    for (int i = 1; i <= 6; ++i)
        out << q.FieldByName(QStringLiteral("EXP%1").arg(i)).AsString();
    return out;
}

QString MusteriAdi(MemTable &t)
{
    if (!t.Active() || t.IsEmpty() || !t.HasField(QStringLiteral("MusteriAdi")))
        return QString();
    return t.ValueAt(0, t.FieldIndex(QStringLiteral("MusteriAdi"))).toString();
}

} // namespace

namespace {

// The attempt's operation: a money back for the return documents.
QString Islemi(int belgeTipi)
{
    return IadeBelgesiMi(belgeTipi) ? QStringLiteral("MONEYBACK") : QStringLiteral("SALE");
}

double SayiOku(const JsonValue &o, const char *name)
{
    return MetinOku(o, name).trimmed().toDouble();
}

} // namespace

QString CashBoxKontrolMetni()
{
    return Tr("Belgenin kasada kayıtlı olup olmadığı bilinmiyor. Kasanın son belgesini kontrol "
              "ediniz.");
}

bool TCashBoxIslemi::SatisYap(int belgeTipi, const QString &ustBelgeId, TCashBoxBelgeSonucu &sonuc)
{
    HatalariTemizle();
    TCihazDenemesi d;
    try {
        d = BelgeDenemesi(belgeTipi, ustBelgeId, QString());
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
        return false;
    }
    return BelgeyiGonder(belgeTipi, ustBelgeId, d, sonuc) == TGonderimSonucu::Tamam;
}

TCihazDenemesi TCashBoxIslemi::BelgeDenemesi(int belgeTipi, const QString &ustBelgeId,
                                             const QString &belgeGuid)
{
    TCihazDenemesi d;
    d.BelgeGuid = belgeGuid;
    d.KasaKodu = m_s->KSCODE;
    d.Cihaz = QStringLiteral("CASHBOX");
    d.Islem = Islemi(belgeTipi);
    const bool iade = IadeBelgesiMi(belgeTipi);
    switch (m_c.EntegratorTipi) {
    case tetToken1: {
        TZmqBelgeGirdisi g;
        g.iade = iade;
        g.ustBelgeId = ustBelgeId;
        g.puanOdeme = m_s->PointPaymentTypeAcik;
        d.Tutar = SayiOku(ZmqBelgeVerisi(g, m_u.dxMemSatis, m_u.dxMemOdeme), "sum");
        break;
    }
    case tetToken2: {
        TImzaliBelgeGirdisi g;
        g.iade = iade;
        g.ustBelgeId = ustBelgeId;
        g.belgeNo = QString::number(GunlukBelgeNoGetir(&Baglanti()));
        d.IstekNo = g.belgeNo;
        JsonValue doc;
        QString hata;
        JsonReader::Parse(ImzaliBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme), doc, &hata);
        d.Tutar = SayiOku(doc, "amount") / 100;
        break;
    }
    case tetToken3: {
        TWebkassaGirdisi g;
        g.iade = iade;
        g.belgeId = GuidOlustur().toString(QUuid::WithoutBraces).toUpper();
        try {
            const JsonValue check =
                WebkassaCheck(g, m_u.dxMemSatis, m_u.dxMemOdeme,
                              [this](const QString &u) { return TokenBirimKodu(u); });
            if (const JsonValue *p = check.Find(QStringLiteral("Payments")); p && p->IsArray()) {
                for (int i = 0; i < p->Count(); ++i)
                    d.Tutar += SayiOku(p->At(i), "Sum");
            }
        } catch (const IstekHatasi &) {
            // Refused by the check itself after the login, as it always was.
        }
        d.IstekNo = g.belgeId;
        break;
    }
    case tetToken4: {
        TRestJsonGirdisi g;
        g.iade = iade;
        g.ustBelgeId = ustBelgeId;
        g.puanOdeme = m_s->PointPaymentTypeAcik;
        const JsonValue b = RestJsonBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme);
        if (const JsonValue *data = b.Find(QStringLiteral("data")))
            d.Tutar = SayiOku(*data, "cashPayment") + SayiOku(*data, "cardPayment") +
                      SayiOku(*data, "bonusPayment");
        break;
    }
    }
    d.Tutar = std::round(d.Tutar * 100) / 100;
    return d;
}

TGonderimSonucu TCashBoxIslemi::BelgeyiGonder(int belgeTipi, const QString &ustBelgeId,
                                              TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc)
{
    HatalariTemizle();
    TGonderimSonucu gidis = TGonderimSonucu::Reddedildi;
    bool mail = true;
    try {
        switch (m_c.EntegratorTipi) {
        case tetToken1:
            gidis = ZmqBelgesi(belgeTipi, ustBelgeId, d, sonuc, mail);
            break;
        case tetToken2:
            gidis = ImzaliBelgesi(belgeTipi, ustBelgeId, d, sonuc, mail);
            break;
        case tetToken3:
            gidis = WebkassaBelgesi(belgeTipi, ustBelgeId, d, sonuc, mail);
            break;
        case tetToken4:
            gidis = RestJsonBelgesi(belgeTipi, ustBelgeId, d, sonuc, mail);
            break;
        }
    } catch (const IstekHatasi &e) {
        // Raised before the document left (the batch file, a unit code, the store).
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        gidis = TGonderimSonucu::Reddedildi;
        mail = true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        gidis = TGonderimSonucu::Reddedildi;
        mail = true;
    }
    if (gidis != TGonderimSonucu::Tamam && mail)
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
    if (gidis != TGonderimSonucu::Tamam)
        sonuc = TCashBoxBelgeSonucu();
    return gidis;
}

TGonderimSonucu TCashBoxIslemi::CevapsizHttp(const HttpReply &r, bool &mail)
{
    mail = true;
    if (r.errorText.startsWith(HttpExchange::kSendError)) {
        // The request never went out whole: the cash box cannot have it.
        Hata(kIstekHatasi, r.errorText);
        return TGonderimSonucu::Reddedildi;
    }
    Hata(kIstekHatasi, BelgeCevabiAlinamadi(r.errorText));
    return TGonderimSonucu::Belirsiz;
}

TGonderimSonucu TCashBoxIslemi::ZmqBelgesi(int belgeTipi, const QString &ustBelgeId,
                                           TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                                           bool &mail)
{
    // A refusal or a time-out ends the document at once, without mail.
    mail = false;
    Log(QStringLiteral("---- CashBoxSatisYap Start ----"));
    Log(QStringLiteral("Gönderilen : Connection Open"));
    // Until the document has gone out nothing can have moved.
    TGonderimSonucu gidis = TGonderimSonucu::Reddedildi;
    try {
        ZmqBaglantisi z(m_c.IPNO, m_c.PORTNO);
        TZmqBelgeGirdisi g;
        g.iade = IadeBelgesiMi(belgeTipi);
        g.ustBelgeId = ustBelgeId;
        g.baslikVar = m_c.BaslikSatirlari;
        if (g.baslikVar) {
            const QStringList exp = BaslikSatirlari(Baglanti());
            g.baslik = exp.isEmpty() ? QString() : ZmqBaslikMetni(exp);
        }
        g.kasiyer = m_s->CashierName;
        g.musteriAdi = MusteriAdi(m_u.dxMemMusteriBilgileri);
        g.puanOdeme = m_s->PointPaymentTypeAcik;

        const JsonValue giris = ZmqGiris();
        Cevap login;
        if (ZmqIste(z, ZmqIstegi(QStringLiteral("toLogin"), &giris), login)) {
            if (login.code != 0) {
                Hata(QString::number(login.code), BaglantiKurulamadi());
            } else {
                m_u.CashBoxErisimAnahtari = MetinOku(login.data, "access_token");
                JsonValue p = Belirtec();
                p.Add(QStringLiteral("doc_type"),
                      JsonValue::String(g.iade ? QStringLiteral("money_back")
                                               : QStringLiteral("sale")));
                p.Add(QStringLiteral("data"), ZmqBelgeVerisi(g, m_u.dxMemSatis, m_u.dxMemOdeme));
                const QString istek = ZmqIstegi(QStringLiteral("createDocument"), &p);
                Log(QStringLiteral("Gönderilen : ") + MaskedLogText(istek));
                // The cash box answered the login: from here it may have the document.
                gidis = TGonderimSonucu::Belirsiz;
                QString reply;
                bool bos = false;
                if (!z.Iste(istek, m_c.ENDDELAY * 1000, reply, &bos)) {
                    Hata(kEndZamanAsimi,
                         BelgeCevabiAlinamadi(
                             bos ? Tr("cevap boş geldi")
                                 : Tr("%1 saniye içinde cevap gelmedi").arg(m_c.ENDDELAY)));
                } else {
                    m_u.v_Reply = reply;
                    gidis = ZmqBelgeCevabi(reply, d, sonuc);
                }
            }
        }
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi,
             gidis == TGonderimSonucu::Belirsiz ? BelgeCevabiAlinamadi(e.metin) : e.metin);
        mail = true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        mail = true;
    }
    if (gidis != TGonderimSonucu::Tamam)
        HataSatiri();
    Log(QStringLiteral("Gönderilen : Connection Close"));
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    return gidis;
}

TGonderimSonucu TCashBoxIslemi::ZmqBelgeCevabi(const QString &reply, TCihazDenemesi &d,
                                               TCashBoxBelgeSonucu &sonuc)
{
    if (reply.size() > kBelgeCevabiSiniri) {
        Log(QStringLiteral("Gelen : ") + MaskedLogText(reply.left(2000)) + QStringLiteral(" ..."));
        Hata(kIstekHatasi, BuyukBelgeCevabi(reply.toUtf8().size()));
        return TGonderimSonucu::Belirsiz;
    }
    Log(QStringLiteral("Gelen : ") + MaskedLogText(reply));
    const Cevap c = CevabiOku(reply);
    if (c.code == kKodYok) {
        Hata(kIstekHatasi, BelgeCevabiAlinamadi(Tr("cevapta sonuç kodu yok")));
        return TGonderimSonucu::Belirsiz;
    }
    if (c.code != 0) {
        Hata(QString::number(c.code), c.message);
        return TGonderimSonucu::Reddedildi;
    }
    const QString id = MetinOku(c.data, "document_id").trimmed();
    const int no = TamsayiOku(c.data, "document_number", 0);
    if (id.isEmpty()) {
        // The number it gave finds the document on the control tape.
        if (no > 0)
            d.IstekNo = QString::number(no);
        Hata(kIstekHatasi, BelgeCevabiAlinamadi(Tr("cevapta belge numarası (document_id) yok")));
        return TGonderimSonucu::Belirsiz;
    }
    sonuc.strEcrUid = id;
    sonuc.iEcrFicheNo = no;
    sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
    sonuc.iEcrShiftDocNo = TamsayiOku(c.data, "shift_document_number", 0);
    d.IstekNo = id;
    return TGonderimSonucu::Tamam;
}

void TCashBoxIslemi::BaslangicDosyasiniCalistir()
{
    // Only the configured file runs, as the cashier's own user and never elevated.
    const QString ayar =
        Deployment::Value(QStringLiteral("CashBoxStartScript"), QStringLiteral("AdbStart.bat"))
            .trimmed();
    if (ayar.isEmpty())
        return;
    const QString yol = QFileInfo(ayar).isAbsolute() ? ayar : ProgramFolder::File(ayar);
    if (!QFileInfo(yol).isFile())
        return;
    if (!m_logla) {
        QProcess::startDetached(yol, {}, QFileInfo(yol).absolutePath());
        return;
    }
    Log(QStringLiteral("Gönderilen : Executing ") + QFileInfo(yol).fileName() +
        QStringLiteral(" file..."));
    QProcess p;
    p.setWorkingDirectory(QFileInfo(yol).absolutePath());
    p.start(yol, {});
    if (!p.waitForStarted(kBaslangicDosyasiSuresiMs))
        throw IstekHatasi{p.errorString()};
    if (!p.waitForFinished(kBaslangicDosyasiSuresiMs)) {
        // A file that does not end in time is stopped: the document goes on.
        WriteEcrLog(QFileInfo(yol).fileName() + QStringLiteral(" did not end in time; stopped."));
        p.kill();
        p.waitForFinished(2000);
    }
}

TGonderimSonucu TCashBoxIslemi::ImzaliBelgesi(int belgeTipi, const QString &ustBelgeId,
                                              TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                                              bool &mail)
{
    TImzaliBelgeGirdisi g;
    g.iade = IadeBelgesiMi(belgeTipi);
    g.ustBelgeId = ustBelgeId;
    // A document sent again keeps the number it went out with.
    g.belgeNo = d.IstekNo.isEmpty() ? QString::number(GunlukBelgeNoGetir(&Baglanti())) : d.IstekNo;
    d.IstekNo = g.belgeNo;
    g.kasaKodu = m_s->KSCODE;
    g.kasiyer = m_s->CashierName;
    const QString compact = ImzaliBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme);

    Log(QStringLiteral("---- CashBoxSatisYap Start ----"));
    BaslangicDosyasiniCalistir();
    const QString yol = g.iade ? QStringLiteral("/refund") : QStringLiteral("/sale");
    const QString onEk = g.iade ? QStringLiteral("refund") : QStringLiteral("sale");
    const HttpReply r = ImzaliPost(m_c.IPNO, m_c.PORTNO, yol, onEk, compact);
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    if (!r.answered)
        return CevapsizHttp(r, mail);
    if (r.body.size() > kBelgeCevabiSiniri) {
        Hata(kIstekHatasi, BuyukBelgeCevabi(r.body.size()));
        return TGonderimSonucu::Belirsiz;
    }
    JsonValue cevap;
    try {
        cevap = JsonNesnesi(r.Text());
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, BelgeCevabiAlinamadi(e.metin));
        return TGonderimSonucu::Belirsiz;
    }
    // Refusals and a missing document id end the document without mail.
    mail = false;
    if (MetinOku(cevap, "status") != QLatin1String("success")) {
        Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
        return TGonderimSonucu::Reddedildi;
    }
    const QString id = MetinOku(cevap, "document_id").trimmed();
    if (id.isEmpty()) {
        Hata(kIstekHatasi, QStringLiteral("document_id is empty. ") +
                               BelgeCevabiAlinamadi(Tr("cevapta belge numarası yok")));
        return TGonderimSonucu::Belirsiz;
    }
    sonuc.strEcrUid = id;
    sonuc.iEcrFicheNo = TamsayiOku(cevap, "fiscalNum", 0);
    sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
    sonuc.iEcrShiftDocNo = 0;
    return TGonderimSonucu::Tamam;
}

QString TCashBoxIslemi::TokenBirimKodu(const QString &unitCode)
{
    return TokenBirimKoduOku(Baglanti(), unitCode);
}

TGonderimSonucu TCashBoxIslemi::WebkassaBelgesi(int belgeTipi, const QString &ustBelgeId,
                                                TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                                                bool &mail)
{
    // The login's own failure is mailed by it; the check carries whatever token is current.
    m_u.CashBoxCihazaBaglan();
    Log(QStringLiteral("--- Token3 Check Start ---"));
    TWebkassaGirdisi g;
    g.iade = IadeBelgesiMi(belgeTipi);
    g.token = m_u.CashBoxErisimAnahtari;
    g.kasaNo = m_c.TERMINALID;
    // Every try of the same document carries the same number, so that the
    // service knows a check it already has.
    if (d.IstekNo.isEmpty())
        d.IstekNo = GuidOlustur().toString(QUuid::WithoutBraces).toUpper();
    g.belgeId = d.IstekNo;
    const JsonValue check = WebkassaCheck(g, m_u.dxMemSatis, m_u.dxMemOdeme,
                                          [this](const QString &u) { return TokenBirimKodu(u); });
    const HttpReply r =
        RestPostEt(RestAdresi(m_c.IPNO, QStringLiteral("/api/Check")), check, kJson);
    TGonderimSonucu gidis = TGonderimSonucu::Reddedildi;
    if (!r.answered) {
        gidis = CevapsizHttp(r, mail);
    } else if (r.body.size() > kBelgeCevabiSiniri) {
        Hata(kIstekHatasi, BuyukBelgeCevabi(r.body.size()));
        gidis = TGonderimSonucu::Belirsiz;
    } else if (Basarili(r.status)) {
        JsonValue kok;
        bool okundu = true;
        try {
            kok = JsonNesnesi(r.Text());
        } catch (const IstekHatasi &e) {
            Hata(kIstekHatasi, BelgeCevabiAlinamadi(e.metin));
            okundu = false;
            gidis = TGonderimSonucu::Belirsiz;
        }
        const JsonValue *data = okundu ? kok.Find(QStringLiteral("Data")) : nullptr;
        const JsonValue *errors = okundu ? kok.Find(QStringLiteral("Errors")) : nullptr;
        const bool veriVar = data && data->IsObject();
        const bool hataVar = errors && errors->IsArray();
        if (veriVar && !hataVar) {
            sonuc.strEcrUid = g.belgeId;
            sonuc.iEcrFicheNo = TamsayiOku(*data, "CheckOrderNumber", 0);
            sonuc.iEcrZNo = TamsayiOku(*data, "ShiftNumber", 0);
            sonuc.iEcrShiftDocNo = 0;
            HatalariTemizle();
            gidis = TGonderimSonucu::Tamam;
        } else if (hataVar) {
            QString kod = m_u.pbl_strHataKodu, metin = m_u.pbl_strHataMesaji;
            WebkassaHatalari(kok, kod, metin);
            if (veriVar) {
                // A check with errors beside it is no success, but it may be registered.
                Hata(kod, BelgeCevabiAlinamadi(
                              metin.isEmpty() ? Tr("cevapta belge ile birlikte hata listesi var")
                                              : metin));
                gidis = TGonderimSonucu::Belirsiz;
            } else {
                Hata(kod, metin);
            }
        } else if (okundu) {
            Hata(kIstekHatasi, BelgeCevabiAlinamadi(Tr("cevapta \"Data\" yok")));
            gidis = TGonderimSonucu::Belirsiz;
        }
    } else if (r.status < 400 || r.status > 499) {
        Hata(kIstekHatasi, BelgeCevabiAlinamadi(Tr("HTTP durumu %1").arg(r.status)));
        gidis = TGonderimSonucu::Belirsiz;
    }
    Log(QStringLiteral("----- Token3 Check End -----"));
    if (gidis == TGonderimSonucu::Tamam) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (gidis == TGonderimSonucu::Reddedildi &&
               Tekrarla(QStringLiteral("----- Token3 Check Retry ("))) {
        // Only a refused check goes again, and under its own number.
        TCashBoxIslemi yeniden(m_u);
        gidis = yeniden.BelgeyiGonder(belgeTipi, ustBelgeId, d, sonuc);
    }
    return gidis;
}

TGonderimSonucu TCashBoxIslemi::RestJsonBelgesi(int belgeTipi, const QString &ustBelgeId,
                                                TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                                                bool &mail)
{
    // Info, login and shift; their failures do not stop the document.
    m_u.CashBoxCihazaBaglan();
    Log(QStringLiteral("---- CashBoxSatisYap Start ----"));
    TRestJsonGirdisi g;
    g.iade = IadeBelgesiMi(belgeTipi);
    g.ustBelgeId = ustBelgeId;
    g.musteriAdi = MusteriAdi(m_u.dxMemMusteriBilgileri);
    g.kasiyer = m_s->CashierName;
    g.kullanici = m_c.ECRLOGIN;
    g.sifre = m_c.ECRPWD;
    g.puanOdeme = m_s->PointPaymentTypeAcik;
    const HttpReply r = RestPostEt(RestAdresi(m_c.IPNO, QString()),
                                   RestJsonBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme), kJsonUtf8);
    TGonderimSonucu gidis = TGonderimSonucu::Reddedildi;
    bool servisCevapladi = false;
    if (!r.answered) {
        gidis = CevapsizHttp(r, mail);
    } else if (r.body.size() > kBelgeCevabiSiniri) {
        Hata(kIstekHatasi, BuyukBelgeCevabi(r.body.size()));
        gidis = TGonderimSonucu::Belirsiz;
    } else if (Basarili(r.status)) {
        Cevap c;
        bool okundu = true;
        try {
            c = CevabiOku(r.Text());
        } catch (const IstekHatasi &e) {
            Hata(kIstekHatasi, BelgeCevabiAlinamadi(e.metin));
            okundu = false;
            gidis = TGonderimSonucu::Belirsiz;
        }
        const QString id = okundu ? MetinOku(c.data, "document_id").trimmed() : QString();
        if (okundu && c.code != 0 && c.code != kKodYok) {
            Hata(QString::number(c.code), c.message);
            servisCevapladi = true;
        } else if (okundu && (c.code == kKodYok || !c.dataVar || id.isEmpty())) {
            // A success without the document's id is none: the cash box may have it.
            Hata(QString::number(c.code),
                 BelgeCevabiAlinamadi(c.message.trimmed().isEmpty()
                                          ? Tr("cevapta belge numarası yok")
                                          : c.message.trimmed()));
            servisCevapladi = true;
            gidis = TGonderimSonucu::Belirsiz;
        } else if (okundu) {
            sonuc.strEcrUid = id;
            sonuc.iEcrFicheNo = TamsayiOku(c.data, "document_number", 0);
            sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
            sonuc.iEcrShiftDocNo = TamsayiOku(c.data, "shift_document_number", 0);
            HatalariTemizle();
            gidis = TGonderimSonucu::Tamam;
        }
    } else if (r.status < 400 || r.status > 499) {
        Hata(kIstekHatasi, BelgeCevabiAlinamadi(Tr("HTTP durumu %1").arg(r.status)));
        gidis = TGonderimSonucu::Belirsiz;
    }
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    if (gidis == TGonderimSonucu::Tamam) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (servisCevapladi) {
        // The service answered the document itself: no repeat, no mail.
        mail = false;
    } else if (gidis == TGonderimSonucu::Reddedildi &&
               Tekrarla(QStringLiteral("----- CashBoxSatisYap Retry ("))) {
        TCashBoxIslemi yeniden(m_u);
        gidis = yeniden.BelgeyiGonder(belgeTipi, ustBelgeId, d, sonuc);
    }
    return gidis;
}

// --- the fate of an open document -------------------------------------------------------

bool TCashBoxIslemi::BelgeKayitliMi(const QString &ecrUid)
{
    bool failed = false;
    const QVariant n = IlkDegeriGetir(
        &Baglanti(), QStringLiteral("SELECT COUNT(*) FROM BV_STFICHE XXNOLOCKXX WHERE ECRUID = :U"),
        {{QStringLiteral("U"), ecrUid}}, false, &failed);
    return !failed && n.toInt() > 0;
}

TDenemeSonucu TCashBoxIslemi::BelgeyiSor(int belgeTipi, const QString &ustBelgeId,
                                         const TCihazDenemesi &d, TCashBoxBelgeSonucu &sonuc,
                                         QString &cevap, double &cihazTutari)
{
    HatalariTemizle();
    const auto sorulamadi = [&] {
        cevap = Tr("Önceki belgenin durumu Vergi Token cihazından öğrenilemedi; belge yeniden "
                   "gönderilmedi.");
        if (!m_u.pbl_strHataMesaji.trimmed().isEmpty())
            cevap += QLatin1Char(' ') +
                     (m_u.pbl_strHataKodu.trimmed().isEmpty()
                          ? m_u.pbl_strHataMesaji
                          : m_u.pbl_strHataKodu + QStringLiteral(" - ") + m_u.pbl_strHataMesaji);
        return TDenemeSonucu::Bilinmiyor;
    };
    try {
        if (m_c.EntegratorTipi == tetToken3) {
            // The same check under the same number: the service answers a check it
            // already has with that check, and registers one it has not.
            TCihazDenemesi ayni = d;
            if (BelgeyiGonder(belgeTipi, ustBelgeId, ayni, sonuc) != TGonderimSonucu::Tamam)
                return sorulamadi();
            cevap = Tr("Webkassa: %1, belge no %2").arg(sonuc.strEcrUid).arg(sonuc.iEcrFicheNo);
            return TDenemeSonucu::Islendi;
        }
        if (m_c.EntegratorTipi == tetToken1 || m_c.EntegratorTipi == tetToken2) {
            const TDenemeSonucu s = BantaBak(belgeTipi, d, sonuc, cevap, cihazTutari);
            if (s == TDenemeSonucu::Bilinmiyor)
                return sorulamadi();
            return s;
        }
    } catch (const IstekHatasi &e) {
        Hata(kIstekHatasi, e.metin);
        return sorulamadi();
    } catch (const std::exception &e) {
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        return sorulamadi();
    }
    return TDenemeSonucu::Sorulamaz;
}

TDenemeSonucu TCashBoxIslemi::BantaBak(int belgeTipi, const TCihazDenemesi &d,
                                       TCashBoxBelgeSonucu &sonuc, QString &cevap,
                                       double &cihazTutari)
{
    JsonValue veri;
    bool mail = false;
    const bool geldi = m_c.EntegratorTipi == tetToken1 ? ZmqKontrolBandi(veri, mail)
                                                       : ImzaliKontrolBandi(veri, mail);
    const JsonValue *tape = geldi ? veri.Find(QStringLiteral("tape")) : nullptr;
    if (!tape || !tape->IsArray()) {
        if (geldi)
            Hata(kIstekHatasi, Tr("Kontrol bandı yanıtında \"tape\" listesi yok."));
        return TDenemeSonucu::Bilinmiyor;
    }
    // The till's and the cash box's clocks may differ a little.
    constexpr int kSaatFarkiSn = 120;
    const QDateTime sinir = d.Olusturma.addSecs(-kSaatFarkiSn);
    const QString tur =
        IadeBelgesiMi(belgeTipi) ? QStringLiteral("moneyback") : QStringLiteral("sale");
    struct Aday
    {
        QString id;
        int no = 0;
        double tutar = 0;
    };
    QList<Aday> adaylar;
    for (int i = 0; i < tape->Count(); ++i) {
        const JsonValue &e = tape->At(i);
        if (MetinOku(e, "type").trimmed().toLower().remove(QLatin1Char('_')) != tur)
            continue;
        Aday a;
        a.id = MetinOku(e, "document_id").trimmed();
        if (a.id.isEmpty())
            continue;
        QDateTime utc;
        if (IsoTarihiCoz(MetinOku(e, "createdAtUtc"), utc) && UtcZamaniYerelSaateCevir(utc) < sinir)
            continue; // older than the attempt
        if (BelgeKayitliMi(a.id))
            continue; // another sale's
        a.no = TamsayiOku(e, "number", 0);
        a.tutar = std::fabs(SayiOku(e, "total_sum")) / 100;
        adaylar << a;
    }
    std::optional<Aday> bulunan;
    if (m_c.EntegratorTipi == tetToken1 && !d.IstekNo.isEmpty()) {
        // The number the cash box gave in its incomplete answer.
        for (const Aday &a : adaylar) {
            if (QString::number(a.no) == d.IstekNo || a.id == d.IstekNo)
                bulunan = a;
        }
    }
    if (!bulunan) {
        QList<Aday> ayniTutar;
        for (const Aday &a : adaylar) {
            if (std::fabs(a.tutar - std::fabs(d.Tutar)) < 0.005)
                ayniTutar << a;
        }
        if (ayniTutar.size() > 1) {
            cevap = Tr("Kontrol bandında bu tutarda birden fazla kaydedilmemiş belge var.");
            return TDenemeSonucu::Sorulamaz;
        }
        if (ayniTutar.size() == 1)
            bulunan = ayniTutar.first();
        else if (!adaylar.isEmpty())
            bulunan = adaylar.last(); // another amount: the sale is not booked
    }
    if (!bulunan) {
        cevap = Tr("Belge kontrol bandında yok.");
        return TDenemeSonucu::Islenmedi;
    }
    sonuc.strEcrUid = bulunan->id;
    sonuc.iEcrFicheNo = bulunan->no;
    sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
    sonuc.iEcrShiftDocNo = m_c.EntegratorTipi == tetToken1 ? bulunan->no : 0;
    cihazTutari = bulunan->tutar;
    cevap = Tr("Kontrol bandı: %1, belge no %2, tutar %3")
                .arg(bulunan->id)
                .arg(bulunan->no)
                .arg(QString::number(bulunan->tutar, 'f', 2));
    return TDenemeSonucu::Islendi;
}

TDenemeSonucBilgisi CashBoxBelgesiniKaydet(TECRUtility &u, int belgeTipi, const QString &ustBelgeId,
                                           const QString &belgeGuid, TKasiyerKarari karar,
                                           TCashBoxBelgeSonucu &sonuc,
                                           std::function<bool()> beklemeBirakildi)
{
    TCashBoxIslemi islem(u);
    u.pbl_strHataKodu.clear();
    u.pbl_strHataMesaji.clear();
    sonuc = TCashBoxBelgeSonucu();
    TDenemeSonucBilgisi r;
    TCihazDenemesi yeni;
    try {
        yeni = islem.BelgeDenemesi(belgeTipi, ustBelgeId, belgeGuid);
    } catch (const IstekHatasi &e) {
        u.pbl_strHataKodu = kIstekHatasi;
        u.pbl_strHataMesaji = e.metin;
        u.CashBoxHatayiMailGonder(e.metin);
        r.Sonuc = TGonderimSonucu::Reddedildi;
        r.Hata = kIstekHatasi + QStringLiteral(" - ") + e.metin;
        return r;
    }
    TDenemeIslemleri ops;
    ops.Gonder = [&](TCihazDenemesi &d, QString &cevap, QString &hata) {
        const TGonderimSonucu s = islem.BelgeyiGonder(belgeTipi, ustBelgeId, d, sonuc);
        cevap = s == TGonderimSonucu::Tamam
                    ? QStringLiteral("%1 %2").arg(sonuc.strEcrUid).arg(sonuc.iEcrFicheNo)
                    : u.pbl_strHataMesaji;
        hata = u.pbl_strHataKodu.trimmed().isEmpty()
                   ? u.pbl_strHataMesaji
                   : u.pbl_strHataKodu + QStringLiteral(" - ") + u.pbl_strHataMesaji;
        return s;
    };
    if (islem.SorulabilirMi())
        ops.Sor = [&](const TCihazDenemesi &d, QString &cevap, double &cihazTutari) {
            const TDenemeSonucu s =
                islem.BelgeyiSor(belgeTipi, ustBelgeId, d, sonuc, cevap, cihazTutari);
            const double cihazda = cihazTutari >= 0 ? cihazTutari : d.Tutar;
            if (s == TDenemeSonucu::Islendi && std::fabs(cihazda - d.Tutar) < 0.005 &&
                std::fabs(cihazda - yeni.Tutar) >= 0.005) {
                // The cash box has the document as it first went; the sale has
                // changed since, so it is not that document any more.
                cevap = CelisenTutarMetni(yeni.Tutar, cihazda);
                return TDenemeSonucu::Bilinmiyor;
            }
            return s;
        };
    ops.BeklemeBirakildi = std::move(beklemeBirakildi);
    r = DenemeIleGonder(yeni, ops, CashBoxKontrolMetni(), karar);
    // The cashier's word carries no numbers; anything but a success books none.
    if (r.Sonuc != TGonderimSonucu::Tamam)
        sonuc = TCashBoxBelgeSonucu();
    return r;
}

// --- the facade's entries -----------------------------------------------------------

bool TECRUtility::CashBoxSatisYap(int FBelgeTipi, const MemTable &satirlar,
                                  const MemTable &odemeler, const MemTable &musteri,
                                  const QString &strParentEcrUid, QString &strEcrUid,
                                  int &iEcrFicheNo, int &iEcrZNo, int &iEcrShiftDocNo)
{
    pbl_strHataKodu.clear();
    pbl_strHataMesaji.clear();
    try {
        if (&satirlar != &dxMemSatis)
            dxMemSatis.CopyFrom(satirlar);
        if (&odemeler != &dxMemOdeme)
            dxMemOdeme.CopyFrom(odemeler);
        if (&musteri != &dxMemMusteriBilgileri)
            dxMemMusteriBilgileri.CopyFrom(musteri);
    } catch (const std::exception &e) {
        pbl_strHataKodu = kIstekHatasi;
        pbl_strHataMesaji = QString::fromUtf8(e.what());
        return false;
    }
    TCashBoxIslemi islem(*this);
    TCashBoxBelgeSonucu s;
    if (!islem.SatisYap(FBelgeTipi, strParentEcrUid, s))
        return false;
    strEcrUid = s.strEcrUid;
    iEcrFicheNo = s.iEcrFicheNo;
    iEcrZNo = s.iEcrZNo;
    iEcrShiftDocNo = s.iEcrShiftDocNo;
    return true;
}

QString TECRUtility::fnTokenBirimKoduGetir(const QString &unitCode)
{
    try {
        TCashBoxIslemi islem(*this);
        return islem.TokenBirimKodu(unitCode);
    } catch (...) {
        return unitCode;
    }
}

QString TECRUtility::CashBoxQrMetni(const QString &ecrUid) const
{
    const std::shared_ptr<const SessionValues> s = Oturum();
    if (s->CashBox.EntegratorTipi == tetToken3)
        return CashBoxQrAdresi + QStringLiteral("Ticket?chb=") + s->CashBox.TERMINALID +
               QStringLiteral("&extnum=") + ecrUid;
    return CashBoxQrAdresi + ecrUid;
}
