/*
 * Runs the UBL invoice builder against documents kept in a real store, once for each database
 * engine the suite is given. A test fills an EDocumentStore::Document, AddDocument stores it and
 * hands back a reference, and the builder turns that reference and the store's settings into a
 * TUblBelgesi with a result code, an error text and the XML. The checks then parse the XML and
 * look at elements by local name, search the raw text, or write the bytes to the test's folder for
 * the schema check. The fixture makes the store and the style sheets before each test, because a
 * build stops when its sheet can't be read.
 */
#include <gtest/gtest.h>

#include <iostream>

#include <unistd.h>

#include <QDomDocument>

#include "EDocumentFixture.h"
#include "app/Deployment.h"

// The builder against a real store on each engine: golden documents of one
// fixture, the block rules, and every document checked by the UBL 2.1 schema.

namespace {

// The braces are part of the stored value. The document carries the key without them, as the test
// of kinds and keys checks for this GUID.
const QString kGuid1 = QStringLiteral("{6F9619FF-8B86-D011-B42D-00C04FC964FF}");
const QString kGuid2 = QStringLiteral("{0B3E8F12-4C2D-4E6A-9F1B-7A5C3D2E1F00}");

class UblBuilderTest : public EngineTest
{
protected:
    // The base class goes first, then the store for the engine in GetParam(), then the style
    // sheets that the builds embed.
    void SetUp() override
    {
        EngineTest::SetUp();
        m_store = std::make_unique<EDocumentStore>(GetParam());
        EDocumentStore::WriteStyleSheets();
    }
    // Reverse order of SetUp: the store is released before the base class takes down what was set
    // up ahead of it.
    void TearDown() override
    {
        m_store.reset();
        EngineTest::TearDown();
    }

    // The e-archive sale of the golden file: rates 8, 18 and 0, a line
    // discount of 10 per cent, a line surcharge, a document surcharge, printed
    // on a fiscal device, a person customer, a variant and a unit without a card.
    EDocumentStore::Document EArchiveSale() const
    {
        // The amounts include VAT, and base plus VAT gives the net total: 113.31 + 11.69 = 125,
        // which is also the sum of the line totals 20 + 50 + 20 + 35. Fields not set here keep the
        // defaults of the Document and Line types.
        EDocumentStore::Document d;
        d.receiptNr = QStringLiteral("BRA2026000000001");
        d.guid = kGuid1;
        // The '<' has to be escaped in the XML and the Turkish letter has to survive UTF-8, so
        // this text exercises both.
        d.explanation = QStringLiteral("Teşekkürler <3");
        d.ecrPrint = 1;
        d.ecrRegister = QStringLiteral("JH12345678");
        d.ecrZNo = 12;
        d.ecrFicheNo = 34;
        d.surcharge = 5.5;
        d.vatAmount = 11.69;
        d.vatBase = 113.31;
        d.netTotal = 125;
        // Its VAT is taken out of the total: 20 / 1.08 = 18.52 as the base, leaving 1.48. The
        // block test keeps just this line through lines.at(0), so it has to stay first.
        EDocumentStore::Line bread;
        bread.itemRef = 1;
        bread.vat = 8;
        bread.quantity = 2;
        bread.price = 10;
        bread.total = 20;
        bread.vatAmount = 1.48;
        bread.vatBase = 18.52;
        EDocumentStore::Line milk;
        milk.itemRef = 2;
        milk.unit = QStringLiteral("KG");
        milk.quantity = 1.25;
        milk.price = 40;
        milk.total = 50;
        milk.vatAmount = 6.86;
        milk.vatBase = 38.14;
        // The total is before the discount and the VAT after it: 10 per cent of 50 is 5, and 38.14
        // + 6.86 = 45.
        milk.discountRate = 10;
        milk.discount = 5;
        EDocumentStore::Line shirt;
        shirt.itemRef = 3;
        shirt.variantRef = 31;
        shirt.price = 20;
        shirt.total = 20;
        shirt.vatAmount = 3.05;
        shirt.vatBase = 16.95;
        // 12.5 per cent of 20 is 2.5. The line total stays 20, and so does the sum of base and
        // VAT, 16.95 + 3.05.
        shirt.surchargeRate = 12.5;
        shirt.surcharge = 2.5;
        EDocumentStore::Line water;
        water.itemRef = 4;
        water.unit = QStringLiteral("PAKET");
        water.vat = 0;
        water.quantity = 10;
        water.price = 3.5;
        water.total = 35;
        water.vatBase = 35;
        d.lines = {bread, milk, shirt, water};
        return d;
    }

    // The e-invoice of the golden file: a wholesale return to a company whose
    // tax number has a postbox label, with a document discount.
    EDocumentStore::Document EInvoiceReturn() const
    {
        EDocumentStore::Document d;
        d.type = 3;
        d.ficheType = 4;
        d.customer = QStringLiteral("900000000003");
        d.receiptNr = QStringLiteral("BRE2026000000007");
        d.guid = kGuid2;
        d.date = QDateTime(QDate(2026, 1, 2), QTime(9, 5, 0));
        // The document discount closes the gap between price and total: 5 x 21.45 = 107.25, less
        // 7.25 is 100.
        d.discounts = 7.25;
        d.vatAmount = 15.26;
        d.vatBase = 84.74;
        d.netTotal = 100;
        EDocumentStore::Line l;
        l.itemRef = 1;
        l.quantity = 5;
        l.price = 21.45;
        l.total = 100;
        l.vatAmount = 15.26;
        l.vatBase = 84.74;
        d.lines = {l};
        return d;
    }

    // Reads the settings afresh from the store at each call. A test that needs changed settings
    // calls UblBelgesiOlustur itself with its own copy.
    TUblBelgesi Build(int ref) { return UblBelgesiOlustur(m_store->Db(), ref, m_store->Ayarlar()); }

    // Writes the bytes of Baytlar(), not the text, so the schema check sees the byte-order mark
    // and line ends too. The file is closed when f goes out of scope, so it is complete once the
    // caller has the path. A second call with the same name replaces the content.
    QString WriteFile(const TUblBelgesi &b, const QString &name)
    {
        QString path = m_folder.File(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b.Baytlar());
        return path;
    }

    // The true asks Qt for namespace processing. Without it localName() is empty on each element,
    // and Elements() would find nothing. EXPECT is used because ASSERT can't stand in a function
    // that returns a value.
    static QDomDocument Parse(const TUblBelgesi &b)
    {
        QDomDocument doc;
        QString error;
        int line = 0;
        EXPECT_TRUE(doc.setContent(b.Metin, true, &error, &line))
            << error.toStdString() << " line " << line;
        return doc;
    }

    // The texts of every element of that local name, in document order.
    static QStringList Texts(const QDomDocument &doc, const QString &name)
    {
        QStringList out;
        for (const QDomElement &e : Elements(doc, name))
            out << e.text();
        return out;
    }
    // Compares local names, so the prefix doesn't matter, and collects matches at every depth.
    // Asking for "ID" therefore returns the invoice number together with the IDs of parties,
    // references and the rest.
    static QList<QDomElement> Elements(const QDomDocument &doc, const QString &name)
    {
        QList<QDomElement> out;
        // A std::function, because the lambda has to call itself by name. An element is added
        // before its children are visited, which gives document order; the tests rely on it when
        // they compare whole lists or take value(0).
        const std::function<void(const QDomElement &)> walk = [&](const QDomElement &e) {
            if (e.localName() == name)
                out << e;
            for (QDomElement c = e.firstChildElement(); !c.isNull(); c = c.nextSiblingElement())
                walk(c);
        };
        walk(doc.documentElement());
        return out;
    }

    // Held by pointer so that it can be made after the base class's SetUp and released before its
    // TearDown.
    std::unique_ptr<EDocumentStore> m_store;
};

// Gives an empty string when the file can't be opened, so a missing golden file shows up as a
// failed comparison against the built text.
QString Golden(const QString &name)
{
    QFile f(TestSourcePath(QStringLiteral("tests/einvoice/golden/") + name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST_P(UblBuilderTest, TheFixtureBuildsTheGoldenDocumentsThatTheSchemaAccepts)
{
    const struct
    {
        const char *golden;
        EDocumentStore::Document document;
    } cases[] = {{"earsiv.xml", EArchiveSale()}, {"efatura.xml", EInvoiceReturn()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const TUblBelgesi b = Build(m_store->AddDocument(c.document));
        // The rest of the loop needs a built document, so this one ends the test, with the
        // builder's own error text as the message.
        ASSERT_EQ(int(b.Sonuc), int(TUblSonucu::Olustu)) << b.Hata.toStdString();
        const QString path = WriteFile(b, QLatin1String(c.golden));
        // With this variable set the run records instead of checking: the golden file is replaced
        // before the comparison below reads it. The old file is removed first because QFile::copy
        // doesn't overwrite an existing one.
        if (qEnvironmentVariableIsSet("RUVO_WRITE_GOLDEN")) {
            const QString golden =
                TestSourcePath(QStringLiteral("tests/einvoice/golden/") + QLatin1String(c.golden));
            QFile::remove(golden);
            QFile::copy(path, golden);
        }
        // White space is evened out on both sides, so this comparison can't vouch for line ends.
        // The byte checks below do that.
        EXPECT_EQ(WhitespaceNormalised(b.Metin).toStdString(),
                  WhitespaceNormalised(Golden(QLatin1String(c.golden))).toStdString());
        EXPECT_VALID_UBL(path);

        // The file's form: UTF-8 with the byte-order mark, CR LF line ends,
        // the document element first.
        const QByteArray bytes = b.Baytlar();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF<Invoice "));
        EXPECT_TRUE(bytes.endsWith("</Invoice>\r\n"));
        // Equal counts mean that no LF stands without a CR before it.
        EXPECT_EQ(bytes.count("\n"), bytes.count("\r\n"));
    }
}

TEST_P(UblBuilderTest, KindKeysAndPartiesFollowTheDocument)
{
    const TUblBelgesi sale = Build(m_store->AddDocument(EArchiveSale()));
    const TUblBelgesi ret = Build(m_store->AddDocument(EInvoiceReturn()));
    QDomDocument s = Parse(sale);
    QDomDocument r = Parse(ret);

    EXPECT_EQ(s.documentElement().namespaceURI(),
              QStringLiteral("urn:oasis:names:specification:ubl:schema:xsd:Invoice-2"));
    EXPECT_EQ(Texts(s, QStringLiteral("ProfileID")), QStringList{QStringLiteral("EARSIVFATURA")});
    EXPECT_EQ(Texts(r, QStringLiteral("ProfileID")), QStringList{QStringLiteral("TEMELFATURA")});
    // A return goes as a sale, without a reference to the returned document.
    EXPECT_EQ(Texts(r, QStringLiteral("InvoiceTypeCode")), QStringList{QStringLiteral("SATIS")});
    EXPECT_TRUE(Texts(r, QStringLiteral("BillingReference")).isEmpty());
    // The key without braces is both the UUID and the style sheet's reference.
    const QString key = QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF");
    EXPECT_EQ(sale.BelgeAnahtari, key);
    EXPECT_EQ(Texts(s, QStringLiteral("UUID")), QStringList{key});
    EXPECT_TRUE(Texts(s, QStringLiteral("ID")).contains(key));
    EXPECT_EQ(Texts(s, QStringLiteral("ID")).value(0), QStringLiteral("BRA2026000000001"));
    // Each kind embeds its own style sheet.
    const auto sheet = [](const QDomDocument &d) {
        const QDomElement e = Elements(d, QStringLiteral("EmbeddedDocumentBinaryObject")).value(0);
        return std::make_pair(e.attribute(QStringLiteral("filename")),
                              QByteArray::fromBase64(e.text().toLatin1()));
    };
    EXPECT_EQ(sheet(s).first, QStringLiteral("earsiv.xslt"));
    EXPECT_EQ(sheet(r).first, QStringLiteral("efatura.xslt"));
    EXPECT_TRUE(sheet(s).second.contains("earsiv XXBELGENOXX"))
        << "the style sheet's bytes are embedded as they are, placeholders and all";

    // The run's values: the label and the tax number for the senders.
    EXPECT_EQ(ret.PostaKutusuEtiketi, QStringLiteral("urn:mail:defaultpk@gunes.example"));
    EXPECT_EQ(ret.MusteriVergiNo, QStringLiteral("1234567891"));
    EXPECT_EQ(ret.Tur, TEBelgeTuru::EFatura);
    EXPECT_EQ(sale.Tur, TEBelgeTuru::EArsiv);

    // Six fiscal references only on the printed sale.
    EXPECT_EQ(Texts(s, QStringLiteral("ID")).count(QStringLiteral("OKC_INFO")), 6);
    EXPECT_EQ(Texts(r, QStringLiteral("ID")).count(QStringLiteral("OKC_INFO")), 0);
    EXPECT_TRUE(Texts(s, QStringLiteral("DocumentType")).contains(QStringLiteral("E-ARSIV")));
    // A company has no person block and goes under "VKN"; the name keeps its ampersand.
    EXPECT_EQ(Elements(r, QStringLiteral("Person")).size(), 1); // the seller's
    // The parsed name has a plain ampersand, while the raw text checked next must hold it as an
    // entity. Both are needed to show that it was escaped exactly once.
    EXPECT_TRUE(Texts(r, QStringLiteral("Name"))
                    .contains(QStringLiteral("Güneş & Ortakları Gıda Ltd. Şti.")));
    EXPECT_TRUE(ret.Metin.contains(QStringLiteral("Güneş &amp; Ortakları")));
    EXPECT_TRUE(ret.Metin.contains(QLatin1String("<cbc:ID schemeID=\"VKN\">1234567891</cbc:ID>")));
    EXPECT_EQ(Elements(s, QStringLiteral("Person")).size(), 2);
}

TEST_P(UblBuilderTest, BlocksFollowTheTotalsRatesAndLines)
{
    // Each case starts from the e-archive sale and changes it. The lists are compared whole, so
    // they fix the number and order of the blocks as well as their values.
    struct Case
    {
        const char *name;
        std::function<void(EDocumentStore::Document &)> change;
        QStringList charges;     // ChargeIndicator of every allowance, in order
        QStringList percents;    // Percent of every document and line subtotal
        QStringList multipliers; // MultiplierFactorNumeric of the line allowances
    };
    const Case cases[] = {
        {"golden sale",
         [](EDocumentStore::Document &) {},
         {"true", "false", "false", "false", "false", "true", "false"},
         {"0.00", "8", "18", "8", "18", "18", "0"},
         {"0", "0.1", "0", "0.125", "0"}},
        {"no surcharge, no discount",
         [](EDocumentStore::Document &d) {
             d.surcharge = 0;
             d.discounts = 0;
             // Keeps only the bread. The header totals stay those of four lines, yet a single
             // subtotal at 8 is expected, so the rates come from the lines.
             d.lines = {d.lines.at(0)};
         },
         {"false", "false"},
         {"8", "8"},
         {"0"}},
        {"net total 0: one zero subtotal",
         [](EDocumentStore::Document &d) {
             d.netTotal = 0;
             d.lines = {d.lines.at(0)};
         },
         {"true", "false", "false"},
         {"0.00", "8"},
         {"0"}},
        {"a VAT sum that rounds to 0 is the zero block",
         [](EDocumentStore::Document &d) {
             d.lines = {d.lines.at(0)};
             // 0.004 is 0.00 at two decimals, so the document's subtotal becomes the zero block.
             // The line still shows its own rate of 8.
             d.lines[0].vatAmount = 0.004;
         },
         {"true", "false", "false"},
         {"0.00", "8"},
         {"0"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EDocumentStore::Document d = EArchiveSale();
        // Keeps the cases, which all go into the same store, from sharing the golden document's
        // key. An empty GUID still leads to a built document here, unlike the malformed one in the
        // failure test.
        d.guid.clear();
        c.change(d);
        const TUblBelgesi b = Build(m_store->AddDocument(d));
        ASSERT_EQ(int(b.Sonuc), int(TUblSonucu::Olustu)) << b.Hata.toStdString();
        QDomDocument x = Parse(b);
        EXPECT_EQ(Texts(x, QStringLiteral("ChargeIndicator")), c.charges);
        EXPECT_EQ(Texts(x, QStringLiteral("Percent")), c.percents);
        EXPECT_EQ(Texts(x, QStringLiteral("MultiplierFactorNumeric")), c.multipliers);
        EXPECT_EQ(Texts(x, QStringLiteral("LineCountNumeric")),
                  QStringList{QString::number(d.lines.size())});
        const QString path = WriteFile(b, QStringLiteral("case.xml"));
        EXPECT_VALID_UBL(path);
    }
}

TEST_P(UblBuilderTest, ABlankCustomerIsTheRetailCustomer)
{
    EDocumentStore::Document d = EDocumentStore::Simple(QStringLiteral("BRA2026000000002"));
    d.customer = QStringLiteral("900000000009");
    const TUblBelgesi b = Build(m_store->AddDocument(d));
    ASSERT_EQ(int(b.Sonuc), int(TUblSonucu::Olustu)) << b.Hata.toStdString();
    QDomDocument x = Parse(b);
    // The default number must reach both the result's field and the XML.
    EXPECT_EQ(b.MusteriVergiNo, QStringLiteral("11111111111"));
    EXPECT_TRUE(b.Metin.contains(QLatin1String("<cbc:ID schemeID=\"TCKN\">11111111111</cbc:ID>")));
    EXPECT_TRUE(Texts(x, QStringLiteral("FirstName")).contains(QStringLiteral("PERAKENDE")));
    EXPECT_TRUE(Texts(x, QStringLiteral("FamilyName")).contains(QStringLiteral("MÜŞTERİ")));
    // The party name is taken before the defaults: the blank name and the joining blank.
    EXPECT_TRUE(b.Metin.contains(QLatin1String("<cbc:Name>  </cbc:Name>")));
    // Without places of its own the customer stands at the seller's.
    EXPECT_TRUE(Texts(x, QStringLiteral("CitySubdivisionName")).count(QStringLiteral("Kadıköy")) ==
                3);
    EXPECT_VALID_UBL(WriteFile(b, QStringLiteral("blank.xml")));

    // A company without a tax number keeps the retail number under "VKN", as it stands.
    m_store->Insert(QStringLiteral("BV_CUSTOMER"),
                    {{"CARDNO", "900000000010"}, {"NAME_", "Adsız Ltd."}, {"LOGOCRMTYPE", 2}});
    d = EDocumentStore::Simple(QStringLiteral("BRA2026000000003"));
    d.customer = QStringLiteral("900000000010");
    const TUblBelgesi c = Build(m_store->AddDocument(d));
    EXPECT_TRUE(c.Metin.contains(QLatin1String("<cbc:ID schemeID=\"VKN\">11111111111</cbc:ID>")));
}

// Each case spoils one field of a simple document, so the expected result code can be traced to
// that field alone. The text must stay empty, so that no partial document comes back with an
// error.
TEST_P(UblBuilderTest, DocumentsThatCannotBeBuiltSayWhy)
{
    const struct
    {
        const char *name;
        std::function<void(EDocumentStore::Document &)> change;
        TUblSonucu result;
    } cases[] = {
        {"no customer card", [](EDocumentStore::Document &d) { d.customer = QStringLiteral("X"); },
         TUblSonucu::BaslikYok},
        {"number with a separator",
         [](EDocumentStore::Document &d) { d.receiptNr = QStringLiteral("../BRA1"); },
         TUblSonucu::BelgeNoGecersiz},
        {"empty number", [](EDocumentStore::Document &d) { d.receiptNr.clear(); },
         TUblSonucu::BelgeNoGecersiz},
        {"no GUID", [](EDocumentStore::Document &d) { d.guid = QStringLiteral("not-a-guid"); },
         TUblSonucu::BelgeAnahtariGecersiz},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EDocumentStore::Document d = EDocumentStore::Simple(QStringLiteral("BRA2026000000009"));
        c.change(d);
        const TUblBelgesi b = Build(m_store->AddDocument(d));
        EXPECT_EQ(int(b.Sonuc), int(c.result));
        EXPECT_TRUE(b.Metin.isEmpty());
    }
}

TEST_P(UblBuilderTest, OnlyASmallStyleSheetOfItsFolderIsEmbedded)
{
    const QString folder = StilSayfasiKlasoruGetir();
    QFile big(QDir(folder).filePath(QStringLiteral("big.xslt")));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // One byte over 1 MiB, while exact.xsl below has exactly 1 MiB and must be accepted. Together
    // they pin the limit as inclusive.
    big.write(QByteArray(1024 * 1024 + 1, 'x'));
    big.close();
    QFile exact(QDir(folder).filePath(QStringLiteral("exact.xsl")));
    ASSERT_TRUE(exact.open(QIODevice::WriteOnly));
    exact.write(QByteArray(1024 * 1024, 'x'));
    exact.close();
    QFile outside(m_folder.File(QStringLiteral("outside.xslt")));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("<x/>");
    outside.close();
    // The link lies in the folder and has an accepted extension, so only the place of its target
    // can get it refused.
    QFile::link(outside.fileName(), QDir(folder).filePath(QStringLiteral("link.xslt")));
    QFile text(QDir(folder).filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    // Left empty like locked.xslt, which root is expected to read. Being empty is therefore no
    // ground for refusal, and it is the extension that counts here.
    text.close();
    QFile unreadable(QDir(folder).filePath(QStringLiteral("locked.xslt")));
    ASSERT_TRUE(unreadable.open(QIODevice::WriteOnly));
    unreadable.close();
    unreadable.setPermissions(QFileDevice::Permissions());

    const struct
    {
        QString path;
        bool ok;
    } cases[] = {
        {QStringLiteral("earsiv.xslt"), true},
        {QDir(folder).filePath(QStringLiteral("earsiv.xslt")), true},
        {QStringLiteral("exact.xsl"), true},
        {QString(), false},
        {QStringLiteral("   "), false},
        {QStringLiteral("missing.xslt"), false},
        {QStringLiteral("big.xslt"), false},
        {QStringLiteral("notes.txt"), false},
        {QStringLiteral("../outside.xslt"), false},
        {outside.fileName(), false},
        {QStringLiteral("link.xslt"), false},
        {QStringLiteral("/etc/passwd"), false},
        {QStringLiteral("locked.xslt"), ::geteuid() == 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        QByteArray bytes;
        QString name, error;
        EXPECT_EQ(StilSayfasiniOku(c.path, folder, bytes, name, error), c.ok)
            << error.toStdString();
        // A refused path must be named in the error. Blank paths are left out, as they give
        // nothing to look for: contains() is true for any text when asked for an empty string.
        if (!c.ok && !c.path.trimmed().isEmpty()) {
            EXPECT_TRUE(error.contains(c.path)) << error.toStdString();
        }
    }

    // The builder stops at the sheet: nothing is built.
    TEBelgeAyarlari a = m_store->Ayarlar();
    a.EInv.EARCHIVEXSLT = QStringLiteral("missing.xslt");
    const TUblBelgesi b = UblBelgesiOlustur(
        m_store->Db(), m_store->AddDocument(EDocumentStore::Simple(QStringLiteral("BRA1"))), a);
    EXPECT_EQ(int(b.Sonuc), int(TUblSonucu::StilSayfasiHatasi));
    EXPECT_TRUE(b.Hata.contains(QLatin1String("missing.xslt")));
}

TEST_P(UblBuilderTest, TheStyleSheetFolderIsADeploymentSetting)
{
    const QString other = m_folder.File(QStringLiteral("sheets"));
    QDir().mkpath(other);
    QFile f(QDir(other).filePath(QStringLiteral("earsiv.xslt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<xsl/>");
    f.close();
    // Has to come before Ayarlar(), which puts the folder into the settings it returns.
    ASSERT_TRUE(Deployment::SetValue(QStringLiteral("EDocumentStyleSheetFolder"), other));
    TEBelgeAyarlari a = m_store->Ayarlar();
    EXPECT_EQ(a.StilSayfasiKlasoru, other);
    const TUblBelgesi b = UblBelgesiOlustur(
        m_store->Db(), m_store->AddDocument(EDocumentStore::Simple(QStringLiteral("BRA2"))), a);
    EXPECT_EQ(int(b.Sonuc), int(TUblSonucu::Olustu)) << b.Hata.toStdString();
    // Puts the folder back for the tests that follow, since SetValue isn't tied to this test's
    // store. Between the change and this line only EXPECT is used; a failing ASSERT there would
    // leave the function and skip the reset.
    ASSERT_TRUE(
        Deployment::SetValue(QStringLiteral("EDocumentStyleSheetFolder"), QStringLiteral("XSLT")));
}

// TEST_P bodies run only once their suite is given parameters. The value supplied is the engine
// that SetUp reads with GetParam().
RUVO_ENGINE_TEST_SUITE(UblBuilderTest);
