/*
 * Finds one document and prints it again or previews it, in three variants that share one
 * constructor, one form and one search: the copy, the agreement and the collection receipt. The
 * four search fields are gathered by Arama and resolved by BelgeyiAra, and the variant held in
 * m_tur then decides what is printed. The list of latest documents is a shortcut into the same
 * path: picking a row fills the barcode field and confirms. FormShow fills the list and the
 * last-number fields once, from the local database.
 */
#include "UnitLastDocPrint.h"

#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>

#include "AgreementForms.h"
#include "Connections.h"
#include "GridView.h"
#include "LabelButton.h"
#include "LastDocumentPrint.h"
#include "MessageHelpers.h"
#include "PaymentReceipts.h"
#include "Session.h"
#include "UnitFicheLinesPreview.h"
#include "UnitKeyboard.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitLastDocPrint.h"

namespace {

QDate Bugun()
{
    return Clock::CurrentNow().date();
}

} // namespace

// The public way in is fixed to the SonBelge variant; derived screens pass another TTur to the
// protected constructor.
TformLastDocPrint::TformLastDocPrint(TEkranTipi ekranTipi, QWidget *parent)
    : TformLastDocPrint(ekranTipi, TTur::SonBelge, parent)
{
}

// The order matters: setupUi creates the widgets that the rest touches, the variant then reshapes
// them, and the public pointers are set before the signal hooks and button handlers use them.
TformLastDocPrint::TformLastDocPrint(TEkranTipi ekranTipi, TTur tur, QWidget *parent)
    : TSecimFormu(parent)
    , FEkranTipi(ekranTipi)
    , m_tur(tur)
    , ui(std::make_unique<Ui::TformLastDocPrint>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    if (m_tur == TTur::Sozlesme) {
        setObjectName(QStringLiteral("formAgreementPrint"));
        setWindowTitle(Tr("Sözleşme Yazdır"));
        ui->edtBelgeTipi->hide();
    } else if (m_tur == TTur::Tahsilat) {
        setObjectName(QStringLiteral("formLastPaymentPrint"));
        setWindowTitle(Tr("Tahsilat Yazdır"));
    }
    // Both reduced variants drop the explanation. The group's top moves up while its bottom edge
    // stays, and the + 1 is there because QRect::bottom() is y + height - 1. A group at y 200 with
    // height 300 has bottom 499; with the label at y 120 the new height is 499 + 1 - 120 = 380, so
    // it still ends at 499.
    if (m_tur != TTur::SonBelge) {
        // Without the explanation the list takes its room.
        const int ust = ui->lblAciklama->y();
        ui->grpSonFisler->setGeometry(ui->grpSonFisler->x(), ust, ui->grpSonFisler->width(),
                                      ui->grpSonFisler->geometry().bottom() + 1 - ust);
        // Uses the new height of the group, so it must follow the setGeometry above; 8 pixels stay
        // free under the grid.
        ui->grdSonFisler->resize(ui->grdSonFisler->width(),
                                 ui->grpSonFisler->height() - ui->grdSonFisler->y() - 8);
        ui->lblAciklama->hide();
        ui->MemoAciklama->hide();
    }
    grdSonFisler = ui->grdSonFisler;
    edtFisNo = ui->edtFisNo;
    edtFisBarkodu = ui->edtFisBarkodu;
    edtBelgeNoSablon = ui->edtBelgeNoSablon;
    edtBelgeNo = ui->edtBelgeNo;
    edtSonFisNo = ui->edtSonFisNo;
    edtSonBelgeTipi = ui->edtSonBelgeTipi;
    edtSonBelgeNo = ui->edtSonBelgeNo;
    edtBelgeTipi = ui->edtBelgeTipi;
    MemoAciklama = ui->MemoAciklama;
    frmKeyboard1 = ui->frmKeyboard1;
    // Receipt number and barcode take digits only, and an empty field is also accepted. Each
    // validator is owned by its edit.
    const QRegularExpression rakamlar(QStringLiteral("[0-9]*"));
    for (QLineEdit *e : {edtFisNo, edtFisBarkodu})
        e->setValidator(new QRegularExpressionValidator(rakamlar, e));
    if (m_tur != TTur::SonBelge)
        TasarimiBagla({edtFisNo, edtFisBarkodu, edtBelgeNoSablon, edtBelgeNo});
    else
        TasarimiBagla({edtFisNo, edtFisBarkodu, edtBelgeNoSablon, edtBelgeNo, MemoAciklama});
    // textEdited comes from the user's typing and not from setText or clear, so values that the
    // code puts into these fields do not set boolEditted. The event filter needs that flag to know
    // that a type look-up is due.
    for (QLineEdit *e : {edtFisNo, edtFisBarkodu, edtBelgeNoSablon, edtBelgeNo}) {
        connect(e, &QLineEdit::textEdited, this, [this] { boolEditted = true; });
        e->installEventFilter(this);
    }
    frmKeyboard1->hide();
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Onizleme", [this] { lblButtons_OnizlemeClick(); });
    Dugme("lblButtons_KlavyeGoster", [this] { lblButtons_KlavyeGosterClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });

    qryLastDocuments.setObjectName(QStringLiteral("qryLastDocuments"));
    grdSonFisler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSonFisler->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdSonFisler->setSortingEnabled(false);
    grdSonFisler->verticalHeader()->setDefaultSectionSize(35);
    // Grid rows count from 0 and records from 1, so row 0 is record 1. The record is moved before
    // the column is looked at, because both row actions read the current record of
    // qryLastDocuments.
    connect(grdSonFisler, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.row() + 1 != qryLastDocuments.RecNo())
            qryLastDocuments.SetRecNo(index.row() + 1);
        const QString alan = grdSonFisler->FieldOfColumn(index.column());
        if (alan == QLatin1String("SEC"))
            SecClick();
        else if (alan == QLatin1String("ONIZLEME"))
            SatirOnizlemeClick();
    });
    // A double click anywhere else on the row works like the "SEC" column. The record is already
    // the right one, since Qt sends clicked for the first press before doubleClicked.
    connect(grdSonFisler, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex &index) {
                const QString alan = grdSonFisler->FieldOfColumn(index.column());
                // The row buttons have done their work on the first touch.
                if (alan != QLatin1String("SEC") && alan != QLatin1String("ONIZLEME"))
                    SecClick();
            });
    FormCreate();
}

TformLastDocPrint::~TformLastDocPrint() = default;

// The result does not tell whether something was printed: it is true after a cancel as well.
bool TformLastDocPrint::SonBelgeyiYazdir(TEkranTipi ekranTipi)
{
    TformLastDocPrint form(ekranTipi);
    form.setWindowState(Qt::WindowMaximized);
    form.exec();
    return true;
}

// The field count serves as the "already filled" mark. When there is no local connection the table
// stays without fields, so the next show tries again.
void TformLastDocPrint::FormShow()
{
    TSecimFormu::FormShow();
    if (qryLastDocuments.FieldCount() > 0)
        return; // filled once, when first shown
    Database *db = LocalConnection();
    if (!db)
        return;
    const bool sozlesme = m_tur == TTur::Sozlesme;
    // The agreement variant lists amounts at a rate of 1; the other two use the working currency
    // rate read from the database.
    const double kur = sozlesme ? 1 : CalismaDovizKuru(db);
    const TSonBelgeNumaralari son = SonBelgeNumaralariniOku(*db, Bugun());
    edtSonFisNo->setText(son.SonFisNo);
    edtSonBelgeTipi->setText(son.SonBelgeTipi);
    edtSonBelgeNo->setText(son.SonBelgeNo);
    const SessionValues &s = Session();
    // Users of group "Z" pass an empty cashier code to the list query, all others their own code.
    SonBelgeleriListele(*db, s.AuthGroup == QLatin1String("Z") ? QString() : s.CashierCode, kur,
                        qryLastDocuments);
    // The agreement variant shows NETTOTAL in its amount column instead of NETTOTAL_DISPLAY, so
    // the format of the latter is skipped there.
    for (const char *alan : {"NETTOTAL", "NETTOTAL_DISPLAY", "REPORTNETTOTAL"}) {
        if (!sozlesme || qstrcmp(alan, "NETTOTAL_DISPLAY") != 0)
            qryLastDocuments.SetDisplayFormat(QLatin1String(alan), s.TutarGosterimFormati);
    }
    qryLastDocuments.SetDisplayFormat(QStringLiteral("DATE_"),
                                      QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    grdSonFisler->SetTable(&qryLastDocuments);
    grdSonFisler->SetColumns(
        {QStringLiteral("SEC"), QStringLiteral("ONIZLEME"), QStringLiteral("DATE_"),
         QStringLiteral("DOCNO"), QStringLiteral("RECEIPTNR"), QStringLiteral("FICHEBARCODE"),
         QStringLiteral("TYPE_"),
         sozlesme ? QStringLiteral("NETTOTAL") : QStringLiteral("NETTOTAL_DISPLAY"),
         QStringLiteral("CURRCODE"), QStringLiteral("REPORTNETTOTAL"), QStringLiteral("FICHENO"),
         QStringLiteral("CASHIERCODE"), QStringLiteral("CUSTCARDNO")},
        {Tr("Seç"), Tr("Önizleme"), Tr("Tarih"), Tr("Belge No (Şablon)"), Tr("Belge No"),
         Tr("Fiş Barkodu"), Tr("Fiş Tipi"), Tr("Net Tutar"), Tr("RD Tipi"), Tr("RD Net Tutar"),
         Tr("Fiş No"), Tr("Kasiyer Kodu"), Tr("Müşteri Kart No")});
    // The columns are hidden only after SetColumns has created them, as ColumnOfField looks them
    // up in the grid.
    for (const char *gizli : {"FICHENO", "CASHIERCODE", "CUSTCARDNO"})
        grdSonFisler->setColumnHidden(grdSonFisler->ColumnOfField(QLatin1String(gizli)), true);
    edtFisNo->setFocus();
}

// Looks up the document type when an edited search field loses the focus. The event is not
// consumed but goes on to the base class, so normal focus handling continues. The agreement
// variant does no look-up, as its type field is hidden.
bool TformLastDocPrint::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && boolEditted && m_tur != TTur::Sozlesme) {
        if (auto *alan = qobject_cast<QLineEdit *>(watched))
            TipiGoster(alan);
    }
    return TSecimFormu::eventFilter(watched, event);
}

// Each field searches by its own criterion, so the edit that lost the focus selects the condition;
// an edit that is none of the four is ignored. boolEditted is cleared only after the look-up has
// run. Without a connection it stays set and the next loss of focus tries again.
void TformLastDocPrint::TipiGoster(QLineEdit *alan)
{
    TAramaAlani tur = TAramaAlani::FisNo;
    if (alan == edtFisBarkodu)
        tur = TAramaAlani::FisBarkodu;
    else if (alan == edtBelgeNoSablon)
        tur = TAramaAlani::BelgeNoSablon;
    else if (alan == edtBelgeNo)
        tur = TAramaAlani::BelgeNo;
    else if (alan != edtFisNo)
        return;
    Database *db = LocalConnection();
    if (!db)
        return;
    edtBelgeTipi->setText(BelgeTipiniBul(*db, AlanKosulu(tur, alan->text().trimmed(), Bugun())));
    boolEditted = false;
}

// The order of the values is the contract with TBelgeAramasi: receipt number, barcode, template
// document number, document number. All are strings, so the compiler would not notice a swap.
TBelgeAramasi TformLastDocPrint::Arama() const
{
    return {edtFisNo->text(), edtFisBarkodu->text(), edtBelgeNoSablon->text(), edtBelgeNo->text()};
}

// When the search gives no document the screen stays open with the typed values. Otherwise the
// variant's printout is started and the screen closes.
void TformLastDocPrint::lblButtons_TamamClick()
{
    TBulunanBelge belge;
    if (!BelgeyiAra(LocalConnection(), Arama(), Bugun(), belge))
        return;
    if (m_tur == TTur::Sozlesme) {
        // The screen kind, not the document, chooses where the installments come from.
        if (FEkranTipi == etNormalSatis)
            SatisSozlesmesiYazdir(belge.LOGICALREF);
        else if (FEkranTipi == etTaksitliSatis)
            TaksitliSatisSozlesmesiYazdir(belge.LOGICALREF);
    } else if (m_tur == TTur::Tahsilat) {
        slips::BelgeOdemeMakbuzuYazdir(belge.LOGICALREF);
    } else {
        BelgeKopyasiniYazdir(belge, FEkranTipi, MemoAciklama->toPlainText());
    }
    accept();
}

// Previews the document that the search fields describe and then closes this screen, unlike the
// preview from a list row, which returns to the list.
void TformLastDocPrint::lblButtons_OnizlemeClick()
{
    TBulunanBelge belge;
    if (!BelgeyiAra(LocalConnection(), Arama(), Bugun(), belge))
        return;
    TformFicheLinesPreview::FisOnizleme(belge.LOGICALREF);
    accept();
}

// Centres the keyboard over the list group: with the group at x 10 and 1000 wide, a keyboard of
// 600 goes to 10 + (1000 - 600) / 2 = 210. raise() puts it above the widgets it overlaps.
void TformLastDocPrint::lblButtons_KlavyeGosterClick()
{
    frmKeyboard1->move(ui->grpSonFisler->x() +
                           (ui->grpSonFisler->width() - frmKeyboard1->width()) / 2,
                       ui->grpSonFisler->y());
    frmKeyboard1->show();
    frmKeyboard1->raise();
}

// Runs the row through the normal confirmation by its barcode. The receipt number is cleared first
// so that an earlier entry does not reach the search together with the barcode. An empty list or
// no current record does nothing.
void TformLastDocPrint::SecClick()
{
    if (qryLastDocuments.IsEmpty() || qryLastDocuments.RecNo() < 1)
        return;
    edtFisNo->clear();
    edtFisBarkodu->setText(qryLastDocuments.FieldByName(QStringLiteral("FICHEBARCODE")).AsString());
    lblButtons_TamamClick();
}

// Goes straight to the preview by the row's LOGICALREF, without a search, and leaves the search
// fields and this screen as they are.
void TformLastDocPrint::SatirOnizlemeClick()
{
    if (qryLastDocuments.IsEmpty() || qryLastDocuments.RecNo() < 1)
        return;
    TformFicheLinesPreview::FisOnizleme(
        qryLastDocuments.FieldByName(QStringLiteral("LOGICALREF")).AsInteger());
}
