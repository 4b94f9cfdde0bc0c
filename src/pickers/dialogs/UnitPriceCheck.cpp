#include "UnitPriceCheck.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "GridView.h"
#include "LookupQuery.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "UnitItemList.h"
#include "UserRights.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitPriceCheck.h"

TformPriceCheck::TformPriceCheck(QWidget *parent)
    : TSecimFormu(parent)
    , m_sorgu(std::make_unique<TFiyatSorgusu>())
    , ui(std::make_unique<Ui::TformPriceCheck>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtBarkod = ui->edtBarkod;
    edtMalzemeKodu = ui->edtMalzemeKodu;
    edtMalzemeAciklamasi = ui->edtMalzemeAciklamasi;
    edtBirimKodu = ui->edtBirimKodu;
    imgCmbFiyatTipi = ui->imgCmbFiyatTipi;
    grdDoviz = ui->grdDoviz;
    grdDoviz->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdDoviz->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdDoviz->setSortingEnabled(false);
    grdDoviz->setFocusPolicy(Qt::NoFocus);
    grdDoviz->viewport()->installEventFilter(this);
    edtBarkod->installEventFilter(this);
    TasarimiBagla({edtBarkod});
    Dugme("lblButtons_Kapat", [this] { accept(); });
    Dugme("lblButtons_MusteriBrowser", [this] { btnMusteriBrowserClick(); });
    connect(imgCmbFiyatTipi, &QComboBox::currentIndexChanged, this,
            [this](int i) { FiyatTipiDegisti(i); });
    const SessionValues &s = Session();
    m_sorgu->boolCashPriceApp = s.CashPriceAppAcik;
    m_sorgu->iConvUseType = s.CONVUSETYPE;
    m_sorgu->iYerelParaBirimiTipi = s.YerelParaBirimiTipi;
    m_sorgu->strYerelParaBirimiKodu = s.YerelParaBirimiKodu;
    dxMemDovizGrid.setObjectName(QStringLiteral("dxMemDovizGrid"));
    FormCreate();
}

TformPriceCheck::~TformPriceCheck() = default;

void TformPriceCheck::FormShow()
{
    TSecimFormu::FormShow();
    prv_boolHesapla = false;
    m_sorgu->DovizGridiniKur(dxMemDovizGrid);
    dxMemDovizGrid.SetDisplayFormat(QStringLiteral("SELLPRICE"), Session().TutarGosterimFormati);
    grdDoviz->SetTable(&dxMemDovizGrid);
    grdDoviz->SetColumns({QStringLiteral("CURRNAME"), QStringLiteral("SELLPRICE")},
                         {Tr("Döviz Türü"), Tr("Satış Fiyatı")}, {250, 190});
    imgCmbFiyatTipi->clear();
    imgCmbFiyatTipi->addItem(Tr("Normal Satış"), 0);
    if (Database *db = OkunacakBaglanti(nullptr)) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT CARDTYPE, NAME FROM BV_CARDS XXNOLOCKXX "
                                     "WHERE TYPE_ = 11 ORDER BY LOGICALREF"))) {
            for (q.First(); !q.Eof(); q.Next()) {
                const QString ad = q.FieldByName(QStringLiteral("NAME")).AsString();
                if (!ad.trimmed().isEmpty())
                    imgCmbFiyatTipi->addItem(ad,
                                             q.FieldByName(QStringLiteral("CARDTYPE")).AsInteger());
            }
        }
    }
    imgCmbFiyatTipi->setCurrentIndex(0);
    prv_iFiyatNo = 0;
    m_sorgu->prv_iFiyatNo = 0;
    prv_boolHesapla = true;
    BarkodaOdaklan();
}

void TformPriceCheck::Temizle()
{
    edtMalzemeKodu->clear();
    edtMalzemeAciklamasi->clear();
    edtBirimKodu->clear();
    m_sorgu->DovizGridiniKur(dxMemDovizGrid);
    fltSatisFiyati = 0;
}

void TformPriceCheck::Goster(const TFiyatSorgusu::TSonuc &s)
{
    if (!s.Bulundu) {
        Temizle();
        if (!s.BarkodAlani.isEmpty())
            edtBarkod->setText(s.BarkodAlani);
        if (!s.Mesaj.isEmpty())
            ShowNoticeMessage(s.Mesaj);
        return;
    }
    edtMalzemeKodu->setText(s.Malzeme.ITEMCODE);
    edtMalzemeAciklamasi->setText(s.Malzeme.ITEMNAME);
    edtBirimKodu->setText(s.Malzeme.UNITCODE);
    fltSatisFiyati = s.fltSatisFiyati;
    m_sorgu->FiyatlariGoster(dxMemDovizGrid, fltSatisFiyati);
    if (!s.BarkodAlani.isEmpty())
        edtBarkod->setText(s.BarkodAlani);
}

void TformPriceCheck::BarkodaOdaklan()
{
    edtBarkod->setFocus();
    edtBarkod->selectAll();
}

void TformPriceCheck::BarkodOkut()
{
    if (edtBarkod->text().trimmed().isEmpty())
        Temizle();
    else
        Goster(m_sorgu->Tara(edtBarkod->text()));
    BarkodaOdaklan();
}

void TformPriceCheck::btnMusteriBrowserClick()
{
    if (CheckUserRight(121, false, true))
        return;
    int itemRef = 0, variantRef = 0;
    QString barkod;
    if (!TformItemList::MalzemeGetir(itemRef, variantRef, barkod)) {
        BarkodaOdaklan();
        return;
    }
    const TFiyatSorgusu::TSonuc s = m_sorgu->SecimdenGetir(itemRef, barkod);
    if (s.Bulundu)
        Goster(s);
    else
        Temizle();
    BarkodaOdaklan();
}

void TformPriceCheck::FiyatTipiDegisti(int index)
{
    if (!prv_boolHesapla || index < 0)
        return;
    prv_iFiyatNo = imgCmbFiyatTipi->itemData(index).toInt();
    m_sorgu->prv_iFiyatNo = prv_iFiyatNo;
    // The last scan again, with the new price type.
    BarkodaOdaklan();
    BarkodOkut();
}

bool TformPriceCheck::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtBarkod && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BarkodOkut();
            return true;
        }
    }
    if (watched == grdDoviz->viewport() && event->type() == QEvent::MouseButtonPress) {
        BarkodaOdaklan();
        return true;
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformPriceCheck::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return; // only the barcode field acts on Enter
    TSecimFormu::keyPressEvent(event);
}

void TformPriceCheck::FiyatGor()
{
    TformPriceCheck form;
    form.exec();
}
