#pragma once

#include <QString>
#include <QStringList>

#include "db/Database.h"

// The program update job: a package from the head office brings a new updater
// and a sibling program; the updater, started with the job's values, replaces
// the program. Only a package signed with the deployment's key is used.

// What the update needs of the session and of "Deployment.cfg", taken on the UI thread.
struct TGuncellemeAyarlari
{
    QString programKlasoru; // with its trailing "/"
    QString programAdi;     // the program's own file name
    qint64 programPid = 0;
    qint64 isReferansi = 0; // the job's LOGICALREF
    ConnectionSettings merkez;
    QString kardesProgram;      // UpdateSiblingProgram, "Brevon Ruvo Sys.exe"
    QString guncelleyici;       // UpdaterProgram, "Brevon Ruvo Update.exe"
    QString baslangicIsareti;   // UpdaterStartMarker
    QString acikAnahtarDosyasi; // UpdatePublicKeyFile, relative to the program folder
    bool imzasizKabul = false;  // UpdateUnsignedAllowed 1
};
TGuncellemeAyarlari GuncellemeAyarlariniAl();

// The files of a package that count: the sibling, the updater, the list of
// their SHA-256 sums and its signature.
inline constexpr char kPaketListesi[] = "package.sha256";
inline constexpr char kPaketImzasi[] = "package.sig";

// The head-office connection string as the updater reads it.
QString MerkezBaglantiMetni(const ConnectionSettings &merkez);

// The newest staged package (BV_TMPOTHERDEF TYPE_ 1) through `magaza`: checked,
// unpacked into a private folder, the sibling and the updater copied next to
// the program, the updater started with the start marker and the job's seven
// values and waited for. False with the reason when there is no package, it is
// not signed or not valid, or no updater could be copied or started.
bool ProgramGuncelle(Database &magaza, const TGuncellemeAyarlari &ayarlar, QString &hata);

// The updater's arguments after its path: the start marker, then the work
// folder, the program folder, the job, the file with the connection string,
// the program's name twice and its process id.
QStringList GuncelleyiciArgumanlari(const TGuncellemeAyarlari &ayarlar, const QString &isKlasoru,
                                    const QString &baglantiDosyasi);
