#include "SaleDevice.h"

#include "peripherals/CashDrawer.h"
#include "peripherals/PoleDisplay.h"
#include "SqlHelpers.h"
#include "app/Text.h"

QString TSatisCihaziSonucu::HataMetni() const
{
    if (HataKodu.trimmed().isEmpty())
        return HataMesaji;
    return HataKodu + QStringLiteral(" - ") + HataMesaji;
}

void TSatisCihazi::KasaCekmecesiniAc()
{
    ::KasaCekmecesiniAc(SatisEkraniComPort());
}

void TSatisCihazi::DisplayeVeriGonder(int iGonderimYeri, const QString &strDeger,
                                      const QString &strSatirDovizKodu, double fltBirimFiyat,
                                      double fltNetToplamTutar)
{
    ::DisplayeVeriGonder(SatisEkraniComPort(), iGonderimYeri, strDeger, strSatirDovizKodu,
                         fltBirimFiyat, fltNetToplamTutar);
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

int ZNoGetir()
{
    Database *db = LocalConnection();
    if (!db)
        return 1;
    Query q(*db);
    if (!q.OpenSql(db->GetDialect().FirstRows(
            QStringLiteral("SELECT ZNO FROM BV_GENPARAMS XXNOLOCKXX ORDER BY LOGICALREF"), 1)) ||
        q.IsEmpty())
        return 1;
    const int zNo = q.FieldByName(QStringLiteral("ZNO")).AsInteger();
    return zNo == 0 ? 1 : zNo;
}
