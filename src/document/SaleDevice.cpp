/*
 * Turns a device's error into the text the cashier reads and keeps the two process-wide pointers
 * from which the sale device is picked. SatisCihazi prefers the installed device, then the
 * default, then a static object that refuses sales, so a caller gets a usable reference without a
 * null check. The pointers are plain and unowned: whoever sets one must keep the device alive
 * until it is replaced or taken out with null.
 */
#include "SaleDevice.h"

#include "app/Text.h"

QString CihazCevapVermediMetni()
{
    return Tr("Cihazdan cevap alınamadı. Cihazın açık ve bağlı olduğunu kontrol ediniz.");
}

QString CihazHataMetni(const QString &hataKodu, const QString &hataMesaji)
{
    // Trimming serves the test only: blanks count as missing, while the returned text keeps the
    // device's own spacing. Code "12" with message "Kağıt yok" gives "12 - Kağıt yok".
    const bool kodYok = hataKodu.trimmed().isEmpty();
    const bool mesajYok = hataMesaji.trimmed().isEmpty();
    if (kodYok && mesajYok)
        return CihazCevapVermediMetni();
    if (kodYok)
        return hataMesaji;
    if (mesajYok)
        return hataKodu;
    return hataKodu + QStringLiteral(" - ") + hataMesaji;
}

QString TSatisCihaziSonucu::HataMetni() const
{
    return CihazHataMetni(HataKodu, HataMesaji);
}

bool TSatisCihazi::MaliFisiIptalEt(const TSatisCihaziIstegi &, TSatisCihaziSonucu &sonuc)
{
    // Reset first, so values left from an earlier call cannot pass for part of this refusal.
    sonuc = TSatisCihaziSonucu();
    sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
    return false;
}

bool TSatisCihazi::HediyeCekiFisiYazdir(const QString &istek)
{
    Q_UNUSED(istek);
    return false;
}

namespace {

// A program without the device library: nothing takes a sale, and the drawer
// and display calls are logged once.
class TCihazKutuphanesiYok : public TSatisCihazi
{
public:
    bool SatisiGonder(TSatisCihaziTuru, const TSatisCihaziIstegi &,
                      TSatisCihaziSonucu &sonuc) override
    {
        sonuc = TSatisCihaziSonucu();
        sonuc.HataMesaji = Tr("Cihaz bağlı değil.");
        return false;
    }
    void KasaCekmecesiniAc() override { Bildir(); }
    void DisplayeVeriGonder(int, const QString &, const QString &, double, double) override
    {
        Bildir();
    }

private:
    void Bildir()
    {
        if (!m_bildirildi)
            qWarning("no device library registered: drawer and display calls do nothing");
        m_bildirildi = true;
    }
    bool m_bildirildi = false;
};

TCihazKutuphanesiYok g_kutuphaneYok;
TSatisCihazi *g_varsayilan = nullptr;
TSatisCihazi *g_cihaz = nullptr;

} // namespace

TSatisCihazi &SatisCihazi()
{
    if (g_cihaz)
        return *g_cihaz;
    return g_varsayilan ? *g_varsayilan : g_kutuphaneYok;
}

void SatisCihaziniKur(TSatisCihazi *cihaz)
{
    g_cihaz = cihaz;
}

void VarsayilanSatisCihaziniKur(TSatisCihazi *cihaz)
{
    g_varsayilan = cihaz;
}
