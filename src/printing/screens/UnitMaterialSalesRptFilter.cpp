/*
 * Runs the item-based sales report from a filter dialog and hands the finished design to the
 * design chooser. The dialog only collects the values; MalzemeBazliSatisRaporuYazdir does the work
 * and can be called without it. The report data is prepared first, because the item list for the
 * optional balance request comes from it. The balances are fetched on a worker thread and written
 * into the report before the design is built.
 */
#include "UnitMaterialSalesRptFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "Connections.h"
#include "MaterialSalesReport.h"
#include "MessageHelpers.h"
#include "PrintingPorts.h"
#include "ServiceSoap.h"
#include "Session.h"
#include "UserRights.h"
#include "WaitPanel.h"
#include "WorkerWait.h"
#include "app/Text.h"

namespace {

TRaporFiltresiTuru Tur()
{
    TRaporFiltresiTuru t;
    t.baslik = "Malzeme Bazlı Satış Raporu";
    t.bakiyeKutusu = true;
    return t;
}

// The stock balance query.
constexpr qint16 kBakiyeYetkisi = 24;

// What the web service answered for the balances.
enum class BakiyeSonucu { Tamam, Ulasilamadi, Hata };

// Asks the web service for the balances while a wait panel is shown. The session values are read
// and published before the worker starts. The result starts as Ulasilamadi, so a failed probe,
// which returns early, is reported as unreachable without further code.
BakiyeSonucu BakiyeleriGetir(const QString &malzemeListesi, QByteArray &yanit, QString &hata)
{
    const QString ambar = QString::number(Session().WHOUSE);
    const ServisZamanAsimi zamanAsimi = ServisZamanAsimlari::MalzemeBakiyeListesi;
    PublishSession();
    BakiyeSonucu sonuc = BakiyeSonucu::Ulasilamadi;
    BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
    // The worker writes sonuc, yanit and hata through references, so they must outlive it and be
    // read only after the wait has ended.
    const bool bitti = IsParcacigindaBekle([&] {
        ServiceSoap service;
        // A connection probe with its own timeout goes first, so an unreachable centre is noticed
        // before the balance request is sent. The timeouts are then switched for the real call.
        service.SetTimeouts(zamanAsimi.Prob);
        const ServisSonucu<bool> prob = service.WebConnecitonControl();
        if (!prob.Basarili || !prob.Deger)
            return;
        service.SetTimeouts(zamanAsimi.Islem);
        const ServisSonucu<QByteArray> r =
            service.LogodanMalzemeBakiyeGetir(malzemeListesi, QStringLiteral("0"), ambar);
        if (!r.Basarili) {
            sonuc = BakiyeSonucu::Hata;
            hata = r.HataMetni;
            return;
        }
        yanit = r.Yanit;
        sonuc = BakiyeSonucu::Tamam;
    });
    // If the wait did not finish, whatever the worker set is ignored and the centre counts as
    // unreachable.
    return bitti ? sonuc : BakiyeSonucu::Ulasilamadi;
}

} // namespace

TformMaterialSalesRptFilter::TformMaterialSalesRptFilter(QWidget *parent)
    : TRaporFiltreFormu(Tur(), parent)
{
    setObjectName(QStringLiteral("formMaterialSalesRptFilter"));
    FormCreate();
}

bool TformMaterialSalesRptFilter::MalzemeBazliSatisRaporu()
{
    TformMaterialSalesRptFilter form;
    form.setWindowState(form.windowState() | Qt::WindowMaximized);
    form.exec();
    return true;
}

void TformMaterialSalesRptFilter::RaporuCalistir(const QDateTime &baslangic, const QDateTime &bitis,
                                                 double kur)
{
    MalzemeBazliSatisRaporuYazdir(edtKasiyerKodu->text().trimmed(), edtKasaKodu->text().trimmed(),
                                  cmbDoviz->currentText(), baslangic, bitis, kur,
                                  chkBoxMalzemeBakiyeleriGosterilsin->isChecked());
}

void MalzemeBazliSatisRaporuYazdir(const QString &kasiyerKodu, const QString &kasaKodu,
                                   const QString &raporlamaDovizKodu, const QDateTime &baslangic,
                                   const QDateTime &bitis, double kur, bool bakiyeler)
{
    Database *db = LocalConnection();
    if (!db)
        return;
    const TSatisRaporuOrtami ortam = TSatisRaporuOrtami::Oturumdan();
    TFormMaterialSalesReport form;
    const TMalzemeRaporuFiltresi f{kasiyerKodu, kasaKodu, raporlamaDovizKodu,
                                   baslangic,   bitis,    kur};
    if (!form.Hazirla(*db, f, ortam, Session().PROMODISCCODE))
        return;
    if (bakiyeler) {
        // A true result means the right is denied, and the whole report is dropped, not just its
        // balances.
        if (CheckUserRight(kBakiyeYetkisi, false, true))
            return;
        QByteArray yanit;
        QString hata;
        // The outcomes differ on purpose: an unreachable centre gives a notice and the report goes
        // on without balances, while an error answered by the service ends the run.
        switch (BakiyeleriGetir(form.MalzemeListesi(), yanit, hata)) {
        case BakiyeSonucu::Ulasilamadi:
            ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
            break;
        case BakiyeSonucu::Hata:
            ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
            return;
        case BakiyeSonucu::Tamam:
            form.BakiyeleriYaz(yanit);
            break;
        }
    }
    TRaporTasarimi rapor = form.Rapor(*db, ortam.Katla);
    TDizaynSecimAyarlari a;
    // The owner name must be copied before the design is moved into the chooser below.
    a.xReportType = 23;
    a.xOwnerForm = rapor.FormAdi;
    a.boolDirectPrint = false;
    DizaynSecici()(std::move(rapor), a);
}
