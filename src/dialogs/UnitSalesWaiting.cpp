/*
 * Shows the held sale documents in a grid and returns the reference of the one chosen. FormShow
 * reads them from the database, adds a readable approval state to each row and puts the result
 * into a memory table behind the grid. OK, Enter and a double click all take the table's current
 * record, and BekleyenBelgeGetir reports it to the caller. The operation type must be set before
 * exec, since the query is built while the form is being shown.
 */
#include "UnitSalesWaiting.h"

#include "CurrencyLookups.h"
#include "GridFilterRow.h"
#include "GridView.h"
#include "LookupQuery.h"
#include "Session.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitSalesWaiting.h"

TformSalesWaiting::TformSalesWaiting(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformSalesWaiting>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    grdBekleyenBelgeler = ui->grdBekleyenBelgeler;
    TasarimiBagla({});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    connect(grdBekleyenBelgeler, &QAbstractItemView::doubleClicked, this,
            [this] { lblButtons_TamamClick(); });
    connect(grdBekleyenBelgeler, &GridView::EnterPressed, this,
            [this] { lblButtons_TamamClick(); });
    dxMemBekleyenBelgeler.setObjectName(QStringLiteral("dxMemBekleyenBelgeler"));
    grdBekleyenBelgeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdBekleyenBelgeler->setSelectionBehavior(QAbstractItemView::SelectRows);
    FormCreate();
}

TformSalesWaiting::~TformSalesWaiting() = default;

void TformSalesWaiting::FormShow()
{
    TSecimFormu::FormShow();
    const SessionValues &s = Session();
    // Amounts are displayed in LOCALCURRTYPE when it is set to a positive value, otherwise in
    // YerelParaBirimiTipi, which needs no conversion and keeps the rate at 1.
    const int belgeDovizi = s.LOCALCURRTYPE > 0 ? s.LOCALCURRTYPE : s.YerelParaBirimiTipi;
    double kur = 1;
    if (belgeDovizi != s.YerelParaBirimiTipi) {
        kur = DovizTipiKuruGetir(belgeDovizi);
        // The rate becomes a divisor in the query, so zero, a negative value or NaN is replaced by
        // 1 and the amount then appears unconverted.
        if (!(kur > 0))
            kur = 1;
    }
    QString filtre;
    // Only types 1 and 2 narrow the list; with any other value, such as the default 0, the held
    // documents of all types are shown.
    if (iOperationType == 1 || iOperationType == 2)
        filtre = QStringLiteral(" AND STF.OPERATIONTYPE = :OPTYPE ");
    Database *db = OkunacakBaglanti(nullptr);
    if (db) {
        Query q(*db);
        // LINENR counts the documents in the same CANCELLED state up to and including this one,
        // whatever their operation type, so a list narrowed to one type can run 1, 3, 4. The left
        // join keeps documents without a customer, and the test for a non-empty CARDNO stops a
        // blank card number from matching customers whose card number is blank too. With a rate of
        // 30, a NETTOTAL of 300 is displayed as 10.
        if (q.OpenSql(QStringLiteral(
                          "SELECT STF.LOGICALREF, (SELECT COUNT(*) FROM BV_STFICHE STF1 "
                          "WHERE STF1.LOGICALREF <= STF.LOGICALREF AND STF1.CANCELLED = "
                          "STF.CANCELLED) AS LINENR, STF.CUSTCARDNO, CUST.NAME_, CUST.SURNAME, "
                          "STF.EXPLANATION, STF.CASHIERCODE, STF.CREATEDDATE, STF.NETTOTAL, "
                          "STF.NETTOTAL / :KUR AS NETTOTAL_DISPLAY, STF.APPROVETYPE "
                          "FROM BV_STFICHE STF LEFT JOIN BV_CUSTOMER CUST "
                          "ON CUST.CARDNO = STF.CUSTCARDNO AND CUST.CARDNO <> '' "
                          "WHERE STF.CANCELLED = 2 ") +
                          filtre + QStringLiteral(" ORDER BY STF.LOGICALREF"),
                      {{QStringLiteral("KUR"), kur}, {QStringLiteral("OPTYPE"), iOperationType}})) {
            // The rows with the approval state's text beside them.
            QList<FieldDef> alanlar = q.Fields();
            // The extra field goes last, and each row below appends its text last as well. The
            // values are matched to the fields by position, so the two orders must stay the same.
            alanlar.append(FieldDef{QStringLiteral("ONAYDURUMU"), FieldType::String, 20});
            dxMemBekleyenBelgeler.SetFields(alanlar);
            dxMemBekleyenBelgeler.Open();
            const int onayAlani = q.FieldIndex(QStringLiteral("APPROVETYPE"));
            QList<QVariantList> satirlar;
            for (q.First(); !q.Eof(); q.Next()) {
                QVariantList satir;
                for (int i = 0; i < q.FieldCount(); ++i)
                    satir << q.FieldByIndex(i).Value();
                const int onay = q.FieldByIndex(onayAlani).AsInteger();
                // Any state other than 1 or 2 reads as no approval, including 0.
                satir << (onay == 1   ? Tr("Onay Bekliyor")
                          : onay == 2 ? Tr("Onaylandı")
                                      : Tr("Yok"));
                satirlar << satir;
            }
            dxMemBekleyenBelgeler.AppendRows(satirlar);
        }
    }
    // The table is opened only after a successful query. Without a connection or result the grid
    // stays unbound, and lblButtons_TamamClick tests Active for the same case.
    if (!dxMemBekleyenBelgeler.Active())
        return;
    for (const char *alan : {"NETTOTAL", "NETTOTAL_DISPLAY"})
        dxMemBekleyenBelgeler.SetDisplayFormat(QLatin1String(alan), s.TutarGosterimFormati);
    dxMemBekleyenBelgeler.SetDisplayFormat(QStringLiteral("CREATEDDATE"),
                                           QStringLiteral("dd.mm.yyyy hh:nn:ss"));
    grdBekleyenBelgeler->SetTable(&dxMemBekleyenBelgeler);
    grdBekleyenBelgeler->SetColumns(
        {QStringLiteral("LINENR"), QStringLiteral("CUSTCARDNO"), QStringLiteral("NAME_"),
         QStringLiteral("SURNAME"), QStringLiteral("EXPLANATION"), QStringLiteral("CASHIERCODE"),
         QStringLiteral("CREATEDDATE"), QStringLiteral("NETTOTAL_DISPLAY"),
         QStringLiteral("ONAYDURUMU")},
        {Tr("Sıra No"), Tr("Müşteri Kart No"), Tr("Müşteri Adı"), Tr("Müşteri Soyadı"),
         Tr("Açıklama"), Tr("Kasiyer Kodu"), Tr("Oluşturma Tarihi"), Tr("Belge Tutarı"),
         Tr("Onay Durumu")},
        {70, 140, 140, 140, 200, 110, 160, 120, 110});
    // The description is there to be shown through the column menu.
    grdBekleyenBelgeler->setColumnHidden(
        grdBekleyenBelgeler->ColumnOfField(QStringLiteral("EXPLANATION")), true);
    // The filter row is created on the first showing only and just placed again on later ones.
    if (!filtreSatiri)
        filtreSatiri = new TGridFiltreSatiri(grdBekleyenBelgeler);
    filtreSatiri->Yerlestir();
    dxMemBekleyenBelgeler.First();
}

void TformSalesWaiting::lblButtons_TamamClick()
{
    // With no rows the reference keeps its initial 0 and the dialog is accepted all the same;
    // BekleyenBelgeGetir then returns false.
    if (dxMemBekleyenBelgeler.Active() && !dxMemBekleyenBelgeler.IsEmpty())
        iSTFicheRef = dxMemBekleyenBelgeler.FieldByName(QStringLiteral("LOGICALREF")).AsInteger();
    accept();
}

bool TformSalesWaiting::BekleyenBelgeGetir(int iOperationType, int &iSTFicheRef)
{
    TformSalesWaiting form;
    form.iOperationType = iOperationType;
    form.exec();
    // The bare name is the caller's output parameter, while the choice sits in the form's member
    // of the same name. A cancel writes 0, whatever the caller passed in.
    iSTFicheRef = form.result() == QDialog::Accepted ? form.iSTFicheRef : 0;
    return iSTFicheRef > 0;
}
