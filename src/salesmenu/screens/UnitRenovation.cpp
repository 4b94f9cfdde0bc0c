/*
 * Lists the open sale's items in a table, lets the user tick some and prints a slip for them.
 * TadilatIslemi runs the dialog modally; FormShow fills the table from the sale, and a touch or
 * the space key flips the tick. Confirming generates a barcode, marks the ticked lines, prints,
 * and only then accepts. The barcode reaches the caller through strFisBarkodu, and only for an
 * accepted dialog.
 */
#include "UnitRenovation.h"

#include <QKeyEvent>

#include "AlterationEntry.h"
#include "DocumentNumbers.h"
#include "GridView.h"
#include "MessageHelpers.h"
#include "RenovationDesign.h"
#include "SalesDocument.h"
#include "Session.h"
#include "app/Text.h"
#include "ui_UnitRenovation.h"

TformRenovation::TformRenovation(TSatisBelgesi &belge, QWidget *parent)
    : TSecimFormu(parent)
    , m_belge(belge)
    , ui(std::make_unique<Ui::TformRenovation>())
{
    ui->setupUi(this);
    cxGrid1 = ui->cxGrid1;
    // The table's fields must exist before formats are set and the grid is tied to it.
    TadilatTablosunuKur(dxMemTadilat);
    const SessionValues &s = Session();
    dxMemTadilat.SetDisplayFormat(QStringLiteral("TOTAL"), s.TutarGosterimFormati);
    dxMemTadilat.SetDisplayFormat(QStringLiteral("PRICE"), s.SabitTutarGosterimFormati);
    dxMemTadilat.SetDisplayFormat(QStringLiteral("AMOUNT"), s.MiktarGosterimFormati);
    dxMemTadilat.SetDisplayFormat(QStringLiteral("CURRSELLPRICE"), QStringLiteral(",0.00;-,0.00"));
    dxMemTadilat.SetDisplayFormat(QStringLiteral("CURRTOTAL"), QStringLiteral(",0.00;-,0.00"));
    cxGrid1->SetTable(&dxMemTadilat);
    cxGrid1->SetColumns(
        {QStringLiteral("SecimIsareti"), QStringLiteral("Islem"), QStringLiteral("BARCODE"),
         QStringLiteral("ITEMNAME"), QStringLiteral("AMOUNT"), QStringLiteral("UNITCODE"),
         QStringLiteral("CURRSELLPRICE"), QStringLiteral("RATE"), QStringLiteral("CURRTOTAL"),
         QStringLiteral("SELLCURRCODE")},
        {Tr("Seç"), Tr("İşlem"), Tr("Barkod"), Tr("Malzeme Açıklaması"), Tr("Miktar"), Tr("Birim"),
         Tr("Birim Fiyat"), QStringLiteral("%"), Tr("Tutar"), Tr("Döviz Türü")},
        {40, 70, 120, 220, 70, 60, 90, 40, 90, 70});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->setSortingEnabled(false);
    // A touch on an item row ticks it or takes the tick off.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // TadilatSeciminiDegistir receives only the table and works on its current record, so the
        // cursor is moved to the touched row first.
        if (index.isValid() && dxMemTadilat.GotoRecId(dxMemTadilat.RecIdAt(index.row())))
            TadilatSeciminiDegistir(dxMemTadilat);
    });
    cxGrid1->installEventFilter(this);
    TasarimiBagla({});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] {
        strFisBarkodu.clear();
        reject();
    });
    FormCreate();
}

TformRenovation::~TformRenovation() = default;

void TformRenovation::FormShow()
{
    TSecimFormu::FormShow();
    strFisBarkodu.clear();
    TadilatSatirlariniDoldur(m_belge, dxMemTadilat);
    cxGrid1->setFocus();
}

// With nothing ticked, or if the question isn't answered with yes, the dialog stays open, no
// barcode is generated and the sale's lines aren't marked.
void TformRenovation::lblButtons_TamamClick()
{
    strFisBarkodu.clear();
    if (!TadilatSecimiVar(dxMemTadilat))
        return;
    if (AskConfirmation(Tr("Tadilat fişi yazdırılacaktır.")) != mrYes)
        return;
    TformRenovationDesign tasarim;
    const QString barkod = FisBarkoduUret();
    // Marking also hands the rows to `tasarim`, so it must come before Yazdir.
    TadilatSatirlariniIsaretle(m_belge, dxMemTadilat, tasarim, barkod);
    strFisBarkodu = barkod;
    // The dialog's work is done: the design chooser comes up over the sale.
    hide();
    tasarim.Yazdir();
    accept();
}

// Space is taken before the grid sees it and acts on the table's current record. Returning true
// keeps the view from also applying its own handling of the key.
bool TformRenovation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == cxGrid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space) {
        TadilatSeciminiDegistir(dxMemTadilat);
        return true;
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformRenovation::TadilatIslemi(TSatisBelgesi &belge, QString &strFisBarkodu)
{
    TformRenovation form(belge);
    form.strFisBarkodu = strFisBarkodu;
    form.exec();
    // Any ending other than accept(), such as closing the window, gives the caller an empty
    // barcode.
    strFisBarkodu = form.result() == QDialog::Accepted ? form.strFisBarkodu : QString();
}
