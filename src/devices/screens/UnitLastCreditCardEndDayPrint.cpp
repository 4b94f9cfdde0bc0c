/*
 * Lists stored bank end-of-day texts and prints the chosen one again. The rows are read into a
 * table in memory whenever the screen is shown, and the grid works on that table, so its current
 * record is the row that gets printed. Touch, double click, Enter and the OK button all end in
 * lblButtons_TamamClick, which reads that record and leaves the screen open.
 */
#include "UnitLastCreditCardEndDayPrint.h"

#include <QGroupBox>
#include <QKeyEvent>

#include "Connections.h"
#include "GridView.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "SqlHelpers.h"
#include "app/Text.h"
#include "bank/CardSlip.h"
#include "db/Dialect.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitLastCreditCardEndDayPrint.h"

TformLastCreditCardEndDayPrint::TformLastCreditCardEndDayPrint(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformLastCreditCardEndDayPrint>())
{
    setObjectName(QStringLiteral("formLastCreditCardEndDayPrint"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Banka Günsonu Kopyası Yazdır"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->grpGunsonlari->setTitle(Tr("Son 50 Z Raporu"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));
    grdGunsonlari = ui->grdGunsonlari;
    qryGunsonlari.setObjectName(QStringLiteral("qryGunsonlari"));
    // The fields must exist before the table is opened and given to the grid, and their names are
    // the ones Listele fills.
    qryGunsonlari.AddField(QStringLiteral("LOGICALREF"), FieldType::Integer);
    qryGunsonlari.AddField(QStringLiteral("DATE_"), FieldType::DateTime);
    qryGunsonlari.AddField(QStringLiteral("RECEIVEDMSG"), FieldType::Memo);
    qryGunsonlari.AddField(QStringLiteral("SEC"), FieldType::String, 10);
    qryGunsonlari.Open();
    grdGunsonlari->SetTable(&qryGunsonlari);
    // Only the date and the "Seç" cell are shown. The id and the stored text stay in the row for
    // printing.
    grdGunsonlari->SetColumns({QStringLiteral("DATE_"), QStringLiteral("SEC")},
                              {Tr("Tarih"), QString()}, {600, 150});
    grdGunsonlari->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdGunsonlari->setSelectionBehavior(QAbstractItemView::SelectRows);
    // A touch on a row's "Seç" cell, or a double click anywhere on it, prints it.
    connect(grdGunsonlari, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // A single touch on the date only selects the row, so the cashier can move through the
        // list without printing.
        if (grdGunsonlari->FieldOfColumn(index.column()) == QLatin1String("SEC"))
            lblButtons_TamamClick();
    });
    connect(grdGunsonlari, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_TamamClick(); });
    connect(grdGunsonlari, &GridView::EnterPressed, this, [this] { lblButtons_TamamClick(); });
    ui->lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    ui->lblButtons_Vazgec->SetClickHandler([this] { reject(); });
    resize(TasarimBoyutu());
    FormCreate();
}

TformLastCreditCardEndDayPrint::~TformLastCreditCardEndDayPrint() = default;

bool TformLastCreditCardEndDayPrint::KrediKartiGunsonuYenidenYazdir()
{
    TformLastCreditCardEndDayPrint form;
    form.exec();
    return true;
}

void TformLastCreditCardEndDayPrint::FormShow()
{
    TfmBasicForm::FormShow();
    // Read on each showing, so an end of day taken since then is in the list.
    Listele();
    grdGunsonlari->setFocus();
}

void TformLastCreditCardEndDayPrint::Listele()
{
    // Emptied first, so a missing connection or a failed query leaves an empty list and not the
    // rows of the last showing.
    qryGunsonlari.EmptyTable();
    Database *db = LocalConnection();
    if (!db)
        return;
    Query q(*db);
    // The limit goes through the dialect because databases write it differently. LOGICALREF
    // settles the order of records with the same date, the later one first.
    if (!OpenQuery(db->GetDialect().FirstRows(
                       QStringLiteral("SELECT LOGICALREF, DATE_, RECEIVEDMSG FROM BV_CLOSURE "
                                      "XXNOLOCKXX WHERE TYPE_ = 1 ORDER BY DATE_ DESC, "
                                      "LOGICALREF DESC"),
                       50),
                   q))
        return;
    for (q.First(); !q.Eof(); q.Next()) {
        qryGunsonlari.Append();
        qryGunsonlari.FieldByName(QStringLiteral("LOGICALREF"))
            .SetValue(q.FieldByName(QStringLiteral("LOGICALREF")).AsInteger());
        qryGunsonlari.FieldByName(QStringLiteral("DATE_"))
            .SetValue(q.FieldByName(QStringLiteral("DATE_")).Value());
        qryGunsonlari.FieldByName(QStringLiteral("RECEIVEDMSG"))
            .SetValue(q.FieldByName(QStringLiteral("RECEIVEDMSG")).AsString());
        // The same caption in every row; the cell serves as the row's button.
        qryGunsonlari.FieldByName(QStringLiteral("SEC")).SetValue(Tr("Seç"));
        qryGunsonlari.Post();
    }
    // Appending leaves the last row current. Going back to the first means that OK without a
    // choice prints the newest record.
    qryGunsonlari.First();
}

void TformLastCreditCardEndDayPrint::keyPressEvent(QKeyEvent *event)
{
    // Return and the keypad's Enter both print. They are not passed on, so the base class does not
    // act on them as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}

void TformLastCreditCardEndDayPrint::lblButtons_TamamClick()
{
    // An empty list or a row without a valid id prints nothing and gives no notice.
    if (qryGunsonlari.IsEmpty() || qryGunsonlari.Eof() ||
        qryGunsonlari.FieldByName(QStringLiteral("LOGICALREF")).AsInteger() <= 0)
        return;
    // The text comes from the stored row, so no new end of day is requested from the terminal.
    KrediKartiGunSonuYazdir(qryGunsonlari.FieldByName(QStringLiteral("RECEIVEDMSG")).AsString(),
                            false);
}
