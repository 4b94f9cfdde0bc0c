/*
 * Finds a stored card slip by its reference number and prints it again. The list offers the latest
 * slips of the terminal's payment key, and choosing one only fills in the reference field; the
 * search then reads the database again, so a typed number and a chosen row take the same path.
 * SlipReferansNo supplies the number both for the list and for the search, which keeps the two in
 * agreement. The slip found is split at its semicolons and its fields are handed to the printing
 * routine by position.
 */
#include "UnitLastCreditCardSlipPrint.h"

#include <stdexcept>

#include <QKeyEvent>
#include <QLineEdit>

#include "Connections.h"
#include "GridView.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "UnitKeyboard.h"
#include "app/Text.h"
#include "bank/CardSlip.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitLastCreditCardSlipPrint.h"

namespace {

// The card payments of the key whose slip names a reference, newest first.
const char kSlipler[] = "SELECT STP.LOGICALREF, STP.STFICHEREF, STP.DATE_, STP.TOTAL, "
                        "STP.SLIPDTL FROM BV_STPAYMENT STP XXNOLOCKXX "
                        "WHERE STP.PAYMENTTYPE = 1 AND STP.KEYNO = :KEYNO "
                        "AND STP.SLIPDTL LIKE '%RefNo=%' ORDER BY STP.LOGICALREF DESC";

} // namespace

TformLastCreditCardSlipPrint::TformLastCreditCardSlipPrint(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformLastCreditCardSlipPrint>())
{
    setObjectName(QStringLiteral("formLastCreditCardSlipPrint"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Son Fişi Yazdır"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblReferansNo->setText(Tr("Referans No"));
    for (LabelButton *b : {ui->lblButtons_Sec, ui->lblButtons_Tamam, ui->lblButtons_Vazgec,
                           ui->lblButtons_KlavyeGoster})
        b->setText(Tr(b->text().toUtf8().constData()));
    grdSlipler = ui->grdSlipler;
    edtReferansNo = ui->edtReferansNo;
    // The on-screen keyboard types into the reference field. It starts hidden and is shown by its
    // button.
    ui->frmKeyboard->xActiveControl = edtReferansNo;
    ui->frmKeyboard->hide();
    qrySlipler.setObjectName(QStringLiteral("qrySlipler"));
    // The first five fields stand in the order of the query's columns, because Listele copies them
    // by index. REFNO is worked out from the slip and has to come after them.
    qrySlipler.AddField(QStringLiteral("LOGICALREF"), FieldType::Integer);
    qrySlipler.AddField(QStringLiteral("STFICHEREF"), FieldType::Integer);
    qrySlipler.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    qrySlipler.AddField(QStringLiteral("TOTAL"), FieldType::Float);
    qrySlipler.AddField(QStringLiteral("SLIPDTL"), FieldType::Memo);
    qrySlipler.AddField(QStringLiteral("REFNO"), FieldType::String, 50);
    qrySlipler.Open();
    grdSlipler->SetTable(&qrySlipler);
    grdSlipler->SetColumns(
        {QStringLiteral("DATE_"), QStringLiteral("TOTAL"), QStringLiteral("REFNO")},
        {Tr("Tarih"), Tr("Slip Tutarı"), Tr("Referans No")}, {300, 200, 300});
    grdSlipler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdSlipler->setSelectionBehavior(QAbstractItemView::SelectRows);
    connect(grdSlipler, &QAbstractItemView::doubleClicked, this, [this] { lblButtons_SecClick(); });
    connect(grdSlipler, &GridView::EnterPressed, this, [this] { lblButtons_SecClick(); });
    ui->lblButtons_Sec->SetClickHandler([this] { lblButtons_SecClick(); });
    ui->lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    ui->lblButtons_Vazgec->SetClickHandler([this] { reject(); });
    ui->lblButtons_KlavyeGoster->SetClickHandler([this] {
        ui->frmKeyboard->setVisible(!ui->frmKeyboard->isVisible());
        // The button took the touch, so the field gets the focus back and typing can go on.
        edtReferansNo->setFocus();
    });
    resize(TasarimBoyutu());
    FormCreate();
}

TformLastCreditCardSlipPrint::~TformLastCreditCardSlipPrint() = default;

bool TformLastCreditCardSlipPrint::SonKrediKartiSlipYazdir()
{
    TformLastCreditCardSlipPrint form;
    form.exec();
    return true;
}

QString TformLastCreditCardSlipPrint::SlipReferansNo(const QString &slipDetay)
{
    // The text of 50 characters after "RefNo=", cut at the place of the first
    // ";" of the whole slip, as the stored slips have always been read.
    const int bas = slipDetay.indexOf(QLatin1String("RefNo="));
    if (bas < 0)
        return QString();
    // This is the place of the first ";" less 6, the length of "RefNo=". In "RefNo=12345;A" the
    // ";" is at 11, so the length is 5 and the result "12345". It fits when the slip begins with
    // the reference; in "A;RefNo=123;" the length is -5 and the result is empty, as it is with no
    // ";" at all.
    const int uzunluk = slipDetay.indexOf(QLatin1Char(';')) + 1 - 7;
    if (uzunluk <= 0)
        return QString();
    return slipDetay.mid(bas + 6, 50).left(uzunluk);
}

void TformLastCreditCardSlipPrint::FormShow()
{
    TfmBasicForm::FormShow();
    // Taken from the session on each showing, before the rows are listed, so amounts follow the
    // current setting.
    qrySlipler.SetDisplayFormat(QStringLiteral("TOTAL"), Session().TutarGosterimFormati);
    Listele();
    edtReferansNo->setFocus();
}

void TformLastCreditCardSlipPrint::Listele()
{
    // Old rows go first, so they do not stay on the screen when the query fails.
    qrySlipler.EmptyTable();
    Database *db = LocalConnection();
    if (!db)
        return;
    SqlReader r(*db);
    if (!r.Open(QLatin1String(kSlipler),
                {{QStringLiteral("KEYNO"), Session().BankaTerminali.OdemeTusNo}})) {
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + r.LastError());
        return;
    }
    // The limit of 50 counts the rows kept, not those read: slips that give no reference are
    // passed over without using up a place. That is why it is not part of the query.
    while (qrySlipler.RecordCount() < 50 && r.Next()) {
        const QString refNo = SlipReferansNo(r.Value(4).toString());
        if (refNo.isEmpty())
            continue;
        qrySlipler.Append();
        // Columns 0 to 4 of the query go into fields 0 to 4 of the table.
        for (int i = 0; i < 5; ++i)
            qrySlipler.FieldByIndex(i).SetValue(r.Value(i));
        qrySlipler.FieldByName(QStringLiteral("REFNO")).SetValue(refNo);
        qrySlipler.Post();
    }
    qrySlipler.First();
}

void TformLastCreditCardSlipPrint::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter confirms the reference in the field. In the grid, EnterPressed takes the current
        // row instead.
        lblButtons_TamamClick();
        return;
    case Qt::Key_Escape:
        // Only the cash-box mode lets Escape close the screen.
        if (Session().CashBoxModu)
            reject();
        // In the other modes Escape is swallowed here; passed on, it could close the dialog.
        return;
    default:
        TfmBasicForm::keyPressEvent(event);
    }
}

void TformLastCreditCardSlipPrint::lblButtons_SecClick()
{
    if (qrySlipler.IsEmpty() || qrySlipler.Eof())
        return;
    // The chosen number goes through the field, so the cashier sees it and the rest runs as if it
    // had been typed.
    edtReferansNo->setText(qrySlipler.FieldByName(QStringLiteral("REFNO")).AsString());
    lblButtons_TamamClick();
}

void TformLastCreditCardSlipPrint::lblButtons_TamamClick()
{
    const QString referansNo = edtReferansNo->text();
    if (referansNo.trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Referans no girilmelidir."));
        return;
    }
    QString slip;
    if (Database *db = LocalConnection()) {
        SqlReader r(*db);
        // Searches all slips of the key and not just the 50 listed, so an older reference can be
        // typed in. A query that fails leaves the slip empty and ends in the same notice as one
        // not found.
        if (r.Open(QLatin1String(kSlipler),
                   {{QStringLiteral("KEYNO"), Session().BankaTerminali.OdemeTusNo}})) {
            while (slip.isEmpty() && r.Next()) {
                // The whole number must match, case included. The newest slip comes first and the
                // first match ends the search.
                if (SlipReferansNo(r.Value(4).toString()) == referansNo)
                    slip = r.Value(4).toString();
            }
        }
    }
    if (slip.isEmpty()) {
        ShowNoticeMessage(Tr("Aranan fiş bulunamadı veya fiş başka kasaya ait."));
        return;
    }
    const QStringList a = slip.split(QLatin1Char(';'));
    // value() gives an empty text for a place beyond the end, so a short slip yields blank fields
    // and no access outside the list.
    const auto alan = [&a](int i) { return a.value(i); };
    int belgeTipi = 0;
    const QString tip = alan(21);
    // Only a single digit from 0 to 7 is taken: "3" gives 3, while "12", "x" or a missing field
    // leaves 0.
    if (tip.size() == 1 && tip[0] >= QLatin1Char('0') && tip[0] <= QLatin1Char('7'))
        belgeTipi = tip.toInt();
    QDateTime hostTarihi, terminalTarihi;
    // Both dates are read before printing starts, so one that throws ends with a warning, no
    // paper, and the screen still open.
    try {
        hostTarihi = SlipMetnindenTarihAl(alan(15));
        terminalTarihi = SlipMetnindenTarihAl(alan(16));
    } catch (const std::exception &e) {
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + QString::fromStdString(e.what()));
        return;
    }
    QString detay;
    // The order of the arguments is not that of the slip: fields 5 to 14, 18 and 19 go as text,
    // then the two dates, and field 17 last, turned into a number.
    KrediKartiSlipiYazdir(detay, quint8(belgeTipi), alan(5), alan(6), alan(7), alan(8), alan(9),
                          alan(10), alan(11), alan(12), alan(13), alan(14), alan(18), alan(19),
                          hostTarihi, terminalTarihi, VaryantiSayiyaCevir(alan(17)));
    // The screen closes after one slip, unlike the end-of-day copies, where it stays open.
    accept();
}
