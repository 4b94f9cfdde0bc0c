#pragma once

#include <QString>
#include <QUuid>

class QIODevice;

// A new random GUID (CONTROLGUID values and the like).
QUuid GuidOlustur();
// The MD5 digest of the whole stream as 32 upper-case hexadecimal characters;
// empty when the stream cannot be read.
QString AkisMd5Hesapla(QIODevice &stream);

// Deciphers a password stored in the parameter tables (Base64 of 3DES under the
// deployment's parameter-password key); a value stored in the clear, or any
// other failure, gives the input unchanged.
QString ParametreSifresiniCoz(const QString &base64Text);
// Enciphers the heartbeat token (3DES under the deployment's heartbeat key) as
// Base64; empty on failure, so the token never leaves in the clear.
QString SinyalBelirteciSifrele(const QString &text);

// The deployment settings that hold the keys and initialisation vectors (Base64).
namespace SifrelemeAyarlari {
extern const char *const ParametreAnahtari;
extern const char *const ParametreIV;
extern const char *const SinyalAnahtari;
extern const char *const SinyalIV;
} // namespace SifrelemeAyarlari

// 3DES-CBC with PKCS#7 padding (the CryptoAPI's 3DES key with an IV); false on
// a wrong key size, a wrong IV size or bad padding.
bool UcluDesSifrele(const QByteArray &key, const QByteArray &iv, const QByteArray &plain,
                    QByteArray &cipher);
bool UcluDesCoz(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher,
                QByteArray &plain);

// Whether `signature` is a valid SHA-256 signature of `data` under the PEM
// public key `publicKeyPem` (RSA or EC, as "openssl dgst -sha256 -sign" makes
// it); false with the reason otherwise.
bool ImzaDogrula(const QByteArray &data, const QByteArray &signature,
                 const QByteArray &publicKeyPem, QString *error = nullptr);
