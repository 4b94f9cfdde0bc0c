/*
 * Takes in items for an alteration delivery by barcode or from the item list, with an optional
 * customer, and saves them. The form handles only input and display: rows, totals and saving
 * belong to m_teslim, which reaches the widgets through callbacks. Each entry ends in Ekle, which
 * then refreshes the header through Goster. Focus keeps returning to the barcode field so that
 * scanning can go on. A delivery that isn't saved has to be closed with Kapat.
 */
#include "UnitRenovationAccept.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "GridView.h"
#include "MenuCustomer.h"
#include "Session.h"
#include "UnitItemList.h"
#include "UnitVariantList.h"
#include "UserRights.h"
#include "app/FormatSettings.h"
#include "app/Text.h"
#include "ui_UnitRenovationAccept.h"

TformRenovationAccept::TformRenovationAccept(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformRenovationAccept>())
{
    ui->setupUi(this);
    edtBarkod = ui->edtBarkod;
    edtCustName = ui->edtCustName;
    edtCustCardNo = ui->edtCustCardNo;
    edtToplam = ui->edtToplam;
    btnMalzemeListesi = ui->btnMalzemeListesi;
    btnMusteriBrowser = ui->btnMusteriBrowser;
    cxGrid1 = ui->cxGrid1;

    // The callbacks capture this form, so m_teslim must not outlive it. They are filled in before
    // the record is moved into m_teslim.
    TTadilatTeslimEkrani ekran;
    ekran.VaryantGetir = &TformVariantList::VaryantGetir;
    ekran.BarkodAlaniniBirak = [this](bool temizle) {
        if (temizle)
            edtBarkod->clear();
        Odakla(edtBarkod);
    };
    ekran.DugmelerEtkin = [this](bool etkin) {
        // The panels are looked up by name at each call, and one that the design doesn't have is
        // skipped.
        for (const char *ad : {"pnlButtons_Tamam", "pnlButtons_Vazgec"})
            if (auto *p = findChild<QWidget *>(QString::fromLatin1(ad)))
                p->setEnabled(etkin);
    };
    m_teslim = std::make_unique<TTadilatTeslimi>(std::move(ekran));

    MemTable &t = m_teslim->dxMemSatis;
    t.SetDisplayFormat(QStringLiteral("CURRSELLPRICE"), QStringLiteral(",0.00;-,0.00"));
    t.SetDisplayFormat(QStringLiteral("CURRTOTAL"), QStringLiteral(",0.00;-,0.00"));
    cxGrid1->SetTable(&t);
    cxGrid1->SetColumns({QStringLiteral("BARCODE"), QStringLiteral("ITEMNAME"),
                         QStringLiteral("UNITCODE"), QStringLiteral("CURRSELLPRICE"),
                         QStringLiteral("RATE"), QStringLiteral("CURRTOTAL"),
                         QStringLiteral("SELLCURRCODE")},
                        {Tr("Barkod"), Tr("Malzeme Açıklaması"), Tr("Birim"), Tr("Birim Fiyat"),
                         QStringLiteral("%"), Tr("Tutar"), Tr("Döviz Türü")});
    cxGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A touch on the grid would leave focus there, and the next scan would miss the barcode field.
    connect(cxGrid1, &QAbstractItemView::clicked, this, [this] { Odakla(edtBarkod); });
    connect(btnMalzemeListesi, &QPushButton::clicked, this, [this] { btnMalzemeListesiClick(); });
    connect(btnMusteriBrowser, &QPushButton::clicked, this, [this] { btnMusteriBrowserClick(); });
    edtBarkod->installEventFilter(this);
    TasarimiBagla({edtBarkod});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { lblButtons_VazgecClick(); });
    Goster();
    FormCreate();
}

TformRenovationAccept::~TformRenovationAccept() = default;

void TformRenovationAccept::FormShow()
{
    TSecimFormu::FormShow();
    Odakla(edtBarkod);
}

// Kapat is called here for endings that didn't save, such as closing the window.
void TformRenovationAccept::FormClose()
{
    if (!m_kaydedildi)
        m_teslim->Kapat();
    TSecimFormu::FormClose();
    // The form lives on the stack of TadilatFisiTeslimEt, so Qt must not delete it on close. This
    // comes after the base call so that it has the last word.
    setAttribute(Qt::WA_DeleteOnClose, false);
}

// With no totals row, the total shows as a formatted 0.
void TformRenovationAccept::Goster()
{
    edtCustName->setText(m_teslim->strMusteriAdi);
    edtCustCardNo->setText(m_teslim->strMusteriKartNo);
    MemTable &k = m_teslim->dxMemSatisTotals;
    double net = 0;
    if (!k.IsEmpty()) {
        k.First();
        net = k.FieldByName(QStringLiteral("NETTOTAL")).AsFloat();
    }
    edtToplam->setText(FormatSettings::FormatFloat(Session().TutarGosterimFormati, net));
}

// `tip` tells what `metin` holds: 1 a barcode, 2 an item id, 3 a variant id, 4 the text typed
// after a star. A refused entry isn't cleared here, but the totals are refreshed either way.
void TformRenovationAccept::Ekle(const QString &metin, int tip)
{
    const bool eklendi = m_teslim->MalzemeSatiraEkle(metin, tip);
    Goster();
    if (eklendi) {
        edtBarkod->clear();
        Odakla(edtBarkod);
    }
}

// "*123" is passed on as "123" with type 4, and any other text goes in whole as type 1. Blank
// input is ignored.
void TformRenovationAccept::edtBarkodKeyDown()
{
    const QString metin = edtBarkod->text().trimmed();
    if (metin.isEmpty())
        return;
    if (metin.startsWith(QLatin1Char('*')))
        Ekle(metin.mid(1), 4);
    else
        Ekle(edtBarkod->text(), 1);
}

void TformRenovationAccept::btnMalzemeListesiClick()
{
    if (!CheckUserRight(121, false, true)) {
        int malzeme = 0, varyant = 0;
        QString barkod;
        if (TformItemList::MalzemeGetir(malzeme, varyant, barkod)) {
            // The most specific answer wins. A barcode is used if there is one; with a blank
            // barcode, item 15 and variant 7 add "7" as type 3, and item 15 with variant 0 adds
            // "15" as type 2.
            if (!barkod.trimmed().isEmpty())
                Ekle(barkod.trimmed(), 1);
            else if (varyant > 0)
                Ekle(QString::number(varyant), 3);
            else
                Ekle(QString::number(malzeme), 2);
        }
    }
    edtBarkod->clear();
    Odakla(edtBarkod);
}

void TformRenovationAccept::btnMusteriBrowserClick()
{
    if (MenuMusterisiniListedenSec(*m_teslim))
        Goster();
    Odakla(edtBarkod);
}

void TformRenovationAccept::lblButtons_TamamClick()
{
    if (!m_teslim->lblButtons_TamamClick())
        return;
    // Must be set before accept(): FormClose reads it to decide whether the delivery still has to
    // be closed.
    m_kaydedildi = true;
    accept();
}

void TformRenovationAccept::lblButtons_VazgecClick()
{
    m_teslim->Kapat();
    reject();
}

// Enter from the main keys or the keypad adds the item and stops here; passed on, it could reach
// the dialog and press its default button.
bool TformRenovationAccept::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtBarkod && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            edtBarkodKeyDown();
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformRenovationAccept::TadilatFisiTeslimEt()
{
    TformRenovationAccept form;
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
}
