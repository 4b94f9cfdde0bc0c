/*
 * Moves staged print designs into the store's design table and records the default one. The job
 * type is first mapped to a report type; the steps then delete the designs being replaced, insert
 * the staged ones and, for two of the jobs, look up the default. AdimlariUygula gets these steps
 * together with a closing action that writes the default's key to the settings file.
 */
#include "DesignReception.h"

#include <memory>

#include "MesajKontrol.h"
#include "SettingsFiles.h"
#include "Staging.h"
#include "db/Query.h"

namespace {

struct Esleme
{
    int isTipi;
    int raporTipi;
};

// The report types have gaps (job 52 is 3, job 53 is 5), so they cannot be computed from the job
// number.
const Esleme kEslemeler[] = {{50, 0},  {51, 2},  {52, 3},  {53, 5},  {54, 6},
                             {55, 8},  {56, 11}, {57, 12}, {58, 13}, {59, 15},
                             {60, 16}, {61, 18}, {62, 24}, {63, 27}, {64, 28}};

} // namespace

int TasarimRaporTipi(int isTipi)
{
    for (const Esleme &e : kEslemeler) {
        if (e.isTipi == isTipi)
            return e.raporTipi;
    }
    // Zero cannot stand for "not found", since it is the report type of job 50.
    return -1;
}

QString VarsayilanTasarimAnahtari(int isTipi)
{
    if (isTipi == 50)
        return QStringLiteral("FICHEDEFDSGN");
    if (isTipi == 62)
        return QStringLiteral("CANCELDEFDSGN");
    return {};
}

bool TasarimIsiniUygula(int isTipi, Database &magaza, const TVeriIslemeAyarlari &ayarlar,
                        QString &hata)
{
    hata.clear();
    const int rapor = TasarimRaporTipi(isTipi);
    if (rapor < 0) {
        hata = QStringLiteral("no design job: %1").arg(isTipi);
        return false;
    }
    const SqlParams p{{QStringLiteral("J"), isTipi}, {QStringLiteral("R"), rapor}};
    const QString anahtar = VarsayilanTasarimAnahtari(isTipi);
    // The default's key is looked up before the commit and written after it.
    auto varsayilan = std::make_shared<qint64>(0);

    QList<TUygulamaAdimi> adimlar;
    adimlar << [p](Database &db, QString &h) {
        // A staged design replaces the store's of its name; others stay.
        return UygulamaSqlCalistir(db,
                                   QStringLiteral("DELETE FROM BV_DESIGN WHERE TYPE_ = :R AND "
                                                  "NAME_ IN (SELECT D1.NAME_ FROM BV_TMPDESIGN D1 "
                                                  "WHERE D1.TYPE_ = :J)"),
                                   p, h);
    };
    // This has to follow the deletion: the new rows have the same names and report type, so a
    // later DELETE would remove them as well.
    adimlar << [p](Database &db, QString &h) {
        return UygulamaSqlCalistir(db,
                                   QStringLiteral("INSERT INTO BV_DESIGN (TYPE_, TEMPLATE, NAME_, "
                                                  "CREATEDDATE) SELECT :R, TEMPLATE, NAME_, "
                                                  "CREATEDDATE FROM BV_TMPDESIGN WHERE TYPE_ = :J "
                                                  "ORDER BY LOGICALREF"),
                                   p, h);
    };
    if (!anahtar.isEmpty()) {
        adimlar << [p, varsayilan](Database &db, QString &h) {
            // Of several staged defaults the newest design counts.
            Query q(db);
            const bool var = BaglantidaSorguAc(
                db.GetDialect().FirstRows(
                    QStringLiteral("SELECT DSGN.LOGICALREF FROM BV_DESIGN DSGN WHERE DSGN.TYPE_ = "
                                   ":R AND DSGN.NAME_ IN (SELECT D1.NAME_ FROM BV_TMPDESIGN D1 "
                                   "WHERE D1.TYPE_ = :J AND D1.ISDEFAULT = 1) ORDER BY "
                                   "DSGN.LOGICALREF DESC"),
                    1),
                q, p, &h);
            // A false `var` can mean no row or a failed query, and only the error text tells them
            // apart. No row is a normal outcome and leaves zero.
            if (!h.isEmpty())
                return false;
            *varsayilan =
                var ? q.FieldByName(QStringLiteral("LOGICALREF")).Value().toLongLong() : 0;
            return true;
        };
    }
    const TUygulamaAdimi sonra = [varsayilan, anahtar, ayarlar](Database &, QString &h) {
        // Without a staged default the settings file is not touched, so an earlier choice stays.
        if (*varsayilan <= 0)
            return true;
        return AyarDosyasinaMetinYaz(ayarlar.ayarDosyasi, QStringLiteral("OndegerDizaynlar"),
                                     anahtar, QString::number(*varsayilan), &h);
    };
    return AdimlariUygula(magaza, adimlar, hata, sonra);
}
