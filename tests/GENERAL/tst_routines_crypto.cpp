#include <gtest/gtest.h>

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include "QtPrinters.h"

#include "RoutinesCrypto.h"
#include "TestFixtures.h"
#include "app/Deployment.h"
#include "app/IniFile.h"

// The expected texts were made with the openssl command line (des-ede3-cbc)
// under the default deployment keys.
TEST(Crypto, StoredParameterPasswordsAreDeciphered)
{
    TempProgramFolder folder;
    EXPECT_EQ(ParametreSifresiniCoz(QStringLiteral("+8JhjMzo+2qrl5TX0rWP+w==")),
              QStringLiteral("Şifre-123"));
    EXPECT_EQ(ParametreSifresiniCoz(QStringLiteral("LVOB4KQQjcp4DxCsaaWVWg==")),
              QStringLiteral("12345678"));
    // Values stored in the clear, or under another key, keep working as they are.
    for (const char *plain : {"Sifre123", "", "not base64!", "AAAAAAAAAAA=", "QUJD"})
        EXPECT_EQ(ParametreSifresiniCoz(QString::fromLatin1(plain)), QString::fromLatin1(plain));

    const QString path = Deployment::FilePath();
    ASSERT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFileInfo(path).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    IniFile ini;
    ASSERT_TRUE(ini.Load(path));
    EXPECT_EQ(ini.Value(QStringLiteral("Deployment"),
                        QString::fromLatin1(SifrelemeAyarlari::ParametreAnahtari))
                  .size(),
              32);
    EXPECT_EQ(
        ini.Value(QStringLiteral("Deployment"), QString::fromLatin1(SifrelemeAyarlari::ParametreIV))
            .size(),
        12);
}

TEST(Crypto, HeartbeatTokenUsesTheDeploymentKey)
{
    TempProgramFolder folder;
    const QString token = QStringLiteral("12;0001;2026-03-05 14:30:00;1.0.0.1");
    EXPECT_EQ(SinyalBelirteciSifrele(token),
              QStringLiteral("bG1WGTkXXwvbRJsH9erLGT3F360jnt9ojWa3tXvwZLmR13DES3YgRw=="));

    // The installation's own pair replaces the default.
    QByteArray key(24, '\x11'), iv(8, '\x22');
    ASSERT_TRUE(Deployment::SetValue(QString::fromLatin1(SifrelemeAyarlari::SinyalAnahtari),
                                     QString::fromLatin1(key.toBase64())));
    ASSERT_TRUE(Deployment::SetValue(QString::fromLatin1(SifrelemeAyarlari::SinyalIV),
                                     QString::fromLatin1(iv.toBase64())));
    const QString mine = SinyalBelirteciSifrele(token);
    QByteArray plain;
    ASSERT_TRUE(UcluDesCoz(key, iv, QByteArray::fromBase64(mine.toLatin1()), plain));
    EXPECT_EQ(plain, token.toLatin1());

    // A broken key never lets the token out in the clear.
    ASSERT_TRUE(Deployment::SetValue(QString::fromLatin1(SifrelemeAyarlari::SinyalAnahtari),
                                     QStringLiteral("c2hvcnQ=")));
    EXPECT_EQ(SinyalBelirteciSifrele(token), QString());
}

TEST(Crypto, TripleDesRefusesBadKeysAndPadding)
{
    const QByteArray key(24, 'k'), iv(8, 'v');
    QByteArray cipher, plain;
    ASSERT_TRUE(UcluDesSifrele(key, iv, QByteArrayLiteral("exactly8"), cipher));
    EXPECT_EQ(cipher.size(), 16) << "a full block of padding follows a full block";
    ASSERT_TRUE(UcluDesCoz(key, iv, cipher, plain));
    EXPECT_EQ(plain, QByteArrayLiteral("exactly8"));
    EXPECT_FALSE(UcluDesSifrele(key.left(16), iv, "x", cipher));
    EXPECT_FALSE(UcluDesSifrele(key, iv.left(7), "x", cipher));
    EXPECT_FALSE(UcluDesCoz(key, iv, QByteArray(8, '\0'), plain));
}

TEST(Crypto, Md5AndGuids)
{
    QBuffer buffer;
    buffer.setData("abc");
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    buffer.seek(2);
    EXPECT_EQ(AkisMd5Hesapla(buffer), QStringLiteral("900150983CD24FB0D6963F7D28E17F72"));
    QBuffer empty;
    empty.open(QIODevice::ReadOnly);
    EXPECT_EQ(AkisMd5Hesapla(empty), QStringLiteral("D41D8CD98F00B204E9800998ECF8427E"));

    const QUuid a = GuidOlustur(), b = GuidOlustur();
    EXPECT_FALSE(a.isNull());
    EXPECT_NE(a, b);
    EXPECT_EQ(a.version(), QUuid::Random);
}
