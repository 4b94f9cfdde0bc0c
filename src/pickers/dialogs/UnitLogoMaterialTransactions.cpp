/*
 * Lists an item's stock movements as the head office reports them. The static entry point stores
 * the item and variant references and runs the dialog; FormShow empties the table and queues the
 * remote call, which runs once the event loop is free. YanitiYaz then copies the answer into
 * dxMemMalzemeHareket under the local field names, and the grid shows that table. Failures are
 * told over the open screen, so the user closes it in every case.
 */
#include "UnitLogoMaterialTransactions.h"

#include <QTimer>

#include "PickerPorts.h"
#include "DateUtils.h"
#include "GridView.h"
#include "ItemServices.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "RoutinesText.h"
#include "Session.h"
#include "WaitPanel.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitLogoMaterialTransactions.h"

namespace {

constexpr int kProbMs = 120000;
constexpr int kIslemMs = 1200000;

} // namespace

TformLogoMaterialTransactions::TformLogoMaterialTransactions(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformLogoMaterialTransactions>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdMalzemeHareket = ui->grdMalzemeHareket;
    grdMalzemeHareket->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Sorting stays off so that the rows keep the order YanitiYaz gives them.
    grdMalzemeHareket->setSortingEnabled(false);
    TasarimiBagla({});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    MemTable &t = dxMemMalzemeHareket;
    t.setObjectName(QStringLiteral("dxMemMalzemeHareket"));
    t.AddField(QStringLiteral("FATURANO"), FieldType::String, 50);
    t.AddField(QStringLiteral("TARIH"), FieldType::DateTime, 0, QStringLiteral("dd.mm.yyyy"));
    t.AddField(QStringLiteral("ZAMAN"), FieldType::String, 20);
    t.AddField(QStringLiteral("BELGENO"), FieldType::String, 20);
    t.AddField(QStringLiteral("ISYERI_NO"), FieldType::Small);
    t.AddField(QStringLiteral("ISYERI_ADI"), FieldType::String, 100);
    t.AddField(QStringLiteral("AMBAR_NO"), FieldType::Small);
    t.AddField(QStringLiteral("AMBAR_ADI"), FieldType::String, 100);
    t.AddField(QStringLiteral("AMOUNT"), FieldType::Float, 0, Session().MiktarGosterimFormati);
    t.AddField(QStringLiteral("BELGETIPI"), FieldType::String, 50);
    t.AddField(QStringLiteral("FATURAID"), FieldType::Integer);
    t.AddField(QStringLiteral("CARI_KODU"), FieldType::String, 50);
    t.AddField(QStringLiteral("CARI_ADI"), FieldType::String, 210);
    t.Open();
    grdMalzemeHareket->SetTable(&t);
    // Names, titles and widths are matched by position, nine of each, so a column must be added to
    // or removed from all three lists. ZAMAN, ISYERI_NO, AMBAR_NO and FATURAID are filled in the
    // table but have no column here.
    grdMalzemeHareket->SetColumns(
        {QStringLiteral("TARIH"), QStringLiteral("FATURANO"), QStringLiteral("BELGENO"),
         QStringLiteral("BELGETIPI"), QStringLiteral("CARI_KODU"), QStringLiteral("CARI_ADI"),
         QStringLiteral("ISYERI_ADI"), QStringLiteral("AMBAR_ADI"), QStringLiteral("AMOUNT")},
        {Tr("Tarih"), Tr("Fiş No"), Tr("Belge No"), Tr("Türü"), Tr("Cari Kodu"), Tr("Cari Adı"),
         Tr("İşyeri"), Tr("Ambar"), Tr("Miktar")},
        {90, 110, 100, 110, 100, 180, 110, 110, 80});
    FormCreate();
}

TformLogoMaterialTransactions::~TformLogoMaterialTransactions() = default;

void TformLogoMaterialTransactions::YanitiYaz(const QByteArray &yanit)
{
    MemTable satirlar;
    MerkezYanitSatirlariniOku(yanit, satirlar);
    // Leaves before DisableControls is called, so the pair of calls below stays balanced.
    if (!satirlar.Active() || satirlar.FieldCount() == 0)
        return;
    // A column missing from the answer gives an invalid QVariant, so the other columns of the row
    // can still be copied.
    const auto deger = [&satirlar](const char *ad) {
        return satirlar.HasField(QLatin1String(ad))
                   ? satirlar.FieldByName(QLatin1String(ad)).Value()
                   : QVariant();
    };
    // Used for document numbers, names, codes and the document type; the time text and the numbers
    // bypass this letter correction.
    const auto harf = [&deger](const char *ad) {
        return AzeriHarfleriniDuzelt(deger(ad).toString());
    };
    MemTable &t = dxMemMalzemeHareket;
    // Holds back the grid while rows go in one by one; EnableControls after the loop must be
    // reached for it to follow the table again.
    t.DisableControls();
    // The list comes out reversed: answer rows A, B, C end as C, B, A.
    for (satirlar.First(); !satirlar.Eof(); satirlar.Next()) {
        // Each row goes in before the one inserted before it.
        t.First();
        t.Insert();
        t.FieldByName(QStringLiteral("FATURANO")).SetValue(harf("FICHENO"));
        const QDate tarih = TireliTarihMetniniCoz(deger("DATE_"));
        // An unreadable date leaves TARIH unset while the rest of the row is still stored. A valid
        // one is stored as midnight, since the time is kept apart as text in ZAMAN.
        if (tarih.isValid())
            t.FieldByName(QStringLiteral("TARIH")).SetValue(QDateTime(tarih, QTime(0, 0)));
        t.FieldByName(QStringLiteral("ZAMAN")).SetValue(deger("FTIME").toString());
        t.FieldByName(QStringLiteral("BELGENO")).SetValue(harf("DOCODE"));
        t.FieldByName(QStringLiteral("ISYERI_NO"))
            .SetValue(int(VaryantiSayiyaCevir(deger("BRANCH"))));
        t.FieldByName(QStringLiteral("ISYERI_ADI")).SetValue(harf("ISYERI_ADI"));
        t.FieldByName(QStringLiteral("AMBAR_NO"))
            .SetValue(int(VaryantiSayiyaCevir(deger("SOURCEINDEX"))));
        t.FieldByName(QStringLiteral("AMBAR_ADI")).SetValue(harf("AMBAR_ADI"));
        t.FieldByName(QStringLiteral("AMOUNT")).SetValue(VaryantiSayiyaCevir(deger("AMOUNT")));
        t.FieldByName(QStringLiteral("BELGETIPI")).SetValue(harf("FIS_TIPI"));
        t.FieldByName(QStringLiteral("FATURAID"))
            .SetValue(int(VaryantiSayiyaCevir(deger("LOGICALREF"))));
        t.FieldByName(QStringLiteral("CARI_KODU")).SetValue(harf("CARI_KODU"));
        t.FieldByName(QStringLiteral("CARI_ADI")).SetValue(harf("CARI_ADI"));
        t.Post();
    }
    t.EnableControls();
    t.First();
}

void TformLogoMaterialTransactions::FormShow()
{
    TSecimFormu::FormShow();
    // Reopening comes before the call, so after a failure no rows of an earlier showing remain.
    dxMemMalzemeHareket.Close();
    dxMemMalzemeHareket.Open();
    // After the screen is up, so that an unreachable head office leaves it open and empty.
    QTimer::singleShot(0, this, [this] {
        // The form is the timer's context object, so this work is dropped if the form is destroyed
        // before the timer fires.
        const TMalzemeMerkezServisleri servis = MalzemeMerkezServisleriKopyasi();
        QByteArray yanit;
        QString hata;
        // Stays at this value when no service function is installed, which then gives the same
        // notice as a lost connection.
        TMerkezCagriSonucu sonuc = TMerkezCagriSonucu::Ulasilamadi;
        {
            // The panel's block closes before the outcome is handled, so no message appears while
            // the panel object is alive.
            BeklemePaneliKapatici panel(Tr("Lütfen bekleyin..."));
            if (servis.LogodanMalzemeHareketGetir)
                sonuc = servis.LogodanMalzemeHareketGetir(
                    kProbMs, kIslemMs, QString::number(prv_iItemRef),
                    QString::number(prv_iVariantRef), QString::number(Session().BRANCH), yanit,
                    hata);
        }
        // Three outcomes are told apart: unreachable gives a notice, success fills the table, and
        // any other result warns only when it carries an error text.
        if (sonuc == TMerkezCagriSonucu::Ulasilamadi)
            ShowNoticeMessage(Tr("Merkeze bağlantı kurulamadı."));
        else if (sonuc == TMerkezCagriSonucu::Tamam)
            YanitiYaz(yanit);
        else if (!hata.isEmpty())
            ShowWarningMessage(HataMetni(hata));
    });
}

void TformLogoMaterialTransactions::LogodanMalzemeHareketleriGetir(int iItemRef, int iVariantRef)
{
    TformLogoMaterialTransactions form;
    // The references are set before exec because the queued call reads them from the form.
    form.prv_iItemRef = iItemRef;
    form.prv_iVariantRef = iVariantRef;
    form.exec();
}
