#include "SalesForms.h"

#include <QPlainTextEdit>
#include <QTextCursor>

#include "DataModule.h"
#include "DeviceForms.h"
#include "ProjectForms.h"
#include "UnitSalesTransactions.h"

void SatisEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    // The sale screens hand their sales to the devices.
    CihazEkranlariniKaydet();
    RegisterFormClass<TformSalesTransactions>();
    TformSalesTransactions::OdemePortlariniKur();

    // The data module waits with staged data while a sale is open on the screen.
    TSatisEkraniDenetimleri &denetim = SatisEkraniDenetimleri();
    denetim.SatisEkraniIslemBostami = [] {
        TSatisBelgesi *belge = EkranSatisBelgesi(etNormalSatis);
        return !belge || belge->IslemBostami();
    };
    denetim.MesajMemosunuYaz = [](bool satisEkrani, const QStringList &satirlar) {
        TformSalesTransactions *ekran = TformSalesTransactions::Instance();
        if (!satisEkrani || !ekran || !ekran->MemoReceivedMessage)
            return;
        ekran->MemoReceivedMessage->setPlainText(satirlar.join(QLatin1Char('\n')));
        ekran->MemoReceivedMessage->moveCursor(QTextCursor::Start);
    };
}
