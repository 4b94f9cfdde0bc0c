/*
 * Downloads the list of e-invoice users from a fake postbox service and checks what it leaves in
 * BV_EINVUSERSPK. A run of PostaKutusuKullanicilariniIndir asks the service for a zip, unpacks it
 * into the session's CursorFolder, reads the XML inside and replaces the table with one label per
 * user. SetUp leaves a marker row for tax number 999, so Labels shows whether a run replaced the
 * table or kept it. Lists without usable content keep the table silently, while a failed call or
 * archive also shows a notice.
 */
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include "Connections.h"
#include "CorePorts.h"
#include "EInvoiceUsers.h"
#include "FakePostboxService.h"
#include "IntegrationServices.h"
#include "ScriptedMessages.h"
#include "Session.h"
#include "TestFixtures.h"
#include "app/Deployment.h"
#include "db/Query.h"

namespace {

using Users = QList<QPair<QString, QStringList>>;

class PostboxUsers : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(m_postbox.Start());
        Deployment::SetValue(QStringLiteral("PostBoxServiceAddress"), m_postbox.Address());
        Session() = SessionValues{};
        // The trailing slash matters: file names are appended to this folder directly.
        Session().CursorFolder = m_folder.File(QStringLiteral("Cursor")) + QLatin1Char('/');
        QDir().mkpath(Session().CursorFolder);
        Session().EInv.USERNAME = QStringLiteral("entegre");
        // The < in the password checks that the login is escaped when it is written into the
        // request.
        Session().EInv.USERPWD = QStringLiteral("s3cr<t");
        PublishSession();
        SetLocalConnection(&Store());
        SetLocalConnectionSettings(Store().Settings());
        EntegrasyonServisleriniKur();
        ASSERT_TRUE(Store().Exec(QStringLiteral(
            "INSERT INTO BV_EINVUSERSPK (TAXNR, POSTLABELCODE) VALUES ('999', 'urn:mail:eski')")));
    }
    void TearDown() override
    {
        PostaKutusuServisiniKur(nullptr);
        SetLocalConnection(nullptr);
        SetLocalConnectionSettings({});
        Session() = SessionValues{};
        PublishSession();
        EngineTest::TearDown();
    }

    // Packs one XML entry into a zip and offers it under a file name; tests pass both names when
    // the pair has to differ from the defaults.
    void Serve(const Users &users, const QString &fileName = QStringLiteral("PKLIST.zip"),
               const QString &entry = QStringLiteral("PKLIST.xml"))
    {
        m_postbox.SetUserList(
            FakePostboxService::Zip({{entry, FakePostboxService::UserListXml(users)}}), fileName);
    }

    QStringList Labels()
    {
        Query q(Store());
        EXPECT_TRUE(q.OpenSql(
            QStringLiteral("SELECT TAXNR, POSTLABELCODE FROM BV_EINVUSERSPK ORDER BY TAXNR")));
        QStringList out;
        for (q.First(); !q.Eof(); q.Next())
            out << q.FieldByName("TAXNR").AsString() + '=' +
                       q.FieldByName("POSTLABELCODE").AsString();
        return out;
    }

    FakePostboxService m_postbox;
    ScriptedMessages m_messages;
};

} // namespace

TEST_P(PostboxUsers, ReplacesTheLabelsWithTheLargestAliasOfEachUser)
{
    // The largest alias is placed in the middle, so taking the first or the last one would fail. A
    // user without aliases gets no row.
    Serve({{"1111111111", {"urn:mail:a@x.com", "urn:mail:z@x.com", "urn:mail:m@x.com"}},
           {"2222222222", {"urn:mail:tek@y.com"}},
           {"3333333333", {}}});
    PostaKutusuKullanicilariniIndir();
    EXPECT_TRUE(m_messages.All().isEmpty()) << m_messages.Texts().join('|').toStdString();
    // The marker row 999 is gone as well: the list replaces the table instead of adding to it.
    EXPECT_EQ(Labels(),
              (QStringList{"1111111111=urn:mail:z@x.com", "2222222222=urn:mail:tek@y.com"}));

    Query q(Store());
    ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT CREATEDDATE FROM BV_EINVUSERSPK")));
    EXPECT_TRUE(q.FieldByName("CREATEDDATE").AsDateTime().isValid());

    // What went out: the login of the session and the list kind.
    const FakeSoapRequest r = m_postbox.Requests().value(0);
    EXPECT_EQ(r.operation, "getUserListNew");
    EXPECT_EQ(r.soapAction, "http://tempuri.org/IPostBoxService/getUserListNew");
    EXPECT_EQ(r.Parameter("listType"), "PKLIST");
    const QString login = r.ParameterXml("login");
    EXPECT_TRUE(login.contains("entegre")) << login.toStdString();
    EXPECT_TRUE(login.contains("s3cr&lt;t")) << login.toStdString();
    EXPECT_TRUE(login.contains(QRegularExpression("<version[^>]*>v\\d"))) << login.toStdString();
    EXPECT_FALSE(login.contains("source")); // not given, not written
}

TEST_P(PostboxUsers, ListsWithoutUsersOrOfAnotherShapeKeepTheTable)
{
    // Each of these arrives in a proper zip under the expected entry name, so the content alone
    // decides. None yields a user with both an identifier and an alias.
    const QList<QPair<const char *, QByteArray>> lists = {
        {"no users", FakePostboxService::UserListXml({})},
        {"users without identifier", QByteArray("<UserList><User><Documents><Document><Alias>"
                                                "<Name>urn:mail:x</Name></Alias></Document>"
                                                "</Documents></User></UserList>")},
        {"another root", QByteArray("<Liste><User><Identifier>1</Identifier></User></Liste>")},
        {"not xml", QByteArray("PK this is not < xml")},
    };
    for (const auto &list : lists) {
        m_postbox.SetUserList(FakePostboxService::Zip({{"PKLIST.xml", list.second}}),
                              QStringLiteral("PKLIST.zip"));
        PostaKutusuKullanicilariniIndir();
        EXPECT_EQ(Labels(), QStringList{"999=urn:mail:eski"}) << list.first;
        EXPECT_TRUE(m_messages.All().isEmpty()) << list.first;
    }
}

TEST_P(PostboxUsers, ArchivesOnlyGiveTheirExpectedEntryInsideTheFolder)
{
    const QString cursor = Session().CursorFolder;
    // An entry that climbs out of the folder is never written.
    m_postbox.SetUserList(
        FakePostboxService::Zip(
            {{"../PKLIST.xml", FakePostboxService::UserListXml({{"1", {"urn:mail:kotu"}}})},
             {"sub/evil.txt", "x"}}),
        QStringLiteral("PKLIST.zip"));
    PostaKutusuKullanicilariniIndir();
    // Seen from the Cursor folder, ../PKLIST.xml would land one level up, directly in m_folder.
    EXPECT_FALSE(QFile::exists(m_folder.File("PKLIST.xml")));
    EXPECT_FALSE(QFile::exists(cursor + "sub/evil.txt"));
    // The climbing entry holds a valid user, yet its label must not reach the table either.
    EXPECT_EQ(Labels(), QStringList{"999=urn:mail:eski"});

    // A name with a path lands in the folder under its base name.
    Serve({{"4444444444", {"urn:mail:yol"}}}, QStringLiteral("../../etc/..\\PKLIST_0305.zip"),
          QStringLiteral("PKLIST_0305.xml"));
    PostaKutusuKullanicilariniIndir();
    // Both kinds of slash are cut off: ../../etc/..\PKLIST_0305.zip becomes PKLIST_0305.zip, and
    // the entry read from it is the one with the same base name, PKLIST_0305.xml.
    EXPECT_TRUE(QFile::exists(cursor + "PKLIST_0305.zip"));
    EXPECT_TRUE(QFile::exists(cursor + "PKLIST_0305.xml"));
    EXPECT_EQ(Labels(), QStringList{"4444444444=urn:mail:yol"});
    EXPECT_TRUE(m_messages.All().isEmpty());
}

TEST_P(PostboxUsers, FailuresOfTheCallAreShownAndKeepTheTable)
{
    // "arrange" puts the fake into one kind of failure. "../" is a bad name because no base name
    // is left after its last slash.
    struct Case
    {
        const char *name;
        std::function<void(FakePostboxService &)> arrange;
    } cases[] = {
        {"fault", [](FakePostboxService &f) { f.SetFault("Kullanıcı adı veya şifre hatalı"); }},
        {"not xml", [](FakePostboxService &f) { f.SetRawAnswer("<html>bakım</html"); }},
        {"another shape", [](FakePostboxService &f) { f.SetRawBody("<otherResponse/>"); }},
        {"bad name",
         [](FakePostboxService &f) { f.SetUserList(FakePostboxService::Zip({}), "../"); }},
        {"bad archive", [](FakePostboxService &f) { f.SetUserList("not a zip", "PKLIST.zip"); }},
        {"down", [](FakePostboxService &f) { f.Stop(); }},
    };
    for (const Case &c : cases) {
        // A new fake for each case keeps the fault of one from leaking into the next. Its address
        // is stored before arrange runs, so the "down" case calls a port that was open and is now
        // closed.
        FakePostboxService fake;
        ASSERT_TRUE(fake.Start());
        Deployment::SetValue(QStringLiteral("PostBoxServiceAddress"), fake.Address());
        c.arrange(fake);
        m_messages.Clear();
        PostaKutusuKullanicilariniIndir();
        ASSERT_EQ(m_messages.All().size(), 1) << c.name;
        EXPECT_EQ(m_messages.All().first().kind, "notice");
        EXPECT_TRUE(m_messages.All().first().text.startsWith("Hata: ")) << c.name;
        EXPECT_EQ(Labels(), QStringList{"999=urn:mail:eski"}) << c.name;
    }
    // The loop compares just the "Hata: " prefix; here the text after it must be the fault text of
    // the service, unchanged.
    m_messages.Clear();
    FakePostboxService fault;
    ASSERT_TRUE(fault.Start());
    Deployment::SetValue(QStringLiteral("PostBoxServiceAddress"), fault.Address());
    fault.SetFault(QStringLiteral("Kullanıcı adı veya şifre hatalı"));
    PostaKutusuKullanicilariniIndir();
    EXPECT_EQ(m_messages.Texts(),
              QStringList{QStringLiteral("Hata: Kullanıcı adı veya şifre hatalı")});
}

RUVO_ENGINE_TEST_SUITE(PostboxUsers);
