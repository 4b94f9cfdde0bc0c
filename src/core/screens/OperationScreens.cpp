#include "OperationScreens.h"

#include <QApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>

#include "DataModule.h"
#include "MessageHelpers.h"
#include "RoutinesForms.h"
#include "app/Text.h"

namespace {

QPointer<QWidget> g_girisEkrani;

const QString kSatisEkrani = QStringLiteral("TformSalesTransactions");
const QString kTaksitEkrani = QStringLiteral("TformInstallmentTransactions");
const QString kKantinEkrani = QStringLiteral("TformCanteenTransactions");
const QString kMusteriKartiEkrani = QStringLiteral("TformCustomer");

QWidget *SinifinFormu(const QString &className)
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (QString::fromLatin1(w->metaObject()->className()) == className)
            return w;
    }
    return nullptr;
}

} // namespace

void GirisEkraniniYayinla(QWidget *form)
{
    g_girisEkrani = form;
}

QWidget *GirisEkrani()
{
    return g_girisEkrani;
}

void EkranDenetimleriniKur()
{
    TSatisEkraniDenetimleri &d = SatisEkraniDenetimleri();
    if (!d.SatisEkraniVarMi)
        d.SatisEkraniVarMi = [] { return SinifinFormu(kSatisEkrani) != nullptr; };
    if (!d.TaksitEkraniVarMi)
        d.TaksitEkraniVarMi = [] { return SinifinFormu(kTaksitEkrani) != nullptr; };
    if (!d.MusteriKartiEkraniAcikMi)
        d.MusteriKartiEkraniAcikMi = [] {
            return FormEkrandaMi(SinifinFormu(kMusteriKartiEkrani));
        };
    // A sale screen that has not said otherwise is idle.
    if (!d.SatisEkraniIslemBostami)
        d.SatisEkraniIslemBostami = [] { return true; };
    if (!d.TaksitEkraniIslemBostami)
        d.TaksitEkraniIslemBostami = [] { return true; };
}

void UygulamayiKapat()
{
    MaliSunucuyuDurdur();
    // Screens first, last made first: they may still use the connections.
    const QList<QWidget *> forms = QApplication::topLevelWidgets();
    QList<QPointer<QWidget>> owned;
    for (QWidget *w : forms) {
        if (!w->parentWidget() && w != GirisEkrani())
            owned.append(w);
    }
    for (int i = owned.size() - 1; i >= 0; --i) {
        QThread::msleep(10);
        delete owned[i].data();
    }
    if (TDM *dm = TDM::Instance()) {
        dm->BaglantilariKapat();
        dm->ZamanlayicilariDurdur();
        delete dm;
    }
}

int IslemEkraniAc(int oncekiSayi, int ekranKodu, int sonrakiSayi)
{
    Q_UNUSED(oncekiSayi);
    Q_UNUSED(sonrakiSayi);
    QString sinif;
    switch (ekranKodu) {
    case 10001:
        sinif = kSatisEkrani;
        break;
    case 10002:
        sinif = kTaksitEkrani;
        break;
    case 10003:
        sinif = kKantinEkrani;
        break;
    default:
        return 0;
    }
    QWidget *form = ekranKodu == 10002 ? FormModalGoster(sinif) : FormGoster(sinif);
    if (!form)
        ShowNoticeMessage(Tr("Bu ekran bu kurulumda bulunmuyor."));
    return 0;
}
