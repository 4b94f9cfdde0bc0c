/*
 * Splits an amount over the lines of a payment plan and lets the user adjust the dates and amounts
 * before taking them. The two free functions build the table and fill it from the plan's lines,
 * and need no form. The form lists the plans, recalculates its own table whenever another plan is
 * chosen, and on "Tamam" Taksitlendir copies that table to the caller. The amount must be set
 * before the form runs, since each calculation reads it.
 */
#include "UnitInstallment.h"

#include <QComboBox>

#include "Connections.h"
#include "GridView.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "Session.h"
#include "app/Clock.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitInstallment.h"

void TaksitTablosunuKur(MemTable &t)
{
    t.setObjectName(QStringLiteral("dxMemTaksit"));
    // An open table is closed before its field list is replaced.
    if (t.Active())
        t.Close();
    t.SetFields({{QStringLiteral("DUEDATE"), FieldType::DateTime},
                 {QStringLiteral("TOTAL"), FieldType::Float, 0, QStringLiteral(",0.00;-,0.00")},
                 {QStringLiteral("CURRCODE"), FieldType::String, 20},
                 {QStringLiteral("PAID"), FieldType::Float},
                 {QStringLiteral("REMAIN"), FieldType::Float},
                 {QStringLiteral("PAYMENTTYPE"), FieldType::Small},
                 {QStringLiteral("LOGOPAYPLANREF"), FieldType::Integer}});
    t.Open();
}

bool OdemePlaniniTaksitlendir(Database &db, int iLogoPayPlanRef, double fltKalanTutar,
                              const QDate &bugun, MemTable &t)
{
    if (!t.Active())
        TaksitTablosunuKur(t);
    // Emptied before the query, so a failed read cannot leave the rows of an earlier plan behind.
    t.EmptyTable();
    Query q(db);
    if (!q.OpenSql(QStringLiteral("SELECT DAY_, MONTH_ FROM BV_PAYLINES XXNOLOCKXX "
                                  "WHERE LOGOPAYPLANREF = :PLAN ORDER BY LINENO_, LOGICALREF"),
                   {{QStringLiteral("PLAN"), iLogoPayPlanRef}}))
        return false;
    const int n = q.RecordCount();
    if (n == 0)
        return true; // a plan without lines gives no installments
    // For 100 over three lines this is 33.33. The empty plan has to return above, as n is the
    // divisor.
    const double pay = RoundAmount(-2, fltKalanTutar / n);
    double toplam = 0;
    const QString kod = Session().YerelParaBirimiKodu;
    for (q.First(); !q.Eof(); q.Next()) {
        const int gun = q.FieldByName(QStringLiteral("DAY_")).AsInteger();
        const int ay = q.FieldByName(QStringLiteral("MONTH_")).AsInteger();
        // A day count below 1 means today. Days are added before months, and the order matters at
        // month ends: January 30 plus one day and one month gives the last day of February, while
        // months first would in a common year give March 1.
        QDate vade = gun < 1 ? bugun : bugun.addDays(gun);
        if (ay > 0)
            vade = vade.addMonths(ay);
        t.Append();
        t.FieldByName(QStringLiteral("LOGOPAYPLANREF")).SetValue(iLogoPayPlanRef);
        t.FieldByName(QStringLiteral("DUEDATE")).SetValue(QDateTime(vade, QTime(0, 0)));
        t.FieldByName(QStringLiteral("TOTAL")).SetValue(pay);
        t.FieldByName(QStringLiteral("CURRCODE")).SetValue(kod);
        t.Post();
        toplam += pay;
    }
    // The last row takes what rounding left over: three times 33.33 is 99.99, so it becomes 33.34
    // and the rows add up to 100 again. The outer rounding removes the floating-point residue of
    // the subtraction.
    t.Last();
    t.Edit();
    t.FieldByName(QStringLiteral("TOTAL"))
        .SetValue(RoundAmount(-2, pay + (fltKalanTutar - toplam)));
    t.Post();
    t.First();
    return true;
}

TformInstallment::TformInstallment(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformInstallment>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    lkpEdtOdemePlani = ui->lkpEdtOdemePlani;
    grdTaksitler = ui->grdTaksitler;
    TasarimiBagla({lkpEdtOdemePlani});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    // Built before the plan box is connected, because the handler works on this table.
    TaksitTablosunuKur(dxMemTaksit);
    // Filling the box also changes its index: the first item added to an empty box becomes
    // current. The flag keeps that from calculating a plan nobody chose, and keeps the reset to -1
    // from raising the "plan required" notice.
    connect(lkpEdtOdemePlani, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_dolduruluyor)
            OdemePlaniniTaksitlendir();
    });
    FormCreate();
}

TformInstallment::~TformInstallment() = default;

void TformInstallment::FormShow()
{
    TSecimFormu::FormShow();
    m_dolduruluyor = true;
    lkpEdtOdemePlani->clear();
    if (Database *db = LocalConnection()) {
        Query q(*db);
        if (q.OpenSql(QStringLiteral("SELECT LOGICALREF, LOGOPAYPLANREF, CODE, DEFINITION_ "
                                     "FROM BV_PAYPLANS XXNOLOCKXX WHERE TYPE_ = 1 "
                                     "ORDER BY LOGICALREF"))) {
            // Each item carries LOGOPAYPLANREF and not LOGICALREF, since the plan's lines are
            // looked up by that reference.
            for (q.First(); !q.Eof(); q.Next())
                lkpEdtOdemePlani->addItem(
                    q.FieldByName(QStringLiteral("CODE")).AsString() + QStringLiteral("  ") +
                        q.FieldByName(QStringLiteral("DEFINITION_")).AsString(),
                    q.FieldByName(QStringLiteral("LOGOPAYPLANREF")).AsInteger());
        }
    }
    // No plan is preselected; the user has to choose one before "Tamam" accepts.
    lkpEdtOdemePlani->setCurrentIndex(-1);
    m_dolduruluyor = false;
    dxMemTaksit.EmptyTable();
    grdTaksitler->SetTable(&dxMemTaksit);
    grdTaksitler->SetColumns({QStringLiteral("DUEDATE"), QStringLiteral("TOTAL")},
                             {Tr("Vade Tarihi"), Tr("Tutarı")}, {200, 200});
    grdTaksitler->SetColumnEditable(QStringLiteral("DUEDATE"), true);
    grdTaksitler->SetColumnEditable(QStringLiteral("TOTAL"), true);
}

void TformInstallment::OdemePlaniniTaksitlendir()
{
    // The old rows go first, so if no plan is selected or the connection is missing, "Tamam" finds
    // an empty table and refuses.
    dxMemTaksit.EmptyTable();
    if (lkpEdtOdemePlani->currentIndex() < 0) {
        ShowNoticeMessage(Tr("Ödeme planı girilmelidir."));
        return;
    }
    Database *db = LocalConnection();
    if (!db)
        return;
    ::OdemePlaniniTaksitlendir(*db, lkpEdtOdemePlani->currentData().toInt(), fltKalanTutar,
                               Clock::CurrentNow().date(), dxMemTaksit);
}

void TformInstallment::lblButtons_TamamClick()
{
    // A cell still being edited is posted first so that its value is part of the result; if that
    // fails, the dialog stays open.
    if (dxMemTaksit.IsEditing() && !dxMemTaksit.Post())
        return;
    if (lkpEdtOdemePlani->currentIndex() < 0) {
        ShowNoticeMessage(Tr("Ödeme planı girilmelidir."));
        return;
    }
    // Also reached with a plan chosen, when it has no lines or they could not be read.
    if (dxMemTaksit.IsEmpty()) {
        ShowNoticeMessage(Tr("Taksit hareketleri hesaplanmalıdır."));
        return;
    }
    accept();
}

bool TformInstallment::Taksitlendir(double fltKalanTutar, qint16 iPesinatSayisi,
                                    MemTable &dxmemTaksit)
{
    TformInstallment form;
    form.fltKalanTutar = fltKalanTutar;
    form.iPesinatSayisi = iPesinatSayisi;
    if (form.exec() != QDialog::Accepted)
        return false;
    // The form and its table end with this function, so the caller gets the rows by copy.
    dxmemTaksit.CopyFrom(form.dxMemTaksit);
    return true;
}
