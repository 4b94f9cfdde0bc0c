/*
 * Runs the program's self-update against packages staged in BV_TMPOTHERDEF, with a shell script in
 * place of the updater. Hazirla stages the packages; ProgramGuncelle takes the newest, checks its
 * signed list of sums, copies the two programs into the program folder and starts the updater. The
 * script records what it was given in files next to itself, ending in .args, .files, .conn and
 * .mode, and the tests read these back with Oku. A package that is refused must leave the program
 * folder without either program.
 */
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "ProgramUpdate.h"
#include "TestFixtures.h"
#include "UpdatePackage.h"
#include "db/Query.h"

namespace {

const QString kKardes = QStringLiteral("Brevon Ruvo Sys.exe");
const QString kGuncelleyici = QStringLiteral("Brevon Ruvo Update.exe");

// The updater of the tests: it writes down what it was given and what lay
// beside it, as the real one would read it.
const QByteArray kGuncelleyiciBetigi = R"(#!/bin/sh
printf '%s\n' "$@" > "$0.args"
ls "$2" > "$0.files"
cat "$5" > "$0.conn"
stat -c %a "$5" > "$0.mode"
)";

class ProgramUpdate : public EngineTest
{
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("program"));
        // Two signing keys: imza.pem belongs to the public key the update is given below,
        // baska.pem signs packages that must not verify against it.
        ASSERT_TRUE(SigningKeys(Yol("imza.pem"), Yol("acik.pem")));
        ASSERT_TRUE(SigningKeys(Yol("baska.pem"), QString()));
        a.programKlasoru = Yol("program/");
        a.programAdi = QStringLiteral("BrevonRuvo");
        a.programPid = 4242;
        a.isReferansi = 77;
        a.merkez.server = QStringLiteral("psql:merkez:5432");
        a.merkez.database = QStringLiteral("MERKEZ");
        a.merkez.user = QStringLiteral("kasa");
        // A quote and a semicolon inside the password would break a connection string that does
        // not quote its values.
        a.merkez.password = QStringLiteral("p\"a&s;s");
        a.merkez.applicationName = QStringLiteral("BrevonRuvoBranch_10.0.0.5");
        a.kardesProgram = kKardes;
        a.guncelleyici = kGuncelleyici;
        a.baslangicIsareti = QStringLiteral("BRVGUNCELLE");
        a.acikAnahtarDosyasi = Yol("acik.pem");
    }
    QString Yol(const QString &ad) const { return m_dir.filePath(ad); }
    // The two programs with the list of their sums, signed with `anahtar`.
    QList<ZipEntry> ImzaliPaket(const QByteArray &kardes, const QByteArray &guncelleyici,
                                const QString &anahtar)
    {
        // okubeni.txt joins after signing and is not in the list of sums; the update must still
        // accept the package and leave this file out. Tests rely on the updater being entry 1.
        return SignedPackage({{kKardes, kardes}, {kGuncelleyici, guncelleyici}}, anahtar) +
               QList<ZipEntry>{{QStringLiteral("okubeni.txt"), "beside the programs"}};
    }
    // Replaces the staged packages. They become versions 3.1.1, 3.1.2 and so on in list order, so
    // the last one is the newest; an empty list leaves nothing staged.
    void Hazirla(const QList<QByteArray> &paketler)
    {
        ASSERT_TRUE(Store().Exec(QStringLiteral("DELETE FROM BV_TMPOTHERDEF")));
        QList<QVariantList> satirlar;
        int surum = 1;
        for (const QByteArray &p : paketler)
            satirlar << QVariantList{1, p, 3, 1, surum++};
        QString error;
        ASSERT_TRUE(InsertRows(Store(), QStringLiteral("BV_TMPOTHERDEF"),
                               {"TYPE_", "FILEBINARY", "MAJVERS", "MINVERS", "RELVERS"}, satirlar,
                               error))
            << error.toStdString();
    }
    // A file that cannot be opened reads as empty, the same as an empty file.
    QByteArray Oku(const QString &yol)
    {
        QFile f(yol);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    TGuncellemeAyarlari a;
};

// The newest of two staged packages, signed: the programs go next to the
// program and the updater runs with the start marker and the seven values; the
// connection string reaches it in a file only this user reads.
TEST_P(ProgramUpdate, ASignedPackageStartsTheUpdaterWithItsSevenValues)
{
    // The older package is not an archive at all, so picking the wrong version would fail at once.
    ASSERT_NO_FATAL_FAILURE(
        Hazirla({QByteArray("an older package, not even a zip"),
                 ZipArchive(ImzaliPaket("sys v2", kGuncelleyiciBetigi, Yol("imza.pem")))}));
    QString hata;
    ASSERT_TRUE(ProgramGuncelle(Store(), a, hata)) << hata.toStdString();
    const QString guncelleyici = a.programKlasoru + kGuncelleyici;
    EXPECT_EQ(Oku(a.programKlasoru + kKardes), QByteArray("sys v2"));
    const QStringList args =
        QString::fromUtf8(Oku(guncelleyici + ".args")).split('\n', Qt::SkipEmptyParts);
    // The script prints one argument per line, and empty lines are dropped here, so an empty
    // argument would lower the count: 8 is the start marker plus seven values.
    ASSERT_EQ(args.size(), 8) << args.join('|').toStdString();
    EXPECT_EQ(args[0], QStringLiteral("BRVGUNCELLE"));
    // args counts from 0 and the script from 1: args[1] is its $2, the unpacking folder, and
    // args[4] its $5, the file with the connection string, checked through .conn and .mode.
    EXPECT_TRUE(args[1].endsWith('/'));
    EXPECT_EQ(args[2], a.programKlasoru);
    EXPECT_EQ(args[3], QStringLiteral("77"));
    EXPECT_EQ(args[5], QStringLiteral("BrevonRuvo"));
    EXPECT_EQ(args[6], QStringLiteral("BrevonRuvo"));
    EXPECT_EQ(args[7], QStringLiteral("4242"));
    EXPECT_FALSE(args.join(' ').contains(QStringLiteral("p\"a&s;s"))) << "no password on the line";
    EXPECT_EQ(QString::fromUtf8(Oku(guncelleyici + ".conn")), MerkezBaglantiMetni(a.merkez));
    // Worked through: the value p"a&s;s is put in quotes and its own quote doubled, which gives
    // "p""a&s;s".
    EXPECT_TRUE(MerkezBaglantiMetni(a.merkez).contains(QStringLiteral("Password=\"p\"\"a&s;s\";")));
    EXPECT_EQ(Oku(guncelleyici + ".mode").trimmed(), QByteArray("600"));
    // Only the expected files were unpacked; the folder is gone after the run.
    EXPECT_FALSE(Oku(guncelleyici + ".files").contains("okubeni"));
    EXPECT_FALSE(QDir(args[1]).exists());
}

// Packages that are not used, and why; nothing is copied and no updater runs.
TEST_P(ProgramUpdate, UnsignedDamagedAndDangerousPackagesAreRefused)
{
    const QByteArray guncelleyici = kGuncelleyiciBetigi;
    QList<ZipEntry> baskaAnahtar = ImzaliPaket("sys", guncelleyici, Yol("baska.pem"));
    QList<ZipEntry> degismis = ImzaliPaket("sys", guncelleyici, Yol("imza.pem"));
    // Changed after signing, so the sum in the signed list no longer fits the updater.
    degismis[1].data += "rm -rf ~\n";
    QList<ZipEntry> guncelleyicisiz = ImzaliPaket("sys", guncelleyici, Yol("imza.pem"));
    guncelleyicisiz.removeAt(1);
    const QList<ZipEntry> imzali = ImzaliPaket("sys", guncelleyici, Yol("imza.pem"));
    QByteArray bozuk = ZipArchive(imzali);
    // A zip keeps its directory at the end, so half a file has lost it.
    bozuk.truncate(bozuk.size() / 2);
    // The last column is the start of the expected message, since some messages go on with
    // details.
    const struct
    {
        const char *ad;
        QList<QByteArray> paketler;
        const char *hata;
    } kDurumlar[] = {
        {"nothing staged", {}, "Güncellenecek dosya bulunamadı."},
        {"unsigned",
         {ZipArchive({{kKardes, "sys"}, {kGuncelleyici, guncelleyici}})},
         "Güncelleme paketi doğrulanamadı."},
        {"another key", {ZipArchive(baskaAnahtar)}, "Güncelleme paketi doğrulanamadı."},
        {"a changed updater", {ZipArchive(degismis)}, "Güncelleme paketi doğrulanamadı."},
        {"no updater",
         {ZipArchive(guncelleyicisiz)},
         "Güncelleme paketinde güncelleme programı yok"},
        {"a parent entry",
         {ZipArchive(imzali + QList<ZipEntry>{{QStringLiteral("../x"), "x"}})},
         "Güncelleme paketinde geçersiz dosya: ../x"},
        {"an absolute entry",
         {ZipArchive(imzali + QList<ZipEntry>{{QStringLiteral("/tmp/x"), "x"}})},
         "Güncelleme paketinde geçersiz dosya: /tmp/x"},
        {"a link",
         {ZipArchive(imzali + QList<ZipEntry>{{QStringLiteral("bag"), "/etc/passwd", true}})},
         "Güncelleme paketinde geçersiz dosya: bag"},
        {"a damaged archive", {bozuk}, "Arşiv dosyası açılamadı."},
    };
    for (const auto &d : kDurumlar) {
        SCOPED_TRACE(d.ad);
        ASSERT_NO_FATAL_FAILURE(Hazirla(d.paketler));
        QString hata;
        EXPECT_FALSE(ProgramGuncelle(Store(), a, hata));
        EXPECT_TRUE(hata.startsWith(QString::fromUtf8(d.hata))) << hata.toStdString();
        EXPECT_FALSE(QFile::exists(a.programKlasoru + kGuncelleyici));
        EXPECT_FALSE(QFile::exists(a.programKlasoru + kKardes));
    }

    // Only a setting lets an unsigned package through.
    a.imzasizKabul = true;
    ASSERT_NO_FATAL_FAILURE(
        Hazirla({ZipArchive({{kKardes, "sys"}, {kGuncelleyici, guncelleyici}})}));
    QString hata;
    EXPECT_TRUE(ProgramGuncelle(Store(), a, hata)) << hata.toStdString();
    // The .args file is written by the updater itself and so proves that it ran, not merely that
    // it was copied.
    EXPECT_TRUE(QFile::exists(a.programKlasoru + kGuncelleyici + ".args"));
}

// An updater that cannot be put next to the program fails the job.
TEST_P(ProgramUpdate, AnUpdaterThatCannotBeCopiedFailsTheJob)
{
    // A folder under the updater's name, with another folder inside, cannot be overwritten by a
    // file or removed as empty.
    ASSERT_TRUE(QDir(a.programKlasoru).mkpath(kGuncelleyici + QStringLiteral("/in-use")));
    ASSERT_NO_FATAL_FAILURE(
        Hazirla({ZipArchive(ImzaliPaket("sys v3", kGuncelleyiciBetigi, Yol("imza.pem")))}));
    QString hata;
    EXPECT_FALSE(ProgramGuncelle(Store(), a, hata));
    EXPECT_TRUE(hata.startsWith(QStringLiteral("Güncelleme programı kopyalanamadı")))
        << hata.toStdString();
    // The sister program is already the new one although the job fails.
    EXPECT_EQ(Oku(a.programKlasoru + kKardes), QByteArray("sys v3"));
}

RUVO_ENGINE_TEST_SUITE(ProgramUpdate);

} // namespace
