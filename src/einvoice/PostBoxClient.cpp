/*
 * Sends one e-document through the postbox service in a closed exchange of login, send and logout.
 * Both public senders go through Gonder and differ only in the document kind, which picks the
 * parameter list. The session id lives in one global behind a mutex, so a session an earlier call
 * left open can still be closed by the next one. A guard object in Gonder does the closing logout,
 * whichever return is taken after the login.
 */
#include "PostBoxClient.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QMutex>

#include "EDocumentArchive.h"
#include "EInvoiceUsers.h"
#include "Logs.h"
#include "PostBoxService.h"
#include "Session.h"
#include "app/Text.h"

namespace {

// Held for a single read or write of g_oturum, so no service call runs under it.
QMutex g_lock;
QString g_oturum; // strDiaLogoWSSessionId: used by the send thread only

QString Oturum()
{
    QMutexLocker l(&g_lock);
    return g_oturum;
}

void OturumuSakla(const QString &oturum)
{
    QMutexLocker l(&g_lock);
    g_oturum = oturum;
}

QString GirisHatasi()
{
    return Tr("Servis bağlantısı kurulamadı.");
}

void Logla(const QString &metin)
{
    // Operation names and reasons only: the bodies carry the credentials.
    WriteDebugLog(QStringLiteral("IPostBoxService: ") + metin);
}

// Closes the kept session; its errors are always ignored.
void CikisYap(IPostBoxService &servis)
{
    // Works on a copy, so the lock is free during the network call. The kept id is not cleared
    // here: after the closing logout it can still be read through PostaKutusuOturumu, and the next
    // exchange logs it out once more before it forgets it.
    const QString oturum = Oturum();
    if (oturum.isEmpty())
        return;
    servis.Logout(oturum);
}

// The login record: the program's title, the integrator's credentials, the version.
SoapRecord GirisKaydi(const SessionValues &s)
{
    SoapRecord login(QStringLiteral("LoginType"));
    login.Set(QStringLiteral("appStr"), QGuiApplication::applicationDisplayName());
    login.Set(QStringLiteral("passWord"), s.EInv.USERPWD);
    login.Set(QStringLiteral("userName"), s.EInv.USERNAME);
    login.Set(QStringLiteral("version"), ProgramVersiyonuGetir());
    return login;
}

TGonderimSonucu Gonder(TEBelgeTuru tur, const TGonderimGirdisi &girdi, QString &hata)
{
    // The snapshot is held for the whole exchange, so the credentials and the e-mail come from one
    // state even if the session changes meanwhile. Without a session, default values are used.
    const std::shared_ptr<const SessionValues> s = SessionSnapshot();
    const SessionValues bos;
    const SessionValues &ayar = s ? *s : bos;
    IPostBoxService servis(PostaKutusuServisAdresi());
    // However the exchange ends, the session it opened is closed.
    struct Kapanis
    {
        // The guard is declared after servis and so destroyed before it, which keeps this
        // reference valid during the closing logout.
        IPostBoxService &servis;
        bool acik = false;
        ~Kapanis()
        {
            if (acik)
                CikisYap(servis);
        }
    } kapanis{servis};

    // The logout needs the old id, so the clearing has to come second.
    CikisYap(servis);
    OturumuSakla(QString());
    bool girisSonucu = false;
    QString oturum;
    const SoapReply giris = servis.Login(GirisKaydi(ayar), girisSonucu, oturum);
    OturumuSakla(oturum);
    // Set before the outcome is looked at, so the returns below all pass through the logout. If
    // the login gave no id, CikisYap does nothing.
    kapanis.acik = true;
    // A transport failure ends the run, which writes the one log line.
    if (!giris.Ok() && giris.error != SoapError::Fault) {
        hata = QStringLiteral("Login: ") + giris.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    // A fault and an answer that says false end alike. A fault's own text goes to the debug log
    // only; the caller gets the general message.
    if (!giris.Ok() || !girisSonucu) {
        Logla(QStringLiteral("Login refused") +
              (giris.Ok() ? QString() : QStringLiteral(": ") + giris.errorText));
        hata = GirisHatasi();
        return TGonderimSonucu::Red;
    }

    TBelgeArsivi arsiv;
    if (!BelgeArsiviHazirla(girdi, arsiv, hata))
        return TGonderimSonucu::AktarimHatasi;
    const QStringList parametreler =
        tur == TEBelgeTuru::EFatura
            ? QStringList{QStringLiteral("DOCUMENTTYPE=EINVOICE"), QStringLiteral("SIGNED=0")}
            : QStringList{QStringLiteral("DOCUMENTTYPE=EARCHIVE"),
                          QStringLiteral("ALIAS=urn:mail:") + ayar.EInv.EMAIL,
                          QStringLiteral("SIGNED=0")};
    SoapRecord ikili(QStringLiteral("base64BinaryData"));
    ikili.Set(QStringLiteral("Value"), arsiv.Baytlar);
    SoapRecord belge(QStringLiteral("DocumentType"));
    belge.SetRecord(QStringLiteral("binaryData"), ikili);
    belge.Set(QStringLiteral("fileName"), arsiv.Ad);
    belge.Set(QStringLiteral("hash"), arsiv.Ozet);

    SoapRecord sonuc;
    qint64 refId = 0;
    const SoapReply gonderim = servis.SendDocument(oturum, parametreler, belge, sonuc, refId);
    // A refusal of the send itself; on a repeat it may say the service holds it already.
    if (gonderim.error == SoapError::Fault) {
        hata = gonderim.errorText;
        return GonderimReddi(girdi, hata, QStringLiteral("IPostBoxService"));
    }
    if (!gonderim.Ok()) {
        hata = QStringLiteral("SendDocument: ") + gonderim.errorText;
        return TGonderimSonucu::AktarimHatasi;
    }
    // Text that is no number becomes 0 in toInt, so it does not pass as an acceptance.
    if (sonuc.Value(QStringLiteral("resultCode")).toInt() == 1 &&
        sonuc.Has(QStringLiteral("resultCode"))) {
        hata.clear();
        return TGonderimSonucu::Kabul;
    }
    hata = sonuc.Text(QStringLiteral("resultMsg"));
    return GonderimReddi(girdi, hata, QStringLiteral("IPostBoxService"));
}

} // namespace

TGonderimSonucu PostaKutusuEFaturaGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(TEBelgeTuru::EFatura, girdi, hataMetni);
}

TGonderimSonucu PostaKutusuEArsivGonder(const TGonderimGirdisi &girdi, QString &hataMetni)
{
    return Gonder(TEBelgeTuru::EArsiv, girdi, hataMetni);
}

void PostaKutusuGondericileriniKur()
{
    // The set is read, two entries are changed and the whole is written back, so senders installed
    // earlier for other integrators stay in place.
    TEBelgeGondericileri g = EBelgeGondericileri();
    g.PostaKutusuEFaturaGonder = &PostaKutusuEFaturaGonder;
    g.PostaKutusuEArsivGonder = &PostaKutusuEArsivGonder;
    EBelgeGondericileriniKur(g);
}

QString PostaKutusuOturumu()
{
    return Oturum();
}

// Forgets the id on this side only, without a logout; the next exchange then has no old session to
// close.
void PostaKutusuOturumunuUnut()
{
    OturumuSakla(QString());
}
