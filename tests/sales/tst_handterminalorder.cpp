/*
 * Follows a hand-terminal order file from its name to a path, from its text to TMobilSiparisSatiri
 * records, into the sales document and finally into the log folder. The plain tests call the path,
 * read and move functions alone on temporary files. The OrderFileLoad tests write a file with
 * Order or Yaz, run Load on it, then compare the document, the messages and the folders. A load
 * that ends in Yuklendi moves its file even if no line was accepted, while a refused or faulty
 * file stays where it was.
 */
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include "CurrencyLookups.h"
#include "HandTerminalOrder.h"
#include "TestFixtures.h"
#include "LineAddFixture.h"

namespace {

// The file is closed when f goes out of scope, so the contents are on disk on return. It is opened
// without text mode, which keeps the \r\n endings as given.
void Yaz(const QString &yol, const QByteArray &icerik)
{
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(icerik);
}

// An empty result means that the name is refused. Both kinds of slash count as separators, and the
// dot names and the empty name are refused too, so a result always stays directly inside the
// folder.
TEST(HandTerminalOrder, OnlyPlainNamesBecomePaths)
{
    const struct
    {
        const char *ad;
        const char *yol;
    } cases[] = {
        {"8690001.txt", "/el/8690001.txt"},
        {"../etc/passwd.txt", ""},
        {"a/b.txt", ""},
        {"a\\b.txt", ""},
        {"..", ""},
        {".", ""},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MobilSiparisDosyaYolu(QStringLiteral("/el/"), QString::fromUtf8(c.ad)),
                  QString::fromUtf8(c.yol))
            << c.ad;
    // A folder given without its closing slash gets one, while the "/el/" of the cases above does
    // not get a second.
    EXPECT_EQ(MobilSiparisDosyaYolu(QStringLiteral("/el"), QStringLiteral("1.txt")),
              QStringLiteral("/el/1.txt"));
}

TEST(HandTerminalOrder, FieldsAreReadByPositionAndAShortLineStopsTheReading)
{
    TempProgramFolder folder;
    const QString yol = folder.File(QStringLiteral("1.txt"));
    // Counted from 0, the positions are customer, item, barcode, quantity and price at 0 to 4, two
    // that are not checked here, six line discounts at 7 to 12, the document discount at 13 and
    // the currency at 14. So 5 and 1.5 are the first and last line discounts, and 3 is the
    // document discount.
    Yaz(yol, "120;55;8690001;2.5;10.75;x;y;5;0;0;0;0;1.5;3;USD\r\n"
             ";56;;1;4;;;;;;;;;;\r\n"
             "1;2;3\r\n"
             ";57;;1;4;;;;;;;;;;\r\n");
    QList<TMobilSiparisSatiri> satirlar;
    EXPECT_FALSE(MobilSiparisDosyasiniOku(yol, satirlar));
    // The third line has only three fields and ends the reading. The two lines before it stay in
    // the list although the result is false, and the well-formed fourth is not read.
    ASSERT_EQ(satirlar.size(), 2);
    const TMobilSiparisSatiri &s = satirlar[0];
    EXPECT_EQ(s.CariRef, QStringLiteral("120"));
    EXPECT_EQ(s.MalzemeRef, QStringLiteral("55"));
    EXPECT_EQ(s.Barkod, QStringLiteral("8690001"));
    EXPECT_DOUBLE_EQ(s.Miktar, 2.5);
    EXPECT_DOUBLE_EQ(s.BirimFiyat, 10.75);
    EXPECT_DOUBLE_EQ(s.SatirIndirimleri[0], 5);
    EXPECT_DOUBLE_EQ(s.SatirIndirimleri[5], 1.5);
    EXPECT_DOUBLE_EQ(s.BelgeIndirimi, 3);
    EXPECT_EQ(s.DovizKodu, QStringLiteral("USD"));
    EXPECT_TRUE(satirlar[1].Barkod.isEmpty());
    EXPECT_TRUE(satirlar[1].DovizKodu.isEmpty());

    EXPECT_FALSE(MobilSiparisDosyasiniOku(folder.File(QStringLiteral("yok.txt")), satirlar));
}

// The same name is moved three times. The first file keeps it, and the later ones become "5
// (1).txt" and "5 (2).txt".
TEST(HandTerminalOrder, AMovedFileNeverOverwritesAnEarlierOne)
{
    TempProgramFolder folder;
    const QString log = folder.File(QStringLiteral("Log"));
    for (int i = 0; i < 3; ++i) {
        const QString yol = folder.File(QStringLiteral("5.txt"));
        Yaz(yol, QByteArray::number(i));
        ASSERT_TRUE(MobilSiparisDosyasiniTasi(yol, log));
        EXPECT_FALSE(QFile::exists(yol));
    }
    // Sorted by name, the numbered files come first because a space sorts before a dot.
    const QStringList dosyalar = QDir(log).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(dosyalar, (QStringList{QStringLiteral("5 (1).txt"), QStringLiteral("5 (2).txt"),
                                     QStringLiteral("5.txt")}));
    QFile ilk(QDir(log).filePath(QStringLiteral("5.txt")));
    ASSERT_TRUE(ilk.open(QIODevice::ReadOnly));
    // The contents written in the first round show that the later moves left the first file alone.
    EXPECT_EQ(ilk.readAll(), QByteArray("0"));
}

} // namespace

// The order load on a demo store: the file in the hand-terminal folder of a
// private program folder, the screen made of the line-add fixture's values.
namespace {

class OrderFileLoad : public SatisGirisiTest
{
protected:
    void SetUp() override
    {
        SatisGirisiTest::SetUp();
        QDir().mkpath(m_folder.File(QStringLiteral("El")));
        // The closing slash is needed, as Order and Moved append the file name directly.
        Session().ELTERMINALDIR = m_folder.File(QStringLiteral("El/"));
        Session().PointInfCntAcik = false;
        // Comes after the session values are set, so that the published session holds them.
        PublishSession();
        m_ekran.SatisaHazirla = nullptr;
        // Records each customer shown as "name/type"; the length of the list then tells how often
        // the load showed one.
        m_siparisEkrani.MusteriyiGoster = [this](const TMobilSiparisMusterisi &m) {
            m_kartNo = m.KartNo;
            m_gosterilen << m.AdSoyad + QLatin1Char('/') + m.MusteriTipi;
        };
    }

    // Lines of "customer;itemref;barcode;quantity;price;document discount;currency".
    QString Order(const QString &name, const QStringList &lines)
    {
        QByteArray text;
        for (const QString &l : lines) {
            // Seven parts are read by index, so a line must keep its last semicolon even without a
            // currency.
            const QStringList f = l.split(QLatin1Char(';'));
            // Spreads the short form over the file's positions: two empty fields and six zero line
            // discounts go between the price and the document discount.
            // "2001;1002;8691234010013;2;10;0;" becomes
            // "2001;1002;8691234010013;2;10;;;0;0;0;0;0;0;0;".
            text += QStringList{f[0], f[1],      f[2],      f[3],
                                f[4], QString(), QString(), QStringLiteral("0;0;0;0;0;0"),
                                f[5], f[6]}
                        .join(QLatin1Char(';'))
                        .toUtf8() +
                    "\r\n";
        }
        Yaz(Session().ELTERMINALDIR + name, text);
        return name;
    }

    // Only the name is passed; the folder comes from the session, as it does for Order.
    TMobilSiparisSonucu Load(const QString &name)
    {
        return MobilSiparisDosyasiniYukle(*m_belge, m_ekran, m_siparisEkrani, name);
    }

    // One text per document line, such as "1003 x1.5 @30", so that item, quantity, price and order
    // are compared in one step.
    QStringList Lines() const
    {
        QStringList rows;
        for (int i = 0; i < Satirlar(); ++i)
            rows << QStringLiteral("%1 x%2 @%3")
                        .arg(Alan(i, "ITEMREF").toInt())
                        .arg(Alan(i, "AMOUNT").toDouble())
                        .arg(Alan(i, "PRICE").toDouble());
        return rows;
    }

    // Both halves are needed: a copy would leave the file in its folder, and a deletion would put
    // none in the log. It looks for the unchanged name, so it suits only the first move of a name.
    bool Moved(const QString &name) const
    {
        return !QFile::exists(Session().ELTERMINALDIR + name) &&
               QFile::exists(m_folder.File(QStringLiteral("Log/")) + name);
    }

    TempProgramFolder m_folder;
    TMobilSiparisEkrani m_siparisEkrani;
    QStringList m_gosterilen;
};

} // namespace

TEST_P(OrderFileLoad, TakesTheFirstCustomerAndPrefersTheBarcode)
{
    // The first line names item 1002 but carries the barcode of 1001, and 1001 is what must be
    // added. The second names another customer, who must not replace 2001. The third has no
    // barcode and falls back to its item reference.
    const QString name =
        Order(QStringLiteral("S1.txt"), {"2001;1002;8691234010013;2;10;0;",
                                         "2002;;8691234010020;1;20;0;", ";1003;;1.5;30;0;"});
    ASSERT_EQ(Load(name), TMobilSiparisSonucu::Yuklendi)
        << m_mesajlar.Texts().join(';').toStdString();
    EXPECT_TRUE(m_mesajlar.All().isEmpty()) << m_mesajlar.Texts().join(';').toStdString();
    EXPECT_EQ(m_gosterilen, QStringList{QStringLiteral("Ayşe Yılmaz/Şahıs")});
    EXPECT_EQ(m_belge->iMusteriKartCariRef, 2001);
    EXPECT_EQ(m_belge->SatisDurumu, 2);
    EXPECT_EQ(Lines(), (QStringList{"1001 x2 @10", "1002 x1 @20", "1003 x1.5 @30"}));
    EXPECT_EQ(Alan(0, "BARCODE").toString(), QStringLiteral("8691234010013"));
    // The entered quantity stands at 1 again and not at the file's last 1.5, which a following
    // entry would otherwise find there.
    EXPECT_DOUBLE_EQ(m_belge->GirilenMiktar, 1);
    EXPECT_TRUE(Moved(name));
}

TEST_P(OrderFileLoad, AParcelAddsItsContentsAndTheFileGoesOn)
{
    const QString name = Order(QStringLiteral("K1.txt"),
                               {";;8691234012017;1;389.40;0;", ";;8691234010068;1;250;5;"});
    ASSERT_EQ(Load(name), TMobilSiparisSonucu::Yuklendi)
        << m_mesajlar.Texts().join(';').toStdString();
    const QStringList lines = Lines();
    // The parcel's contents and the tea, then the file's 5 % document discount.
    ASSERT_EQ(lines.size(), 7);
    EXPECT_EQ(lines.mid(0, 4).join(QLatin1Char(',')).count(QLatin1Char('@')), 4);
    EXPECT_EQ(lines.at(4), QStringLiteral("1006 x1 @250"));
    EXPECT_EQ(Alan(5, "LINETYPE").toInt(), int(stAraToplamAyraci));
    EXPECT_EQ(Alan(6, "LINETYPE").toInt(), int(stBelgeIndirimi));
    // The 5 comes from the second line of the file; the first line gives 0.
    EXPECT_DOUBLE_EQ(Alan(6, "RATE").toDouble(), 5);
    EXPECT_TRUE(Moved(name));
}

TEST_P(OrderFileLoad, LinesFailingTheVatDepartmentAddNothingButTheFileIsMoved)
{
    const QString name =
        Order(QStringLiteral("V1.txt"), {";;8691234017012;1;9.90;5;", ";;8691234017012;2;9.90;5;"});
    ASSERT_EQ(Load(name), TMobilSiparisSonucu::Yuklendi);
    EXPECT_EQ(Satirlar(), 0);
    // One message for each line shows that the second is still tried after the first has failed.
    // The 5 % document discount adds no line either when there is nothing to discount.
    EXPECT_EQ(m_mesajlar.Texts(), QStringList(2, QStringLiteral("Hatalı KDV departmanı.")));
    EXPECT_TRUE(Moved(name));
}

TEST_P(OrderFileLoad, APriceInAThirdCurrencyIsConvertedAndCarriesItsRate)
{
    const double usd = DovizKuruGetir(QStringLiteral("USD"), &Store());
    // With a rate of 0 the price check below would also accept a price of 0.
    ASSERT_GT(usd, 0);
    ASSERT_EQ(Load(Order(QStringLiteral("D1.txt"), {";;8691234010013;1;2;0;USD"})),
              TMobilSiparisSonucu::Yuklendi);
    ASSERT_EQ(Satirlar(), 1);
    // PRICE holds the converted amount, while CURRSELLPRICE keeps the 2 of the file and
    // SELLCURRRATE the rate between them. At a rate of 30 the price would be 60.
    EXPECT_NEAR(Alan(0, "PRICE").toDouble(), 2 * usd, 1e-6);
    EXPECT_DOUBLE_EQ(Alan(0, "CURRSELLPRICE").toDouble(), 2);
    EXPECT_DOUBLE_EQ(Alan(0, "SELLCURRRATE").toDouble(), usd);
}

TEST_P(OrderFileLoad, RefusesWhatItMustNotRead)
{
    // This file really exists one level above the order folder, so "../gizli.txt" is refused for
    // its name and not because nothing is there. The message is the same as for a missing file.
    Yaz(m_folder.File(QStringLiteral("gizli.txt")), ";;8691234010013;1;2;;;0;0;0;0;0;0;0;\r\n");
    const struct
    {
        const char *name;
        const char *message;
    } cases[] = {
        {"../gizli.txt", "../gizli.txt dosyası bulunamadı."},
        {"yok.txt", "yok.txt dosyası bulunamadı."},
    };
    for (const auto &c : cases) {
        m_mesajlar.Clear();
        EXPECT_EQ(Load(QString::fromUtf8(c.name)), TMobilSiparisSonucu::Reddedildi) << c.name;
        EXPECT_EQ(m_mesajlar.Texts(), QStringList{QString::fromUtf8(c.message)});
    }
    EXPECT_EQ(Satirlar(), 0);
    EXPECT_TRUE(QFile::exists(m_folder.File(QStringLiteral("gizli.txt"))));

    // An open sale keeps the file for later.
    const QString name = Order(QStringLiteral("A1.txt"), {";;8691234010013;1;10;0;"});
    // One line from an ordinary entry makes the screen busy. The refusal must leave that line
    // alone and the file in its folder.
    ASSERT_TRUE(Ekle(QStringLiteral("8691234010020"), 1));
    m_mesajlar.Clear();
    EXPECT_EQ(Load(name), TMobilSiparisSonucu::Reddedildi);
    EXPECT_EQ(m_mesajlar.Texts(),
              QStringList{QStringLiteral("Ekranda işlem varken belge getirilemez.")});
    EXPECT_EQ(Satirlar(), 1);
    EXPECT_TRUE(QFile::exists(Session().ELTERMINALDIR + name));
}

TEST_P(OrderFileLoad, AShortLineKeepsTheLinesBeforeItAndTheFile)
{
    const QString name = QStringLiteral("H1.txt");
    // The second line stops after four fields. What was read before it goes into the document, the
    // third line is never reached, and the file stays in place.
    Yaz(Session().ELTERMINALDIR + name,
        ";;8691234010013;1;10;;;0;0;0;0;0;0;0;\r\n;;8691234010020;1\r\n"
        ";;8691234010037;1;10;;;0;0;0;0;0;0;0;\r\n");
    EXPECT_EQ(Load(name), TMobilSiparisSonucu::DosyaHatali);
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("1001 x1 @10")});
    EXPECT_TRUE(QFile::exists(Session().ELTERMINALDIR + name));
}

TEST_P(OrderFileLoad, StockPoliciesOneAndTwoApplyButNeverTheOrderOne)
{
    // The head office holds 1 of every item; the file asks for 2.
    MerkezBakiyeSorgusunuKur([](int, int, bool &unreachable) {
        // The balance counts as known, so 1 in stock less 2 ordered gives -1 and the
        // negative-stock policy comes into play.
        unreachable = false;
        return 1.0;
    });
    const struct
    {
        int policy;
        int answer; // to the confirmation, 0 none asked
        int lines;
        const char *message;
    } cases[] = {
        {1, mrYes, 1, "Malzeme negatif stok seviyesine düşmektedir. İşleme devam edilecektir."},
        {1, mrNo, 0, "Malzeme negatif stok seviyesine düşmektedir. İşleme devam edilecektir."},
        {2, 0, 0, "Negatif stok seviyesine düşen malzeme satılamaz."},
        {3, 0, 1, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.policy);
        // Each case starts with a new document, so the expected line count does not include lines
        // of the case before. The new document has to be given the store connection again.
        m_belge = std::make_unique<TSatisBelgesi>();
        m_belge->LokalBaglantiyiAyarla(&Store());
        m_mesajlar.Clear();
        Session().NEGLEVELCTRL = c.policy;
        PublishSession();
        // An answer is queued only where a question is expected, so none is left over for a later
        // case.
        if (c.answer)
            m_mesajlar.Answer(c.answer);
        const QString name =
            Order(QStringLiteral("P%1.txt").arg(c.policy), {";;8691234010013;2;10;0;"});
        // A line turned down by the policy or by the answer still counts as a finished load.
        EXPECT_EQ(Load(name), TMobilSiparisSonucu::Yuklendi);
        EXPECT_EQ(Satirlar(), c.lines);
        EXPECT_EQ(m_mesajlar.Texts(),
                  c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        if (c.lines == 1) {
            // An accepted line has the default line type, also under policy 3, where it is added
            // without any message.
            EXPECT_EQ(Alan(0, "LINETYPE").toInt(), VarsayilanSatirTipi());
        }
    }
}

RUVO_ENGINE_TEST_SUITE(OrderFileLoad);
