#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "LogMasking.h"

TEST(LogMasking, EverySecretMemberAtAnyDepth)
{
    struct Case
    {
        const char *in, *out;
    };
    for (
        const Case &c : {
            // ZeroMQ login, REST JSON credentials, Webkassa token, Ashburn session.
            Case{R"({"parameters":{"pin":"1234","role":"admin"},"operationId":"toLogin"})",
                 R"({"parameters":{"pin":"******","role":"admin"},"operationId":"toLogin"})"},
            Case{R"({"operation":"sale","username":"kasa","password":"s3cr\"t","data":{}})",
                 R"({"operation":"sale","username":"kasa","password":"******","data":{}})"},
            Case{R"({"Token":"abc","CashboxUniqueNumber":"SWK1"})",
                 R"({"Token":"******","CashboxUniqueNumber":"SWK1"})"},
            Case{
                R"({"licenseToken":"L","alias":"T1","accessToken":"A","access_token":"B"})",
                R"({"licenseToken":"******","alias":"T1","accessToken":"******","access_token":"******"})"},
            // A number, an object or an array under a secret name goes as a whole.
            Case{R"([{"pincode":4321},{"ApiKey":{"k":"v"}},{"PASSWORD":[1,2]}])",
                 R"([{"pincode":"******"},{"ApiKey":"******"},{"PASSWORD":"******"}])"},
            // Escapes in the name or the value do not hide a secret.
            Case{R"({"pass\u0077ord":"x","d":{"to\u006ben":"y"}})",
                 R"({"password":"******","d":{"token":"******"}})"},
            // Card numbers keep their first six and last four digits.
            Case{R"({"CardNo":"4111111111111111","pan":"5400 0000 0000 0003","cardNo":"123456"})",
                 R"({"CardNo":"411111******1111","pan":"5400 00** **** 0003","cardNo":"123456"})"},
            // Names that merely contain a secret word stay, and member order stays.
            Case{R"({"pinned":1,"tokenCount":2,"b":null,"a":12.50})",
                 R"({"pinned":1,"tokenCount":2,"b":null,"a":12.50})"},
        }) {
        EXPECT_EQ(MaskJsonSecrets(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(LogMasking, TextsThatAreNotJsonAndLogLines)
{
    EXPECT_EQ(MaskJsonSecrets(QString()), QString());
    EXPECT_EQ(MaskJsonSecrets(QStringLiteral("<html>502 Bad Gateway</html>")),
              QStringLiteral("<html>502 Bad Gateway</html>"));
    // Masked first, compacted afterwards as the device log wants it.
    EXPECT_EQ(MaskedLogText(QStringLiteral("{ \"password\" : \"a b\",\n \"name\": \"Ali Veli\" }")),
              QStringLiteral("{\"password\":\"******\",\"name\":\"AliVeli\"}"));

    for (const char *name : {"pin", "PinCode", "password", "Token", "access_token", "accessToken",
                             "licenseToken", "apikey"}) {
        EXPECT_TRUE(SecretMemberNames().contains(QString::fromUtf8(name), Qt::CaseInsensitive))
            << name;
    }
    EXPECT_EQ(MaskCardNumber(QStringLiteral("1234567890")), QStringLiteral("1234567890"));
    EXPECT_EQ(MaskCardNumber(QStringLiteral("12345678901")), QStringLiteral("123456*8901"));
    EXPECT_EQ(MaskCardNumber(QStringLiteral("**** **** **** 1111")),
              QStringLiteral("**** **** **** 1111"));
}
