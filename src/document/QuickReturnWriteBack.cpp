/*
 * Adds the quantities of a quick return to the matching sale lines of the head office and then
 * sets the return state of that sale. The receipt's lines are walked with their controls frozen,
 * and the current line is put back before any error is reported. Line updates and state share one
 * transaction, so the state is computed from the amounts just added and nothing counts before the
 * commit.
 */
#include "QuickReturnWriteBack.h"

#include <memory>

#include "Connections.h"
#include "RoutinesNumbers.h"
#include "SalesDocument.h"
#include "Session.h"
#include "db/Database.h"

namespace {

// The controls of the line table stay frozen for the walk, whatever path it leaves by.
class KontrolDondurucu
{
public:
    explicit KontrolDondurucu(MemTable &table)
        : m_table(table)
    {
        m_table.DisableControls();
    }
    ~KontrolDondurucu() { m_table.EnableControls(); }

private:
    MemTable &m_table;
};

bool Hata(QString *hata, const QString &metin)
{
    if (hata)
        *hata = metin;
    return false;
}

} // namespace

bool HizliIadeMerkezeYaz(TSatisBelgesi &belge, QString *hata, Database *merkez)
{
    // Declared before the transaction, so it is destroyed after it: a transaction left open by an
    // early return still has its connection when it ends.
    std::unique_ptr<Database> kendiBaglantim;
    if (!merkez) {
        QString neden;
        kendiBaglantim = MerkezBaglantisiAc(Session().MerkezBaglantiAyarlari, &neden);
        if (!kendiBaglantim)
            return Hata(hata, neden);
        merkez = kendiBaglantim.get();
    }

    MemTable &satis = belge.dxMemSatis;
    KontrolDondurucu donuk(satis);
    const int konum = satis.RecId();

    Transaction islem(*merkez);
    if (!islem.IsActive())
        return Hata(hata, merkez->LastError());

    QString neden;
    bool tamam = true;
    // The first failed update clears `tamam` and stops the walk with its reason kept in `neden`.
    for (satis.First(); tamam && !satis.Eof(); satis.Next()) {
        const int satirTipi = satis.FieldByName(QStringLiteral("LINETYPE")).AsInteger();
        if (satirTipi != 0 && satirTipi != 3)
            continue;
        const qint64 merkezSatiri = satis.FieldByName(QStringLiteral("CLNTSTLINEREF")).AsLargeInt();
        // A line without a reference to a head office line has nothing to update there.
        if (merkezSatiri <= 0)
            continue;
        // Rounded before the test, so a remainder such as 0.0000001 becomes 0 and the line is
        // skipped.
        const double miktar =
            RoundAmount(-6, satis.FieldByName(QStringLiteral("NETAMOUNT")).AsFloat());
        if (!(miktar > 0))
            continue;
        // COALESCE lets the first return start from an empty column: empty plus 2 gives 2, a later
        // return of 1 makes it 3.
        tamam = merkez->Exec(
            QStringLiteral("UPDATE CLNT_STLINE SET RETAMOUNT = "
                           "COALESCE(RETAMOUNT, 0) + :MIKTAR "
                           "WHERE LOGICALREF = :REF"),
            {{QStringLiteral("MIKTAR"), miktar}, {QStringLiteral("REF"), merkezSatiri}}, &neden);
    }
    // Done before the error check, so a failed walk also leaves the receipt on its former line.
    if (konum > 0)
        satis.GotoRecId(konum);
    // The state that follows reads the line amounts of this same transaction. Sold 2 and 3 with 2
    // and 0 recorded as returned gives 1, with 2 and 3 returned it gives 2.
    if (!tamam)
        return Hata(hata, neden);

    // S returned, M the smallest recorded return, N sold: 0 nothing back, 1 a line
    // untouched, 2 all back, otherwise no value.
    const bool durum = merkez->Exec(
        QStringLiteral("UPDATE CLNT_STFICHE SET RETURNSTATUS = ("
                       "SELECT CASE WHEN COALESCE(SUM(COALESCE(L.RETAMOUNT, 0)), 0) <= 0 THEN 0 "
                       "WHEN MIN(L.RETAMOUNT) = 0 THEN 1 "
                       "WHEN SUM(COALESCE(L.RETAMOUNT, 0)) >= SUM(COALESCE(L.NETAMOUNT, 0)) THEN 2 "
                       "ELSE NULL END "
                       "FROM CLNT_STLINE L WHERE L.STFICHEREF = CLNT_STFICHE.LOGICALREF "
                       "AND L.LINETYPE IN (0, 3)) "
                       "WHERE CONTROLGUID = :GUID"),
        {{QStringLiteral("GUID"), belge.guidHizliIadeControlGuid}}, &neden);
    if (!durum)
        return Hata(hata, neden);
    if (!islem.Commit())
        return Hata(hata, merkez->LastError());
    return true;
}
