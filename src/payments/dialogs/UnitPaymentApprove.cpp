/*
 * Shows the waiting documents in one grid and the payments of the current one in another, and lets
 * the user approve or print a document by clicking a cell of its row. Belgeler holds both tables
 * and does the work; the form binds them to the grids and turns clicks into calls. A move in
 * dxMemDocs refilters the payments through AfterScroll, which is how the lower grid follows the
 * upper one.
 */
#include "UnitPaymentApprove.h"

#include "GridView.h"
#include "Session.h"
#include "UnitReceiptNr.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitPaymentApprove.h"

TformPaymentApprove::TformPaymentApprove(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformPaymentApprove>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdBelgeler = ui->grdBelgeler;
    grdOdemeler = ui->grdOdemeler;
    TasarimiBagla({});
    Dugme("lblButtons_Guncelle", [this] { OnayBekleyenleriYukle(); });
    Dugme("lblButtons_Kapat", [this] { reject(); });
    // Belgeler gets the receipt dialog as a plain function, so it can ask for a number without
    // knowing the form.
    Belgeler.MakbuzNoGirisi = &TformReceiptNr::fnMakbuzNoGirisi;
    Belgeler.dxMemDocs.AfterScroll = [this](MemTable &) { Belgeler.OdemeleriFiltrele(); };
    connect(grdBelgeler, &QAbstractItemView::clicked, this,
            [this](const QModelIndex &index) { HucreTiklandi(index); });
    FormCreate();
}

TformPaymentApprove::~TformPaymentApprove()
{
    // The hook captures this form, so it is detached before the members go; a table event during
    // teardown then has nothing to call.
    Belgeler.dxMemDocs.AfterScroll = nullptr;
}

void TformPaymentApprove::FormShow()
{
    TSecimFormu::FormShow();
    const QString &format = Session().TutarGosterimFormati;
    Belgeler.dxMemDocs.SetDisplayFormat(QStringLiteral("NETTOTAL"), format);
    for (const char *alan : {"TOTAL", "CURRTOTAL"})
        Belgeler.dxMemParcaliOdeme.SetDisplayFormat(QLatin1String(alan), format);
    Belgeler.dxMemParcaliOdeme.SetDisplayFormat(QStringLiteral("DUEDATE"),
                                                QStringLiteral("dd.mm.yyyy"));
    grdBelgeler->SetTable(&Belgeler.dxMemDocs);
    // The three lists run in parallel: NETTOTAL is the seventh field and takes the seventh title
    // and the seventh width, 110. A column added to one list needs its entry in the others.
    grdBelgeler->SetColumns(
        {QStringLiteral("LINENR"), QStringLiteral("BELGETIPI"), QStringLiteral("CUSTCARTNO"),
         QStringLiteral("NAME_"), QStringLiteral("SURNAME"), QStringLiteral("CASHIERCODE"),
         QStringLiteral("NETTOTAL"), QStringLiteral("ONAYLA"), QStringLiteral("YAZDIR")},
        {Tr("Sıra No"), Tr("Belge Tipi"), Tr("Müşteri Kart No"), Tr("Müşteri Adı"),
         Tr("Müşteri Soyadı"), Tr("Kasiyer Kodu"), Tr("Belge Tutarı"), Tr("Onayla"), Tr("Yazdır")},
        {70, 120, 130, 130, 130, 110, 110, 90, 90});
    grdOdemeler->SetTable(&Belgeler.dxMemParcaliOdeme);
    grdOdemeler->SetColumns(
        {QStringLiteral("ODEMETIPIADI"), QStringLiteral("DUEDATE"), QStringLiteral("TOTAL"),
         QStringLiteral("CURRCODE"), QStringLiteral("CURRTOTAL")},
        {Tr("Ödeme Tipi"), Tr("Vade Tarihi"), Tr("Tutarı"), Tr("İşlem Dövizi"), Tr("Döviz Tutarı")},
        {200, 150, 150, 150, 150});
    grdBelgeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdOdemeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OnayBekleyenleriYukle();
}

void TformPaymentApprove::OnayBekleyenleriYukle()
{
    Belgeler.OnayBekleyenleriYukle();
}

void TformPaymentApprove::HucreTiklandi(const QModelIndex &index)
{
    const QString alan = grdBelgeler->FieldOfColumn(index.column());
    // Grid rows count from 0 and records from 1, so row 2 is record 3. The move has to come before
    // the branches below, because both work on the current record.
    if (index.row() + 1 != Belgeler.dxMemDocs.RecNo())
        Belgeler.dxMemDocs.SetRecNo(index.row() + 1);
    if (alan == QLatin1String("ONAYLA"))
        OnaylaClick();
    else if (alan == QLatin1String("YAZDIR"))
        YazdirClick();
}

void TformPaymentApprove::OnaylaClick()
{
    // Disabled grids take no clicks while Onayla runs, so the user can neither start a second
    // approval nor change the current record from here.
    grdBelgeler->setEnabled(false);
    grdOdemeler->setEnabled(false);
    Belgeler.Onayla();
    grdBelgeler->setEnabled(true);
    grdOdemeler->setEnabled(true);
}

void TformPaymentApprove::YazdirClick()
{
    Belgeler.Yazdir();
}

void TformPaymentApprove::OnayBekleyenBelgeler()
{
    TformPaymentApprove form;
    form.exec();
}
