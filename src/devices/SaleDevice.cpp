#include "SaleDevice.h"

#include "SqlHelpers.h"
#include "app/Text.h"

QString TSatisCihaziSonucu::HataMetni() const
{
    if (HataKodu.trimmed().isEmpty())
        return HataMesaji;
    return HataKodu + QStringLiteral(" - ") + HataMesaji;
}

bool TCihazYok::SatisiGonder(TSatisCihaziTuru, const TSatisCihaziIstegi &,
                             TSatisCihaziSonucu &sonuc)
{
    sonuc = TSatisCihaziSonucu();
    sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
    return false;
}

namespace {
TCihazYok g_cihazYok;
TSatisCihazi *g_cihaz = nullptr;
} // namespace

TSatisCihazi &SatisCihazi()
{
    return g_cihaz ? *g_cihaz : g_cihazYok;
}

void SatisCihaziniKur(TSatisCihazi *cihaz)
{
    g_cihaz = cihaz;
}

int ZNoGetir(Database *connection, QString *error)
{
    if (error)
        error->clear();
    Database *db = connection ? connection : LocalConnection();
    if (!db)
        return 1;
    Query q(*db);
    if (!q.OpenSql(db->GetDialect().FirstRows(
            QStringLiteral("SELECT ZNO FROM BV_GENPARAMS XXNOLOCKXX ORDER BY LOGICALREF"), 1))) {
        if (error)
            *error = q.LastError();
        return 1;
    }
    if (q.IsEmpty())
        return 1;
    const int zNo = q.FieldByName(QStringLiteral("ZNO")).AsInteger();
    return zNo == 0 ? 1 : zNo;
}
