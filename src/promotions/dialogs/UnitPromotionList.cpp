/*
 * Offers the promotions found for the open sale and applies the one picked. CokluPromosyonUygula
 * ties a form to the open document, lets PromosyonSorgula fill dxMemPromosyon and runs the dialog
 * only if rows came back. The grid shows that same table, so its current record is the choice that
 * the button, the Enter key and the key handler all pass on to SeciliPromosyonuUygula.
 */
#include "UnitPromotionList.h"

#include <QHeaderView>
#include <QKeyEvent>

#include "CoreForms.h"
#include "DiscountCurrency.h"
#include "GridView.h"
#include "LabelButton.h"
#include "ListWidgets.h"
#include "MessageHelpers.h"
#include "PromotionChoice.h"
#include "SalesDocument.h"
#include "app/Text.h"

TformPromotionList::TformPromotionList(QWidget *parent)
    : TfmBasicForm(parent)
{
    setObjectName(QStringLiteral("formPromotionList"));
    setWindowTitle(Tr("Promosyon Listesi"));
    SetResizeKitEnabled(false);
    resize(720, 520);
    lblInheritedMenuBar->setText(windowTitle());
    PromosyonListesiniKur(dxMemPromosyon);
    dxMemPromosyon.SetDisplayFormat(QStringLiteral("DISCRATE"), QStringLiteral("#,##0.00"));
    dxMemPromosyon.SetDisplayFormat(QStringLiteral("DISCPRICE"), QStringLiteral("#,##0.00"));

    grdPromosyon = new GridView(this);
    grdPromosyon->setObjectName(QStringLiteral("grdPromosyon"));
    grdPromosyon->setGeometry(10, 105, 700, 330);
    grdPromosyon->SetTable(&dxMemPromosyon);
    grdPromosyon->SetColumns(
        {QStringLiteral("LINETYPE"), QStringLiteral("DISCRATE"), QStringLiteral("DISCPRICE"),
         QStringLiteral("DESCRIPTION_")},
        {Tr("Promosyon Tipi"), Tr("İndirim Oranı"), Tr("İndirim Tutarı"), Tr("Açıklama")},
        {200, 110, 110, 270});
    // The first column holds a numeric LINETYPE; only 2 and 4 have a text here, and another code
    // shows as an empty cell.
    grdPromosyon->setItemDelegateForColumn(0, new KodAdiHucresi(
                                                  [](int tip) {
                                                      return tip == 2
                                                                 ? Tr("Malzeme Bazında İndirim")
                                                             : tip == 4
                                                                 ? Tr("Reyon Bazında İndirim")
                                                                 : QString();
                                                  },
                                                  grdPromosyon));
    // The rows are there to be chosen, not edited; with editing off, a key press or double click
    // does not open a cell editor.
    grdPromosyon->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPromosyon->setSortingEnabled(false);
    connect(grdPromosyon, &GridView::EnterPressed, this,
            [this](bool) { lblButtons_PromosyonuUygulaClick(); });

    lblButtons_PromosyonuUygula = ListeButonu(this, "lblButtons_PromosyonuUygula",
                                              Tr("Promosyonu Uygula"), QRect(400, 450, 150, 55));
    lblButtons_Vazgec =
        ListeButonu(this, "lblButtons_Vazgec", Tr("Vazgeç"), QRect(560, 450, 150, 55));
    lblButtons_PromosyonuUygula->SetClickHandler([this] { lblButtons_PromosyonuUygulaClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });
    FormCreate();
    CoreButonlariniHazirla(this);
}

TformPromotionList::~TformPromotionList() = default;

void TformPromotionList::CokluPromosyonUygula()
{
    TSatisBelgesi *belge = AcikSatisBelgesi();
    if (!belge)
        return;
    TformPromotionList form;
    // The document must be set before the query, because PromosyonSorgula returns at once without
    // one and the list would stay empty.
    form.Belge = belge;
    form.PromosyonSorgula();
    if (form.dxMemPromosyon.IsEmpty())
        return;
    EkranOrtasinaYerlestir(&form);
    form.exec();
}

void TformPromotionList::PromosyonSorgula()
{
    if (!Belge)
        return;
    QString hata;
    // The leading :: is needed: inside the class the plain name finds this method, which takes no
    // arguments. A failed query only warns; the caller then decides by whether the table has rows.
    if (!::PromosyonSorgula(*Belge, dxMemPromosyon, hata))
        ShowWarningMessage(HataMetni(hata));
}

void TformPromotionList::lblButtons_PromosyonuUygulaClick()
{
    // A RecNo of 0 or less means there is no current row to apply, so the dialog stays open.
    if (!Belge || dxMemPromosyon.IsEmpty() || dxMemPromosyon.RecNo() <= 0)
        return;
    SeciliPromosyonuUygula(*Belge, dxMemPromosyon);
    accept();
}

void TformPromotionList::lblButtons_VazgecClick()
{
    reject();
}

void TformPromotionList::keyPressEvent(QKeyEvent *event)
{
    // Keys that the list handler does not take go on to the base form, which would otherwise never
    // see them.
    if (!ListeTusunuIsle(
            event, grdPromosyon, dxMemPromosyon, [this] { lblButtons_PromosyonuUygulaClick(); },
            [this] { lblButtons_VazgecClick(); }))
        TfmBasicForm::keyPressEvent(event);
}
