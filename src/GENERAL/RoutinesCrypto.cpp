/*
 * Makes GUIDs and MD5 digests, runs 3DES for stored passwords and the heartbeat token, and checks
 * signatures with OpenSSL. The password and token paths both get key and IV from the deployment
 * settings through KeyPair and end in Run3Des, but fail differently: the first hands its input
 * back, the second gives an empty text. ImzaDogrula uses none of this and takes its key from the
 * caller.
 */
#include "RoutinesCrypto.h"

#include <memory>

#include <QCryptographicHash>
#include <QIODevice>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include "Logs.h"
#include "RoutinesText.h"
#include "app/Deployment.h"

namespace SifrelemeAyarlari {
const char *const ParametreAnahtari = "ParameterPasswordKey";
const char *const ParametreIV = "ParameterPasswordIV";
const char *const SinyalAnahtari = "HeartbeatKey";
const char *const SinyalIV = "HeartbeatIV";
} // namespace SifrelemeAyarlari

namespace {

// Defaults written into "Deployment.cfg" on first use; an installation puts
// the pairs of its head office there.
const char *const kDefaultParameterKey = "mY1T3k0r9Bq2ZsVx7LwE4nHcRuAiGdPf";
const char *const kDefaultParameterIv = "Qm4uR2vT8yW=";
const char *const kDefaultHeartbeatKey = "Hb7Kq2NwX9cLp4ZtR1mVy6SdJ8gFa3Ue";
const char *const kDefaultHeartbeatIv = "Tz3oP7kM1cE=";

// Succeeds only when both settings are strict Base64 and decode to 24 and 8 bytes: 32 characters
// without padding give 24 bytes, 12 characters ending in one "=" give 8. After a false result the
// outputs may be partly filled and must not be used.
bool KeyPair(const char *keyName, const char *keyDefault, const char *ivName, const char *ivDefault,
             QByteArray &key, QByteArray &iv)
{
    const auto decode = [](const QString &text, QByteArray &out) {
        const auto r = QByteArray::fromBase64Encoding(text.trimmed().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        out = r.decoded;
        return bool(r);
    };
    return decode(Deployment::Value(QString::fromLatin1(keyName), QString::fromLatin1(keyDefault)),
                  key) &&
           decode(Deployment::Value(QString::fromLatin1(ivName), QString::fromLatin1(ivDefault)),
                  iv) &&
           key.size() == 24 && iv.size() == 8;
}

bool Run3Des(bool encrypt, const QByteArray &key, const QByteArray &iv, const QByteArray &in,
             QByteArray &out)
{
    // OpenSSL gets bare pointers and reads 24 and 8 bytes from them, so shorter arrays would be
    // read past their end.
    if (key.size() != 24 || iv.size() != 8)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    if (EVP_CipherInit_ex(ctx.get(), EVP_des_ede3_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        return false;
    // Padding adds 1 to 8 bytes when enciphering, so 16 bytes in give 24 out; the 16 spare bytes
    // cover that.
    QByteArray buffer(in.size() + 16, Qt::Uninitialized);
    int written = 0;
    int tail = 0;
    auto *o = reinterpret_cast<unsigned char *>(buffer.data());
    // The final call writes behind the bytes already produced. When deciphering it also checks the
    // padding, so damaged data or a wrong key usually fails there.
    if (EVP_CipherUpdate(ctx.get(), o, &written,
                         reinterpret_cast<const unsigned char *>(in.constData()),
                         int(in.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.get(), o + written, &tail) != 1)
        return false;
    buffer.truncate(written + tail);
    // Assigned only on success; a failed run leaves the caller's array as it was.
    out = buffer;
    return true;
}

} // namespace

QUuid GuidOlustur()
{
    return QUuid::createUuid();
}

QString AkisMd5Hesapla(QIODevice &stream)
{
    if (!stream.isReadable())
        return QString();
    // A seekable stream is rewound so that the digest covers all of it; a sequential one is hashed
    // from where it stands. Either way the stream has been read to its end afterwards.
    if (!stream.isSequential())
        stream.seek(0);
    QCryptographicHash hash(QCryptographicHash::Md5);
    if (!hash.addData(&stream))
        return QString();
    return QString::fromLatin1(hash.result().toHex().toUpper());
}

bool UcluDesSifrele(const QByteArray &key, const QByteArray &iv, const QByteArray &plain,
                    QByteArray &cipher)
{
    return Run3Des(true, key, iv, plain, cipher);
}

bool UcluDesCoz(const QByteArray &key, const QByteArray &iv, const QByteArray &cipher,
                QByteArray &plain)
{
    return Run3Des(false, key, iv, cipher, plain);
}

QString ParametreSifresiniCoz(const QString &base64Text)
{
    QByteArray key, iv;
    if (!KeyPair(SifrelemeAyarlari::ParametreAnahtari, kDefaultParameterKey,
                 SifrelemeAyarlari::ParametreIV, kDefaultParameterIv, key, iv))
        return base64Text;
    const auto cipher = QByteArray::fromBase64Encoding(base64Text.trimmed().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    // CBC output is a non-empty run of whole 8-byte blocks. A clear password such as "abcd" is
    // valid Base64 but decodes to 3 bytes, so it is returned as it stands.
    if (!cipher || cipher.decoded.isEmpty() || cipher.decoded.size() % 8 != 0)
        return base64Text;
    QByteArray plain;
    if (!UcluDesCoz(key, iv, cipher.decoded, plain))
        return base64Text;
    return AnsiMetindenCevir(plain);
}

QString SinyalBelirteciSifrele(const QString &text)
{
    QByteArray key, iv, cipher;
    // Enciphering is tried only with a usable key pair; a failure of either step is logged and
    // gives the empty text.
    if (!KeyPair(SifrelemeAyarlari::SinyalAnahtari, kDefaultHeartbeatKey,
                 SifrelemeAyarlari::SinyalIV, kDefaultHeartbeatIv, key, iv) ||
        !UcluDesSifrele(key, iv, AnsiMetneCevir(text), cipher)) {
        WriteDebugLog(QStringLiteral("SinyalBelirteciSifrele: the heartbeat key of "
                                     "Deployment.cfg is not usable"));
        return QString();
    }
    return QString::fromLatin1(cipher.toBase64());
}

bool ImzaDogrula(const QByteArray &data, const QByteArray &signature,
                 const QByteArray &publicKeyPem, QString *error)
{
    // Returns false itself, so each refusal is a single return. On success `error` is not touched.
    const auto hata = [error](const char *text) {
        if (error)
            *error = QString::fromLatin1(text);
        return false;
    };
    if (publicKeyPem.trimmed().isEmpty())
        return hata("no public key");
    // The BIO reads the caller's bytes in place without copying them, so publicKeyPem must stay
    // unchanged while it is in use.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    if (!bio)
        return hata("out of memory");
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
    if (!key)
        return hata("the public key cannot be read");
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key.get()) != 1)
        return hata("the public key cannot verify");
    // The result is 1 for a match, 0 for a mismatch and possibly negative for other errors, hence
    // the comparison with 1 rather than a test for non-zero.
    const int ok = EVP_DigestVerify(
        ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()),
        size_t(signature.size()), reinterpret_cast<const unsigned char *>(data.constData()),
        size_t(data.size()));
    if (ok != 1)
        return hata("the signature does not match");
    return true;
}
