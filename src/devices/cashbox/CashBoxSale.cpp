// The cash-box sale and money-back document of the device facade, over the
// four transports of the integrator kinds.

#include "cashbox/CashBoxIslemi.h"

#include <QFileInfo>
#include <QProcess>
#include <QUuid>

#include "DeviceTiming.h"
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

bool TCashBoxIslemi::SatisYap(int belgeTipi, const QString &ustBelgeId, TCashBoxBelgeSonucu &sonuc)
{
    HatalariTemizle();
    bool result = false;
    bool mail = true;
    try {
        switch (m_c.EntegratorTipi) {
        case tetToken1:
            result = ZmqBelgesi(belgeTipi, ustBelgeId, sonuc, mail);
            break;
        case tetToken2:
            result = ImzaliBelgesi(belgeTipi, ustBelgeId, sonuc, mail);
            break;
        case tetToken3:
            result = WebkassaBelgesi(belgeTipi, ustBelgeId, sonuc);
            break;
        case tetToken4:
            result = RestJsonBelgesi(belgeTipi, ustBelgeId, sonuc, mail);
            break;
        }
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        result = false;
        mail = true;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        result = false;
        mail = true;
    }
    if (!result && mail)
        m_u.CashBoxHatayiMailGonder(m_u.pbl_strHataMesaji);
    return result;
}

bool TCashBoxIslemi::ZmqBelgesi(int belgeTipi, const QString &ustBelgeId,
                                TCashBoxBelgeSonucu &sonuc, bool &mail)
{
    // A refusal or a time-out ends the document at once, without mail.
    mail = false;
    Log(QStringLiteral("---- CashBoxSatisYap Start ----"));
    Log(QStringLiteral("Gönderilen : Connection Open"));
    bool result = false;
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
                Cevap c;
                if (ZmqIste(z, ZmqIstegi(QStringLiteral("createDocument"), &p), c,
                            m_c.ENDDELAY * 1000, kEndZamanAsimi)) {
                    if (c.code != 0) {
                        Hata(QString::number(c.code), c.message);
                    } else {
                        sonuc.strEcrUid = MetinOku(c.data, "document_id").trimmed();
                        sonuc.iEcrFicheNo = TamsayiOku(c.data, "document_number", 0);
                        sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
                        sonuc.iEcrShiftDocNo = TamsayiOku(c.data, "shift_document_number", 0);
                        result = true;
                    }
                }
            }
        }
    } catch (const IstekHatasi &e) {
        Log(QStringLiteral("Error Message : ") + e.metin);
        Hata(kIstekHatasi, e.metin);
        mail = true;
        result = false;
    } catch (const std::exception &e) {
        Log(QStringLiteral("Error Message : ") + QString::fromUtf8(e.what()));
        Hata(kIstekHatasi, QString::fromUtf8(e.what()));
        mail = true;
        result = false;
    }
    if (!result)
        HataSatiri();
    Log(QStringLiteral("Gönderilen : Connection Close"));
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    return result;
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

bool TCashBoxIslemi::ImzaliBelgesi(int belgeTipi, const QString &ustBelgeId,
                                   TCashBoxBelgeSonucu &sonuc, bool &mail)
{
    TImzaliBelgeGirdisi g;
    g.iade = IadeBelgesiMi(belgeTipi);
    g.ustBelgeId = ustBelgeId;
    g.belgeNo = QString::number(GunlukBelgeNoGetir(&Baglanti()));
    g.kasaKodu = m_s->KSCODE;
    g.kasiyer = m_s->CashierName;
    const QString compact = ImzaliBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme);

    Log(QStringLiteral("---- CashBoxSatisYap Start ----"));
    BaslangicDosyasiniCalistir();
    const QString yol = g.iade ? QStringLiteral("/refund") : QStringLiteral("/sale");
    const QString onEk = g.iade ? QStringLiteral("refund") : QStringLiteral("sale");
    const JsonValue cevap =
        JsonNesnesi(ImzaliGonderMetin(m_c.IPNO, m_c.PORTNO, yol, onEk, compact));
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    // Refusals and a missing document id end the document without mail.
    mail = false;
    if (MetinOku(cevap, "status") != QLatin1String("success")) {
        Hata(MetinOku(cevap, "code"), MetinOku(cevap, "message"));
        return false;
    }
    const QString id = MetinOku(cevap, "document_id").trimmed();
    if (id.isEmpty()) {
        Hata(kIstekHatasi, QStringLiteral("document_id is empty"));
        return false;
    }
    sonuc.strEcrUid = id;
    sonuc.iEcrFicheNo = TamsayiOku(cevap, "fiscalNum", 0);
    sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
    sonuc.iEcrShiftDocNo = 0;
    return true;
}

QString TCashBoxIslemi::TokenBirimKodu(const QString &unitCode)
{
    return TokenBirimKoduOku(Baglanti(), unitCode);
}

bool TCashBoxIslemi::WebkassaBelgesi(int belgeTipi, const QString &ustBelgeId,
                                     TCashBoxBelgeSonucu &sonuc)
{
    // The login's own failure is mailed by it; the check carries whatever token is current.
    m_u.CashBoxCihazaBaglan();
    Log(QStringLiteral("--- Token3 Check Start ---"));
    TWebkassaGirdisi g;
    g.iade = IadeBelgesiMi(belgeTipi);
    g.token = m_u.CashBoxErisimAnahtari;
    g.kasaNo = m_c.TERMINALID;
    g.belgeId = GuidOlustur().toString(QUuid::WithoutBraces).toUpper();
    const JsonValue check = WebkassaCheck(g, m_u.dxMemSatis, m_u.dxMemOdeme,
                                          [this](const QString &u) { return TokenBirimKodu(u); });
    const HttpReply r =
        RestGonder(RestAdresi(m_c.IPNO, QStringLiteral("/api/Check")), check, kJson);
    bool result = false;
    if (Basarili(r.status)) {
        const JsonValue kok = JsonNesnesi(r.Text());
        const JsonValue *data = kok.Find(QStringLiteral("Data"));
        if (data && data->IsObject()) {
            sonuc.strEcrUid = g.belgeId;
            sonuc.iEcrFicheNo = TamsayiOku(*data, "CheckOrderNumber", 0);
            sonuc.iEcrZNo = TamsayiOku(*data, "ShiftNumber", 0);
            sonuc.iEcrShiftDocNo = 0;
            HatalariTemizle();
            result = true;
        }
        const JsonValue *errors = kok.Find(QStringLiteral("Errors"));
        if (errors && errors->IsArray()) {
            // Errors beside the data still refuse the check, even none at all.
            result = false;
            QString kod = m_u.pbl_strHataKodu, metin = m_u.pbl_strHataMesaji;
            WebkassaHatalari(kok, kod, metin);
            Hata(kod, metin);
        }
    }
    Log(QStringLiteral("----- Token3 Check End -----"));
    if (result) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (Tekrarla(QStringLiteral("----- Token3 Check Retry ("))) {
        TCashBoxIslemi yeniden(m_u);
        result = yeniden.SatisYap(belgeTipi, ustBelgeId, sonuc);
    }
    return result;
}

bool TCashBoxIslemi::RestJsonBelgesi(int belgeTipi, const QString &ustBelgeId,
                                     TCashBoxBelgeSonucu &sonuc, bool &mail)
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
    const HttpReply r = RestGonder(RestAdresi(m_c.IPNO, QString()),
                                   RestJsonBelge(g, m_u.dxMemSatis, m_u.dxMemOdeme), kJsonUtf8);
    bool result = false;
    bool reddedildi = false;
    if (Basarili(r.status)) {
        const Cevap c = CevabiOku(r.Text());
        if (!c.dataVar || c.code != 0) {
            Hata(QString::number(c.code), c.message);
            reddedildi = true;
        } else {
            sonuc.strEcrUid = MetinOku(c.data, "document_id").trimmed();
            sonuc.iEcrFicheNo = TamsayiOku(c.data, "document_number", 0);
            sonuc.iEcrZNo = EcrZNoGetir(&Baglanti());
            sonuc.iEcrShiftDocNo = TamsayiOku(c.data, "shift_document_number", 0);
            HatalariTemizle();
            result = true;
        }
    }
    Log(QStringLiteral("----- CashBoxSatisYap End -----"));
    if (result) {
        m_u.pbl_iInlineRetryCount = 0;
    } else if (reddedildi) {
        // The service refused the document: no repeat, no mail.
        mail = false;
    } else if (Tekrarla(QStringLiteral("----- CashBoxSatisYap Retry ("))) {
        TCashBoxIslemi yeniden(m_u);
        result = yeniden.SatisYap(belgeTipi, ustBelgeId, sonuc);
    }
    return result;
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
