/*
 * Tests the SSIS route of the head-office transfer in layers, from the package text up to a whole
 * job. The first tests look at results without running a package: the XML written to disk, the
 * argument list and log line for dtexec, and the verdict read from its output. The later ones
 * start a real process, a shell script written by FakeDtexec that records its arguments, the
 * package order and a copy of the package. Settings go from Ayarlar through SSISPaketiCalistir
 * into that script. The last suite hands SSISPaketiCalistir to MerkezVerisiniAktar as a callback
 * and checks the staging tables too.
 */
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "HeadOfficeGenerator.h"
#include "SsisPackages.h"
#include "Staging.h"
#include "StagingCatalogue.h"
#include "TestFixtures.h"
#include "db/Query.h"

namespace {

TEST(SsisPackages, TwelvePackagesCopyTheirTablesThroughTheTwoConnections)
{
    QTemporaryDir dir;
    const struct
    {
        // The filter in kosul is appended straight to the table name, so a non-empty one must
        // begin with a space; an empty one means the package reads the whole table.
        const char *paket, *kaynak, *hedef, *kosul;
        int surum;
    } kPaketler[] = {
        {"BrevonRuvoActItems", "CLNT_ACTITEMS", "[dbo].[BV_TMPACTITEMS]", "", 3},
        {"BrevonRuvoBarcode", "CLNT_BARCODE", "[dbo].[BV_TMPBARCODE]", "", 3},
        {"BrevonRuvoCusReference", "CLNT_CUSREFERENCE", "[dbo].[BV_TMPCUSREFERENCE]", "", 3},
        {"BrevonRuvoCustomer", "CLNT_CUSTOMER", "[dbo].[BV_TMPCUSTOMER]", "", 3},
        {"BrevonRuvoEInvUsers", "CLNT_EINVUSERS", "[dbo].[BV_TMPEINVUSERS]", "", 3},
        {"BrevonRuvoItemLimits", "CLNT_ITEMLIMITS", "[dbo].[BV_TMPITEMLIMITS]", "", 3},
        {"BrevonRuvoItems", "CLNT_ITEMS", "[dbo].[BV_TMPITEMS]", "", 2},
        {"BrevonRuvoItmCase", "CLNT_ITMCASE", "[BV_TMPITMCASE]", "", 2},
        {"BrevonRuvoPromotion", "CLNT_PROMOTION", "[BV_TMPPROMOTION]", " WHERE TYPE_=1", 2},
        {"BrevonRuvoShortKeyDef", "CLNT_SHORTKEYDEF", "[dbo].[BV_TMPSHORTKEYDEF]",
         " WHERE TYPE_ IN (1,2)", 3},
        {"BrevonRuvoVariant", "CLNT_VARIANT", "[dbo].[BV_TMPVARIANT]", "", 3},
        {"BrevonRuvoVrntCharAsgn", "CLNT_VRNTCHARASGN", "[dbo].[BV_TMPVRNTCHARASGN]", "", 3},
    };
    // Twelve names in the list and twelve different rows found in it below mean that the list
    // holds exactly these packages. A new package needs a row here and a new count.
    ASSERT_EQ(SsisPaketAdlari().size(), 12);
    for (const auto &p : kPaketler) {
        SCOPED_TRACE(p.paket);
        EXPECT_TRUE(SsisPaketAdlari().contains(QLatin1String(p.paket)));
        const QString yol = dir.filePath(QLatin1String(p.paket) + QStringLiteral(".xml"));
        // Resource names match without regard to case.
        ASSERT_TRUE(PaketKaynaginiDosyayaYaz(yol, QString::fromLatin1(p.paket).toUpper()));
        // Well-formedness is left to the external xmllint, which must be on the path: if it cannot
        // start, the wait returns false and the test fails. The merged channels bring its error
        // text into the failure message.
        QProcess lint;
        lint.setProcessChannelMode(QProcess::MergedChannels);
        lint.start(QStringLiteral("xmllint"), {QStringLiteral("--noout"), yol});
        ASSERT_TRUE(lint.waitForFinished(30000));
        EXPECT_EQ(lint.exitCode(), 0) << lint.readAll().toStdString();
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString metin = QString::fromUtf8(f.readAll());
        for (const char *cm : {"SourceConnectionOLEDB", "DestinationConnectionOLEDB"})
            EXPECT_TRUE(metin.contains(QStringLiteral("ObjectName\">") + QLatin1String(cm))) << cm;
        EXPECT_TRUE(metin.contains(
            QStringLiteral("PackageFormatVersion\">%1</DTS:Property>").arg(p.surum)));
        // The expected query is built from the column catalogue, so a column added there but not
        // in the package, or listed in another order, fails here. For BrevonRuvoPromotion the text
        // ends in "FROM CLNT_PROMOTION WHERE TYPE_=1", and the closing tag in the search rules out
        // anything after it.
        const QString sql = QStringLiteral("SELECT ") +
                            MerkezSutunlari(QLatin1String(p.kaynak)).join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM ") + QLatin1String(p.kaynak) +
                            QLatin1String(p.kosul);
        EXPECT_TRUE(metin.contains(QStringLiteral("\"SqlCommand\" dataType=\"System.String\">") +
                                   sql + QStringLiteral("</property>")));
        // The target is compared up to its closing tag, so the two rows written without [dbo] must
        // lack it in the package as well.
        EXPECT_TRUE(metin.contains(QStringLiteral("\"OpenRowset\" dataType=\"System.String\">") +
                                   QLatin1String(p.hedef) + QStringLiteral("</property>")));
        EXPECT_TRUE(metin.contains(QStringLiteral("TABLOCK,CHECK_CONSTRAINTS")));
        // The resource as written out carries 1254, the text that a run with another code page
        // replaces.
        EXPECT_TRUE(metin.contains(QStringLiteral("1254")));
        // PaketKaynaginiDosyayaYaz gets no branch number, so the text it writes for these packages
        // must be free of the branch marker already.
        EXPECT_FALSE(metin.contains(QStringLiteral("XXBRANCHCODEXX")));
    }
    // An unknown name has to be reported by the return value, because the caller gets no error
    // text from this function.
    EXPECT_FALSE(PaketKaynaginiDosyayaYaz(dir.filePath(QStringLiteral("x.xml")),
                                          QStringLiteral("BrevonRuvoUnknown")));
}

TEST(SsisPackages, TheRunnersCommandIsAnArgumentListWithThePasswordsMaskedInTheLog)
{
    // The passwords hold a quote and an ampersand, which a shell would interpret, and the server
    // names hold a backslash and a port after a comma. All of them must reach the arguments
    // unchanged.
    const TSsisBaglantisi magaza{QStringLiteral("MAGAZA\\SQL"), QStringLiteral("sa"),
                                 QStringLiteral("a\"b&c"), QStringLiteral("STORE"),
                                 QStringLiteral("SQLNCLI11")};
    const TSsisBaglantisi merkez{QStringLiteral("merkez,1433"), QStringLiteral("ho"),
                                 QStringLiteral("x&y"), QStringLiteral("HQ"),
                                 QStringLiteral("SQLOLEDB.1")};
    const TDtexecKomutu k = DtexecKomutuKur(QStringLiteral("/opt/dtexec"),
                                            QStringLiteral("/tmp/p/P.xml"), magaza, merkez);
    EXPECT_EQ(k.program, QStringLiteral("/opt/dtexec"));
    // The store is the destination and the head office the source. The quotes around the
    // connection string belong to the argument itself, and the quote inside the password is passed
    // as it stands.
    const QString hedef = QStringLiteral("DestinationConnectionOLEDB;\"Data Source=MAGAZA\\SQL;"
                                         "Password=a\"b&c;User ID=sa;Initial Catalog=STORE;"
                                         "Provider=SQLNCLI11;Auto Translate=false;\"");
    const QString kaynak = QStringLiteral("SourceConnectionOLEDB;\"Data Source=merkez,1433;"
                                          "Password=x&y;User ID=ho;Initial Catalog=HQ;"
                                          "Provider=SQLOLEDB.1;Auto Translate=false;\"");
    // Comparing the whole list fixes the order as well as the content: the package file first,
    // then the destination, then the source. The script in FakeDtexec relies on the path being the
    // second argument.
    EXPECT_EQ(k.argumanlar, (QStringList{QStringLiteral("/f"), QStringLiteral("/tmp/p/P.xml"),
                                         QStringLiteral("/CONNECTION"), hedef,
                                         QStringLiteral("/CONNECTION"), kaynak}));
    // The log line is built apart from the arguments: it names the program plainly as dtexec,
    // quotes the path, and shows six asterisks for either password. The count of 2 catches a
    // connection whose password was dropped instead of masked.
    EXPECT_FALSE(k.gunlukSatiri.contains(QStringLiteral("a\"b&c")));
    EXPECT_FALSE(k.gunlukSatiri.contains(QStringLiteral("x&y")));
    EXPECT_EQ(k.gunlukSatiri.count(QStringLiteral("Password=******;")), 2);
    EXPECT_TRUE(
        k.gunlukSatiri.startsWith(QStringLiteral("dtexec /f \"/tmp/p/P.xml\" /CONNECTION ")));
}

TEST(SsisPackages, TheOutputIsJudgedByItsResultLineAndItsMarkers)
{
    const QString basarisiz =
        QStringLiteral("DTExec: The package execution returned DTSER_FAILURE (1).\r\n");
    // The Hresult marker wins over a later "Error:" line, and its text runs from after the opening
    // quote of the description to the end of that line, closing quote included. For the error
    // marker the text comes from the Description line, three lines below "Error:"; with fewer
    // lines left the text is empty. The word SSIS is cut out without closing the gap, so "The SSIS
    // table" becomes "The  table" with two spaces.
    const struct
    {
        const char *ad;
        QString cikti;
        // True needs the DTSER_SUCCESS line. Output with neither result line, or no output at all,
        // counts as a failure with an empty text.
        bool tamam;
        QString hata;
    } kDurumlar[] = {
        {"success",
         QStringLiteral("Started\r\nDTExec: The package execution returned "
                        "DTSER_SUCCESS (0).\r\nFinished"),
         true,
         {}},
        {"the Hresult marker",
         QStringLiteral("Started\r\nAn OLE DB record is available.  Source: \"Microsoft "
                        "SQL Server Native Client 10.0\"  Hresult: 0x80004005  Description: "
                        "\"Login failed for user 'sa' (SSIS).\".\r\nError: later\r\n") +
             basarisiz,
         false, QStringLiteral("Login failed for user 'sa' ().\".")},
        {"the error marker",
         QStringLiteral("Error: 2026-01-01 10:00:00.00\r\n   Code: 0xC0202009\r\n   Source: "
                        "Data Flow Task SSIS\r\n   Description: The SSIS table is locked.\r\nEnd "
                        "Error\r\n") +
             basarisiz,
         false, QStringLiteral("The  table is locked.")},
        {"an error line too near the end", QStringLiteral("Error: x\r\n") + basarisiz, false,
         QStringLiteral("")},
        {"failure without markers", QStringLiteral("Started\r\n") + basarisiz, false, {}},
        {"neither line", QStringLiteral("dtexec: command not found"), false, {}},
        {"nothing at all", QString(), false, {}},
    };
    for (const auto &d : kDurumlar) {
        // The old text shows whether the function overwrites the caller's string, on success too.
        // A null and an empty QString compare equal, so the cases do not tell these apart.
        QString hata = QStringLiteral("old");
        EXPECT_EQ(DtexecCiktisiniDegerlendir(d.cikti, hata), d.tamam) << d.ad;
        EXPECT_EQ(hata, d.hata) << d.ad;
    }
}

// The runner of the tests: it writes down its arguments and the package it
// was given, and answers as a package named in FAIL fails.
class FakeDtexec
{
public:
    // A fail name that matches no package, such as "none", makes every run succeed. An empty
    // answer falls back to the default error text.
    FakeDtexec(const QString &fail, const QString &answer = {})
    {
        m_script = m_dir.filePath(QStringLiteral("dtexec"));
        QFile f(m_script);
        f.open(QIODevice::WriteOnly);
        // In the script "$2" is the package path, because the arguments begin with /f. The name is
        // noted before the verdict, so a failing package still appears in the order. The package
        // is copied because the caller deletes its file after the run. The failure answer has the
        // four-line error block that the output check expects, with the description in its last
        // line.
        f.write(
            QStringLiteral("#!/bin/sh\n"
                           "printf '%s\\n' \"$@\" >> '%1/args'\n"
                           "n=$(basename \"$2\" .xml)\n"
                           "echo \"$n\" >> '%1/order'\n"
                           "cp \"$2\" '%1/'\"$n\".seen\n"
                           "if [ \"$n\" = '%2' ]; then\n"
                           "  printf 'Error: 1\\n   Code: 2\\n   Source: 3\\n   Description: "
                           "%3\\nDTExec: The package execution returned DTSER_FAILURE (1).\\n'\n"
                           "else\n"
                           "  echo 'DTExec: The package execution returned DTSER_SUCCESS (0).'\n"
                           "fi\n")
                .arg(m_dir.path(), fail,
                     answer.isEmpty() ? QStringLiteral("SSIS table locked") : answer)
                .toUtf8());
        // The file must be closed before it is started: the text has to be flushed, and Linux
        // refuses to execute a file that is still open for writing.
        f.close();
        // A newly created file has no execute permission, and QProcess starts the script directly
        // through its first line.
        QFile::setPermissions(m_script, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                            QFileDevice::ExeOwner);
    }
    QString Program() const { return m_script; }
    // Gives one entry per recorded line, gathered over all runs of this object because the script
    // appends. An empty list also results when the file is missing, that is, when the runner was
    // never started.
    QStringList Lines(const char *file) const
    {
        QFile f(m_dir.filePath(QLatin1String(file)));
        return f.open(QIODevice::ReadOnly)
                   ? QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    }
    // Returns the package as the runner found it, after patching; empty if that package never ran.
    QString Seen(const QString &package) const
    {
        QFile f(m_dir.filePath(package + QStringLiteral(".seen")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    // Holds the script and all its records, and is removed with the object, so the object must
    // outlive the run and the reading of its results. A new object starts with empty records.
    QTemporaryDir m_dir;
    QString m_script;
};

TSsisAyarlari Ayarlar(const QString &dtexec)
{
    TSsisAyarlari a;
    a.dtexec = dtexec;
    a.zamanAsimiSaniye = 60;
    a.sube = 7;
    // Differs from the 1254 in the packages, so that the patching can be seen in the copy.
    a.kodSayfasi = QStringLiteral("1251");
    // The order is server, user, password, database, provider: here STORE is the server and MAGAZA
    // the database.
    a.magaza = {QStringLiteral("STORE"), QStringLiteral("sa"), QStringLiteral("p\"w&1"),
                QStringLiteral("MAGAZA"), QStringLiteral("SQLNCLI11")};
    a.merkez = {QStringLiteral("HQ"), QStringLiteral("ho"), QStringLiteral("q&\"2"),
                QStringLiteral("MERKEZ"), QStringLiteral("SQLOLEDB.1")};
    return a;
}

TEST(SsisPackages, APackageRunsPatchedThroughTheRunnerWithoutAShell)
{
    FakeDtexec dtexec(QStringLiteral("none"));
    QString hata;
    ASSERT_TRUE(
        SSISPaketiCalistir(QStringLiteral("BrevonRuvoItems"), Ayarlar(dtexec.Program()), hata))
        << hata.toStdString();
    const QStringList args = dtexec.Lines("args");
    // The script writes one line per argument, so six lines mean that neither password was split
    // at its quote or ampersand.
    ASSERT_EQ(args.size(), 6) << args.join('|').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("/f"));
    EXPECT_TRUE(args[1].endsWith(QStringLiteral("/BrevonRuvoItems.xml")));
    EXPECT_FALSE(QFile::exists(args[1])) << "the package file goes after the run";
    EXPECT_TRUE(args[3].contains(QStringLiteral("Password=p\"w&1;"))) << "one argument, as given";
    EXPECT_TRUE(args[5].contains(QStringLiteral("Password=q&\"2;")));
    // Another code page than 1254 takes its place in the package.
    const QString paket = dtexec.Seen(QStringLiteral("BrevonRuvoItems"));
    EXPECT_TRUE(paket.contains(QStringLiteral("DefaultCodePage\" dataType=\"System.Int32\">1251")));
    EXPECT_FALSE(paket.contains(QStringLiteral("1254")));

    // A runner that never ends is ended at the time-out, and the package fails.
    QTemporaryDir dir;
    const QString asili = dir.filePath(QStringLiteral("dtexec"));
    {
        // The inner block closes the script before it is run. Its exec replaces the shell with
        // sleep, so ending the started process ends the sleep too and leaves no child behind.
        QFile f(asili);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nexec sleep 600\n");
    }
    QFile::setPermissions(asili, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    TSsisAyarlari bekleyen = Ayarlar(asili);
    bekleyen.zamanAsimiSaniye = 1;
    EXPECT_FALSE(SSISPaketiCalistir(QStringLiteral("BrevonRuvoItems"), bekleyen, hata));
    EXPECT_EQ(hata, QStringLiteral("dtexec: no answer within 1 s"));

    // No runner: neither result line, an empty error text.
    EXPECT_FALSE(SSISPaketiCalistir(QStringLiteral("BrevonRuvoItems"),
                                    Ayarlar(QStringLiteral("/nonexistent/dtexec")), hata));
    // The string still held the time-out text of the run before, so an empty one shows that it was
    // cleared.
    EXPECT_TRUE(hata.isEmpty()) << hata.toStdString();
}

class SsisStaging : public EngineTest
{
};

// With the runner, a job's packages run in their order after their tables were
// emptied; the first failure ends the step with the runner's text, and what
// follows the packages (the items job's rates) is never reached.
TEST_P(SsisStaging, TheJobsPackagesRunInOrderAndTheFirstFailureEndsTheStep)
{
    QString error;
    ASSERT_TRUE(FillHeadOffice(HeadOffice(), 4, 5, error)) << error.toStdString();
    // This row must be gone after an items job, which shows that the table was emptied although
    // the fake runner loads nothing.
    ASSERT_TRUE(InsertRows(Store(), QStringLiteral("BV_TMPITEMS"), {"ITEMCODE"},
                           {{QStringLiteral("old")}}, error));
    const struct
    {
        // Here order lists the packages started, including the one that fails, and rates tells
        // whether the job goes on to fill BV_TMPEXCHANGE. Of these cases that happens only for job
        // 1 with all its packages succeeding.
        int tip;
        const char *fail;
        QStringList order;
        bool rates;
    } kDurumlar[] = {
        {1,
         "none",
         {"BrevonRuvoActItems", "BrevonRuvoBarcode", "BrevonRuvoItemLimits", "BrevonRuvoItems",
          "BrevonRuvoItmCase", "BrevonRuvoShortKeyDef", "BrevonRuvoVariant",
          "BrevonRuvoVrntCharAsgn"},
         true},
        {1,
         "BrevonRuvoItemLimits",
         {"BrevonRuvoActItems", "BrevonRuvoBarcode", "BrevonRuvoItemLimits"},
         false},
        {3, "none", {"BrevonRuvoCusReference", "BrevonRuvoCustomer"}, false},
        {15, "none", {"BrevonRuvoPromotion"}, false},
        {24, "none", {"BrevonRuvoEInvUsers"}, false},
    };
    for (const auto &d : kDurumlar) {
        SCOPED_TRACE(d.tip);
        SCOPED_TRACE(d.fail);
        // The first case leaves rates behind; without this the failing case after it would find
        // them and seem to have reached that step.
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPEXCHANGE")));
        FakeDtexec dtexec(QLatin1String(d.fail));
        const TSsisAyarlari a = Ayarlar(dtexec.Program());
        QString hata;
        // MerkezVerisiniAktar returns true on failure, the reverse of SSISPaketiCalistir. The
        // callback receives just a package name and the error string; the settings are bound here,
        // so the transfer needs no knowledge of the runner.
        const bool basarisiz = MerkezVerisiniAktar(
            d.tip, HeadOffice(), Store(), hata, kMusteriSayfasi, AktarimYontemi::Paket,
            [&](const QString &paket, QString &h) { return SSISPaketiCalistir(paket, a, h); });
        EXPECT_EQ(basarisiz, QLatin1String(d.fail) != QLatin1String("none"));
        // The script answers "SSIS table locked"; with the word SSIS removed, the leading space
        // remains.
        EXPECT_EQ(hata, basarisiz ? QStringLiteral(" table locked") : QString());
        EXPECT_EQ(dtexec.Lines("order"), d.order);
        // The packages load the tables; the stand-in loads nothing.
        Query q(Store());
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM BV_TMPITEMS")));
        if (d.tip == 1) {
            EXPECT_EQ(q.FieldByName("N").Value().toInt(), 0) << "emptied before the packages";
        }
        ASSERT_TRUE(q.OpenSql(QStringLiteral("SELECT COUNT(*) AS N FROM BV_TMPEXCHANGE")));
        EXPECT_EQ(q.FieldByName("N").Value().toInt() > 0, d.rates);
    }
}

// Bodies written with TEST_P run only for an instantiated suite, so without this line the test
// above would have no engine to run on.
RUVO_ENGINE_TEST_SUITE(SsisStaging);

} // namespace
