/*
 * Lets the cashier pick one activation price in a modal list and returns it to the caller.
 * fnAktivasyonFiyatGetir builds the form, runs the query before showing it and, after acceptance,
 * reads the result from the table's current row. The grid and the key handling both work on
 * dxMemPromosyon, whose current row is thus the selection. The apply button, a double click and
 * Enter end in the same handler.
 */
#include "UnitActivationList.h"

#include <QKeyEvent>

#include "Connections.h"
#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ListWidgets.h"
#include "MessageHelpers.h"
#include "PromotionChoice.h"
#include "app/Text.h"

TformActivationList::TformActivationList(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formActivationList"));
    setWindowTitle(Tr("Aktivasyon Listesi"));
    SetResizeKitEnabled(false);
    resize(760, 520);
    lblInheritedMenuBar->setText(windowTitle());
    AktivasyonListesiniKur(dxMemPromosyon);
    dxMemPromosyon.SetDisplayFormat(QStringLiteral("PRICE"), QStringLiteral("#,##0.00"));

    grdAktivasyon = new GridView(this);
    grdAktivasyon->setObjectName(QStringLiteral("grdAktivasyon"));
    grdAktivasyon->setGeometry(10, 105, 740, 330);
    grdAktivasyon->SetTable(&dxMemPromosyon);
    // The widths add up to 730 in a grid 740 wide.
    grdAktivasyon->SetColumns({QStringLiteral("STARTDATE"), QStringLiteral("ENDDATE"),
                               QStringLiteral("TYPE_"), QStringLiteral("PRICE"),
                               QStringLiteral("DESCRIPTION")},
                              {Tr("Başlangıç Tarihi"), Tr("Bitiş Tarihi"), Tr("Aktivasyon Tipi"),
                               Tr("Fiyat"), Tr("Açıklama")},
                              {140, 140, 150, 100, 200});
    // Column 2 is TYPE_ in the order given to SetColumns, so moving the columns means changing
    // this index. Codes other than 0 and 1 show an empty text.
    grdAktivasyon->setItemDelegateForColumn(2, new KodAdiHucresi(
                                                   [](int tip) {
                                                       return tip == 0 ? Tr("Normal Satış Fiyatı")
                                                              : tip == 1 ? Tr("Aktivasyon Fiyatı")
                                                                         : QString();
                                                   },
                                                   grdAktivasyon));
    grdAktivasyon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAktivasyon->setSortingEnabled(false);
    connect(grdAktivasyon, &GridView::EnterPressed, this,
            [this](bool) { lblButtons_AktivasyonUygulaClick(); });
    connect(grdAktivasyon, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_AktivasyonUygulaClick(); });

    lblButtons_AktivasyonUygula = ListeButonu(this, "lblButtons_AktivasyonUygula",
                                              Tr("Aktivasyon Uygula"), QRect(440, 450, 150, 55));
    lblButtons_Vazgec =
        ListeButonu(this, "lblButtons_Vazgec", Tr("Vazgeç"), QRect(600, 450, 150, 55));
    lblButtons_AktivasyonUygula->SetClickHandler([this] { lblButtons_AktivasyonUygulaClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });
    FormCreate();
    CoreButonlariniHazirla(this);
}

TformActivationList::~TformActivationList() = default;

double TformActivationList::fnAktivasyonFiyatGetir(int iItemRef, int iVariantRef,
                                                   int &iActivationRef)
{
    TformActivationList form;
    form.strItemRef = QString::number(iItemRef);
    form.strVariantRef = QString::number(iVariantRef);
    form.AktivasyonSorgula();
    // Without rows the dialog is not shown; a failed query has already been reported by
    // AktivasyonSorgula.
    if (form.dxMemPromosyon.IsEmpty())
        return 0;
    EkranOrtasinaYerlestir(&form);
    if (form.exec() != QDialog::Accepted || form.dxMemPromosyon.RecNo() <= 0)
        return 0;
    // Written on success alone. A row priced 0 returns 0 just as a cancel does, but then the
    // reference has been set.
    iActivationRef = form.dxMemPromosyon.FieldByName(QStringLiteral("ACTIVATIONREF")).AsInteger();
    return form.dxMemPromosyon.FieldByName(QStringLiteral("PRICE")).AsFloat();
}

void TformActivationList::AktivasyonSorgula()
{
    QString hata;
    // The leading :: picks the free function, which the member of the same name would otherwise
    // hide. The references travel as text, and toInt yields 0 for text that is not a number.
    if (!::AktivasyonSorgula(LocalConnection(), strItemRef.toInt(), strVariantRef.toInt(),
                             dxMemPromosyon, hata))
        ShowWarningMessage(HataMetni(hata));
}

void TformActivationList::lblButtons_AktivasyonUygulaClick()
{
    // Keeps the dialog open when no row is current, because acceptance promises the caller a row
    // to read.
    if (dxMemPromosyon.IsEmpty() || dxMemPromosyon.RecNo() <= 0)
        return;
    accept();
}

void TformActivationList::lblButtons_VazgecClick()
{
    reject();
}

void TformActivationList::keyPressEvent(QKeyEvent *event)
{
    // Keys that ListeTusunuIsle declines, among them the arrows while the grid has the focus, go
    // on to the base form.
    if (!ListeTusunuIsle(
            event, grdAktivasyon, dxMemPromosyon, [this] { lblButtons_AktivasyonUygulaClick(); },
            [this] { lblButtons_VazgecClick(); }))
        TfmBasicForm::keyPressEvent(event);
}
