#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The two SMTP senders of the cash-box error mail. Both authenticate with the
// sender address as user name (AUTH LOGIN), catch every error and return true
// only when the server accepted the mail. `ekDosya` empty: no attachment.

// Explicit TLS (STARTTLS) is required and the server's certificate verified;
// a private CA named in "Deployment.cfg" (MailCaCertificates) is trusted too.
bool TlsIleMailGonder(const QString &gonderen, const QString &yanitAdresi, const QString &alicilar,
                      const QString &sifre, const QString &port, const QString &sunucu,
                      const QString &ekDosya, const QString &govde, const QString &konu);
// The sender for servers set up without TLS: it still secures the session
// when the server offers STARTTLS, and sends the password over a plain session
// only when "Deployment.cfg" allows it (MailPlainAuthAllowed 1).
bool DuzMailGonder(const QString &gonderen, const QString &yanitAdresi, const QString &alicilar,
                   const QString &sifre, const QString &port, const QString &sunucu,
                   const QString &ekDosya, const QString &govde, const QString &konu);

// The message as it goes to the server: headers, the body in iso-8859-9
// (quoted-printable, so long lines are split), the attachment in Base64.
struct TMailMesaji
{
    QString gonderen;
    QString gonderenAdi; // display name; empty for none
    QString yanitAdresi;
    QStringList alicilar;
    QString konu;
    QString govde;
    QString ekDosya;    // path of the file to attach; empty for none
    QString ekDosyaAdi; // name shown for the attachment
};
QByteArray MailMetniOlustur(const TMailMesaji &m, QString *hata = nullptr);

// "a@x, b@y" → {"a@x", "b@y"}.
QStringList MailAlicilari(const QString &liste);
