/*
 * Lists the sales that may be copied, narrows them while the user types and hands back the
 * LOGICALREF of the chosen one. fnSatisiKopyala runs the form modally; FormShow loads ADQueryList
 * and binds the grid to it, and after that a change in a search box only refilters this in-memory
 * table. The OK key, a double click and Enter in the grid all end in lblButtons_TamamClick, which
 * stores the reference before it accepts the dialog.
 */
#include "UnitSalesCopy.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "GridView.h"
#include "MessageHelpers.h"
#include "RoutinesText.h"
#include "SaleCopyList.h"
#include "Session.h"
#include "LookupQuery.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitSalesCopy.h"

TformSalesCopy::TformSalesCopy(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformSalesCopy>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    cxGrid1 = ui->cxGrid1;
    edtMusteriKodu = ui->edtMusteriKodu;
    edtMusteriAdi = ui->edtMusteriAdi;
    edtMusteriSoyadi = ui->edtMusteriSoyadi;
    edtFisBarkodu = ui->edtFisBarkodu;
    edtBelgeNoSablon = ui->edtBelgeNoSablon;
    edtBelgeNo = ui->edtBelgeNo;
    // The pattern also matches the empty text, so the box can still be cleared; a typed letter is
    // refused.
    edtFisBarkodu->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    TasarimiBagla({edtMusteriKodu, edtMusteriAdi, edtMusteriSoyadi, edtFisBarkodu, edtBelgeNoSablon,
                   edtBelgeNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    Dugme("lblButtons_Temizle", [this] { lblButtons_TemizleClick(); });
    connect(cxGrid1, &QAbstractItemView::doubleClicked, this, [this] { lblButtons_TamamClick(); });
    connect(cxGrid1, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
    for (QLineEdit *kutu : {edtMusteriKodu, edtMusteriAdi, edtMusteriSoyadi, edtFisBarkodu,
                            edtBelgeNoSablon, edtBelgeNo})
        connect(kutu, &QLineEdit::textChanged, this, [this] {
            // Clearing empties the boxes one after another, and each one that held text sends
            // textChanged. Without this test the table would be refiltered for every box on the
            // way.
            if (!boolClearingInputs)
                FiltreyiYenile();
        });
    // The card number as the reader gives it, with the configured ends cut off.
    connect(edtMusteriKodu, &QLineEdit::returnPressed, this,
            [this] { edtMusteriKodu->setText(MusteriKartNoKirp(edtMusteriKodu->text())); });
    ADQueryList.setObjectName(QStringLiteral("ADQueryList"));
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    FormCreate();
}

TformSalesCopy::~TformSalesCopy() = default;

void TformSalesCopy::FormShow()
{
    TSecimFormu::FormShow();
    Database *db = OkunacakBaglanti(nullptr);
    QString hata;
    if (!db || !KopyalanacakSatislariAc(*db, ADQueryList, hata)) {
        if (!hata.isEmpty())
            ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
    }
    if (ADQueryList.Active()) {
        ADQueryList.SetDisplayFormat(QStringLiteral("NETTOTAL"), Session().TutarGosterimFormati);
        ADQueryList.SetDisplayFormat(QStringLiteral("DATE_"), QStringLiteral("dd.mm.yyyy"));
        cxGrid1->SetTable(&ADQueryList);
        // The three lists run in parallel: field, heading and width at the same position belong
        // together, as RECEIPTNR, "Belge No" and 100 do. A new column needs an entry in each of
        // them.
        cxGrid1->SetColumns({QStringLiteral("DATE_"), QStringLiteral("KSCODE"),
                             QStringLiteral("CASHIERCODE"), QStringLiteral("BELGETIPI"),
                             QStringLiteral("RECEIPTNR"), QStringLiteral("DOCNO"),
                             QStringLiteral("CUSTOMERCARDNO"), QStringLiteral("CUSTOMERNAME"),
                             QStringLiteral("CUSTOMERSURNAME"), QStringLiteral("NETTOTAL"),
                             QStringLiteral("FICHEBARCODE")},
                            {Tr("Tarih"), Tr("Kasa Kodu"), Tr("Kasiyer Kodu"), Tr("Belge Tipi"),
                             Tr("Belge No"), Tr("Belge No (Şablon)"), Tr("Kart No"), Tr("Adı"),
                             Tr("Soyadı"), Tr("Tutar"), Tr("Fiş Barkodu")},
                            {80, 70, 90, 150, 100, 110, 90, 90, 90, 80, 130});
    }
    edtMusteriAdi->setFocus();
}

void TformSalesCopy::FiltreyiYenile()
{
    // FormShow may have failed to open the list; then there is nothing to filter.
    if (!ADQueryList.Active())
        return;
    TSatisKopyaFiltresi f;
    f.KartNo = edtMusteriKodu->text();
    f.MusteriAdi = edtMusteriAdi->text();
    f.MusteriSoyadi = edtMusteriSoyadi->text();
    f.FisBarkodu = edtFisBarkodu->text();
    f.BelgeNoSablon = edtBelgeNoSablon->text();
    f.BelgeNo = edtBelgeNo->text();
    // With no criterion left the filter is taken off, so the whole list shows again.
    if (f.BosMu()) {
        ADQueryList.SetFiltered(false);
        ADQueryList.OnFilterRecord = nullptr;
        return;
    }
    // The criteria are captured by value because the table calls the filter after this method has
    // returned and f is gone.
    ADQueryList.OnFilterRecord = [f](MemTable &t) { return f.Uyar(t); };
    if (ADQueryList.Filtered())
        ADQueryList.Refilter();
    else
        ADQueryList.SetFiltered(true);
    // OK takes the current record, so the cursor is put on the first match instead of staying
    // wherever it was before the filter changed.
    ADQueryList.First();
}

void TformSalesCopy::lblButtons_TemizleClick()
{
    // Raised before the boxes are emptied and lowered after the last one, so their textChanged
    // signals are ignored; the filter has already been removed by hand.
    boolClearingInputs = true;
    ADQueryList.SetFiltered(false);
    ADQueryList.OnFilterRecord = nullptr;
    for (QLineEdit *kutu : {edtMusteriKodu, edtMusteriAdi, edtMusteriSoyadi, edtFisBarkodu,
                            edtBelgeNoSablon, edtBelgeNo})
        kutu->clear();
    boolClearingInputs = false;
}

void TformSalesCopy::lblButtons_TamamClick()
{
    // Without a current row the reference stays 0. The dialog still closes as accepted, and
    // fnSatisiKopyala then reports that nothing was chosen.
    if (ADQueryList.Active() && !ADQueryList.IsEmpty() && ADQueryList.RecNo() > 0)
        iFisReferansi = ADQueryList.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    accept();
}

bool TformSalesCopy::fnSatisiKopyala(int &iFisReferansi)
{
    TformSalesCopy form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    // The caller's variable is overwritten in either case: an accepted row with LOGICALREF 57
    // gives 57 and true, a cancelled screen gives 0 and false.
    iFisReferansi = form.result() == QDialog::Accepted ? form.iFisReferansi : 0;
    return iFisReferansi > 0;
}
