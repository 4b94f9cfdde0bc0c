#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include "QtPrinters.h"

#include "RoutinesFiles.h"
#include "RoutinesForms.h"
#include "RoutinesMachine.h"
#include "RoutinesPictures.h"
#include "RoutinesProcess.h"
#include "Session.h"
#include "app/FormatSettings.h"
#include "memdata/MemTable.h"

namespace {

bool WaitFor(const std::function<bool()> &done)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < 10000)
        MesajIsleyerekBekle(10);
    return done();
}

QByteArray Png()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST(MachineRoutines, VersionAndFormats)
{
    const QString version = DosyaVersiyonuGetir();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(version).hasMatch())
        << version.toStdString();
    int major = -1, minor = -1, release = -1, build = -1;
    ASSERT_TRUE(DosyaSurumNumaralari(ProgramDosyaYolu(), major, minor, release, build));
    EXPECT_EQ(QStringLiteral("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build), version);
    EXPECT_FALSE(DosyaSurumNumaralari(QStringLiteral("/bin/sh"), major, minor, release, build));
    EXPECT_EQ(major + minor + release + build, 0);

    FormatSettings::Reset();
    Session().TOTALPENNYDIGIT = 3;
    FormatAyarlariniUygula();
    const FormatSettings &fs = FormatSettings::Current();
    EXPECT_EQ(fs.currencyDecimals, 3);
    EXPECT_EQ(fs.currencyString, QStringLiteral(" "));
    EXPECT_EQ(fs.currencyFormat, 5);
    EXPECT_EQ(fs.negativeCurrencyFormat, 5);
    EXPECT_EQ(fs.shortTimeFormat, QStringLiteral("HH:nn:ss"));
    EXPECT_TRUE(fs.timeAmString.isEmpty() && fs.timePmString.isEmpty());
    Session() = SessionValues();
    FormatSettings::Reset();
}

TEST(MachineRoutines, WaitingHandlesQueuedEvents)
{
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    MesajIsleyerekBekle(20);
    EXPECT_TRUE(ran);
}

TEST(MachineRoutines, SpecialFolders)
{
    EXPECT_EQ(OzelKlasorYolu(0x0005),
              QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(OzelKlasorYolu(0x0028), QDir::homePath());
    EXPECT_EQ(OzelKlasorYolu(0x001A), QDir::cleanPath(QStandardPaths::writableLocation(
                                          QStandardPaths::GenericConfigLocation)));
    EXPECT_EQ(OzelKlasorYolu(12345), QString::fromLocal8Bit(std::strerror(EINVAL)));
}

TEST(MachineRoutines, ProcessesOfThisUserByName)
{
    QTemporaryDir dir;
    // A unique name, so no other program of this user is touched.
    const QString name = QStringLiteral("RuvoProbe%1").arg(QCoreApplication::applicationPid());
    const QString windowsName = dir.filePath(name + QStringLiteral(".exe"));
    const QString plainName = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), windowsName));
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), plainName));

    EXPECT_EQ(ProgramCalisiyorMu(name + QStringLiteral(".exe")), 0);
    EXPECT_FALSE(ProgramiSonlandir(name.toLower() + QStringLiteral(".exe")));

    QProcess a, b;
    a.start(windowsName, {QStringLiteral("60")});
    b.start(plainName, {QStringLiteral("60")});
    ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
    EXPECT_EQ(ProgramCalisiyorMu(name.toUpper() + QStringLiteral(".EXE")), -1);
    EXPECT_EQ(ProgramCalisiyorMu(windowsName), -1) << "the full path too";

    EXPECT_TRUE(ProgramiSonlandir(name.toLower() + QStringLiteral(".exe")));
    EXPECT_TRUE(a.waitForFinished(10000));
    EXPECT_TRUE(b.waitForFinished(10000)) << "the Windows name also ends the plain program";
    EXPECT_EQ(ProgramCalisiyorMu(name + QStringLiteral(".exe")), 0);
    EXPECT_FALSE(ProgramiSonlandir(QString()));
}

TEST(MachineRoutines, StartingPrograms)
{
    QTemporaryDir dir;
    const QString marker = dir.filePath(QStringLiteral("ran.txt"));
    // The parameters are split like a command line and never reach a shell.
    EXPECT_TRUE(ProgramCalistirBekle(QStringLiteral("/bin/sh"),
                                     QStringLiteral("-c \"echo done > '%1'\"").arg(marker), 1));
    EXPECT_TRUE(QFile::exists(marker)) << "it waited for the end";

    QString error;
    EXPECT_FALSE(
        ProgramCalistirBekle(dir.filePath(QStringLiteral("missing")), QString(), 0, &error));
    EXPECT_FALSE(error.isEmpty());

    const QString second = dir.filePath(QStringLiteral("detached.txt"));
    EXPECT_TRUE(YoneticiOlarakCalistir(nullptr, QStringLiteral("/usr/bin/touch"), second));
    EXPECT_TRUE(WaitFor([&] { return QFile::exists(second); }));
    EXPECT_FALSE(
        YoneticiOlarakCalistir(nullptr, dir.filePath(QStringLiteral("missing")), QString()));
}

TEST(MachineRoutines, FolderListingAndFiles)
{
    QTemporaryDir dir;
    for (const char *n : {"b_2.txt", "A_1.TXT", "note.xml"}) {
        QFile f(dir.filePath(QString::fromLatin1(n)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QDir(dir.path()).mkdir(QStringLiteral("sub.txt"));
    QStringList list;
    DizindekiDosyalariListele(list, dir.path(), QStringLiteral("*.txt"));
    DizindekiDosyalariListele(list, dir.path() + QLatin1Char('/'), QStringLiteral("*.txt"));
    EXPECT_EQ(list, (QStringList{dir.filePath(QStringLiteral("A_1.TXT")),
                                 dir.filePath(QStringLiteral("b_2.txt"))}));
    for (const QString &path : list)
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();

    EXPECT_TRUE(DizindeDosyaVarMi(dir.filePath(QStringLiteral("sub.txt"))));
    EXPECT_FALSE(DizindeDosyaVarMi(dir.filePath(QStringLiteral("none"))));

    const QByteArray bytes("\x00\x01\xFFz", 4);
    const QString file = dir.filePath(QStringLiteral("bytes.bin"));
    ASSERT_TRUE(BaytlariDosyayaYaz(bytes, file));
    ASSERT_TRUE(BaytlariDosyayaYaz(bytes, file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    QString error;
    EXPECT_FALSE(BaytlariDosyayaYaz(bytes, dir.filePath(QStringLiteral("no/x.bin")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(MachineRoutines, TextFilesInAnyEncoding)
{
    QTemporaryDir dir;
    const QString text = QStringLiteral("Şeker;12,50\r\nÇay;3");
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QStringEncoder utf16(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
    QStringEncoder ansi("windows-1254");
    const Case cases[] = {
        {"utf8.txt", text.toUtf8()},
        {"bom.txt", QByteArray("\xEF\xBB\xBF") + text.toUtf8()},
        {"utf16.txt", utf16.encode(text)},
        {"ansi.txt", ansi.encode(text)},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(BaytlariDosyayaYaz(c.bytes, path));
        TStringListEx lines;
        ASSERT_TRUE(lines.LoadFromFileEx(path)) << c.name;
        EXPECT_EQ(lines, (QStringList{QStringLiteral("Şeker;12,50"), QStringLiteral("Çay;3")}))
            << c.name;
    }
    TStringListEx missing;
    EXPECT_FALSE(missing.LoadFromFileEx(dir.filePath(QStringLiteral("none.txt"))));
}

TEST(MachineRoutines, FormsByClassName)
{
    FormFabrikalariniTemizle();
    EXPECT_EQ(FormBulVeyaOlustur(QStringLiteral("QFrame")), nullptr);
    FormFabrikasiKaydet(QStringLiteral("QFrame"), [] { return new QFrame; });
    const int before = OlusturulanFormSayisi();

    QWidget *form = FormBulVeyaOlustur(QStringLiteral("qframe"));
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(form->testAttribute(Qt::WA_WState_Created));
    EXPECT_TRUE(FormEkrandaMi(form));
    EXPECT_EQ(OlusturulanFormSayisi(), before + 1);

    EXPECT_EQ(FormGoster(QStringLiteral("QFrame")), form) << "the open one is reused";
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(OlusturulanFormSayisi(), before + 1);

    form->resize(200, 100);
    FormuEkranaOrtala(form);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(form->pos(), QPoint(screen.left() + (screen.width() - 200) / 2,
                                  screen.top() + (screen.height() - 100) / 2));
    delete form;
    EXPECT_FALSE(FormEkrandaMi(form));

    FormFabrikasiKaydet(QStringLiteral("QDialog"), [] { return new QDialog; });
    bool wasModal = false;
    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        wasModal = modal != nullptr;
        if (modal)
            modal->close();
    });
    QWidget *dialog = FormModalGoster(QStringLiteral("QDialog"));
    EXPECT_TRUE(wasModal);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    delete dialog;

    QTimer::singleShot(0, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        wasModal = modal && modal->inherits("QFrame");
        if (modal)
            modal->hide();
    });
    QWidget *probe = FormModalGoster(QStringLiteral("QFrame"));
    EXPECT_TRUE(wasModal);
    delete probe;
    FormFabrikalariniTemizle();
}

TEST(MachineRoutines, PictureKinds)
{
    struct Case
    {
        QByteArray bytes;
        int kind;
    };
    const Case cases[] = {
        {QByteArray("\xFF\xD8\xFF\xE0\x00", 5), 1},
        {"GIF89a", 2},
        {QByteArray("BM6\x00\x00", 5), 3},
        {"\x89PNG\r\n", 4},
        {QByteArray("II*\x00\x08", 5), 5},
        {QByteArray("MM\x00*\x00", 5), 0},
        {"\x89PNG", 0},
        {"", 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResimTuruBul(c.bytes), c.kind) << c.bytes.toHex().toStdString();

    QByteArray data("xx\x89PNG\r\n", 8);
    data.remove(0, 2);
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    buffer.seek(3);
    EXPECT_EQ(ResimTuruBul(buffer), 4);
    EXPECT_EQ(buffer.pos(), 3);

    MemTable pictures;
    pictures.AddField(QStringLiteral("PICTURE"), FieldType::Blob);
    pictures.Open();
    pictures.AppendRows({{Png()}, {QByteArray("GIF89a....")}});
    QLabel label;
    ResimAlaniniGoster(pictures, QStringLiteral("PICTURE"), &label);
    ASSERT_FALSE(label.pixmap().isNull());
    EXPECT_EQ(label.pixmap().size(), QSize(4, 3));
    pictures.Next();
    ResimAlaniniGoster(pictures, QStringLiteral("PICTURE"), &label);
    EXPECT_EQ(label.pixmap().size(), QSize(4, 3)) << "a GIF leaves the picture";

    const QPixmap shot = EkranGoruntusuAl();
    if (!shot.isNull()) {
        EXPECT_EQ(shot.size(), QGuiApplication::primaryScreen()->size());
    }
}
