/*
 * Turns the text of a collection QR code into the fields of a cash movement and accepts it only if
 * it matches a store customer. Enter or the OK button leads to lblButtons_TamamClick, which parses
 * into Alanlar and then validates; a rejected code keeps the dialog open for another try.
 * QRKodIleTahsilat copies the fields out after acceptance. Parsing and checking are free
 * functions, so they also work without the dialog.
 */
#include "UnitCollectionWithQR.h"

#include <cmath>

#include <QKeyEvent>
#include <QLineEdit>

#include "Connections.h"
#include "MessageHelpers.h"
#include "RoutinesNumbers.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitCollectionWithQR.h"

// Fields count by position. "12-C01-S1-150-CashIn" gives reference 12, customer C01, salesman S1,
// amount 150 and operation 1; with five fields, the document number and note are not touched.
void QRKodunuAyristir(const QString &metin, TQRTahsilatAlanlari &a)
{
    const QStringList alanlar = metin.split(QLatin1Char('-'));
    const auto alan = [&alanlar](int i) { return alanlar.value(i).trimmed(); };
    const int n = alanlar.size();
    if (n > 0) {
        bool sayi = false;
        const int ref = alan(0).toInt(&sayi);
        // Text that is not a whole number becomes 0, which QRKoduGecerliMi later refuses.
        a.prv_iClientRef = sayi ? ref : 0;
    }
    if (n > 1)
        a.prv_strClientCode = alan(1);
    if (n > 2)
        a.prv_strSalesmanCode = alan(2);
    if (n > 3) {
        // Read as a typed amount: an exponent or a run of digits is no amount.
        double deger = 0;
        a.prv_fltAmount = GirilenTutariOku(alan(3), deger) ? deger : 0;
    }
    // Reset first, so a missing or unknown operation word cannot keep the value of an earlier
    // scan.
    a.prv_iOperationType = 0;
    if (n > 4) {
        const QString islem = alan(4);
        if (islem.compare(QLatin1String("CashIn"), Qt::CaseInsensitive) == 0)
            a.prv_iOperationType = 1;
        else if (islem.compare(QLatin1String("CashOut"), Qt::CaseInsensitive) == 0)
            a.prv_iOperationType = 2;
    }
    if (n > 5)
        a.prv_strDocumentNumber = alan(5);
    if (n > 6)
        a.prv_strNote = alan(6);
    // The code carries no customer name, so this field leaves the parser empty.
    a.prv_strClientDef.clear();
}

// The cheap field checks come first, so a code that fails them costs no query. No connection or a
// failed query counts as invalid.
bool QRKoduGecerliMi(const TQRTahsilatAlanlari &a, Database *db)
{
    if (a.prv_iOperationType != 1 && a.prv_iOperationType != 2)
        return false;
    if (!(a.prv_fltAmount > 0) || a.prv_iClientRef <= 0)
        return false;
    // Without a database argument, as in the dialog's call, the local connection is used.
    Database *d = db ? db : LocalConnection();
    if (!d)
        return false;
    Query q(*d);
    if (!q.OpenSql(QStringLiteral("SELECT CARDNO FROM BV_CUSTOMER XXNOLOCKXX "
                                  "WHERE LOGOCLREF = :REF ORDER BY LOGICALREF"),
                   {{QStringLiteral("REF"), a.prv_iClientRef}}))
        return false;
    // The reference may match several rows, so each is compared until one fits. An empty customer
    // code accepts the first row; otherwise the trimmed CARDNO must match exactly, including case.
    for (q.First(); !q.Eof(); q.Next()) {
        if (a.prv_strClientCode.isEmpty() ||
            q.FieldByName(QStringLiteral("CARDNO")).AsString().trimmed() == a.prv_strClientCode)
            return true;
    }
    return false;
}

TformCollectionWithQR::TformCollectionWithQR(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformCollectionWithQR>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtEntrance = ui->edtEntrance;
    TasarimiBagla({});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    // The filter sees the keys of the entry box before the box does, so a scanner that ends its
    // text with Enter submits the code.
    edtEntrance->installEventFilter(this);
    FormCreate();
}

TformCollectionWithQR::~TformCollectionWithQR() = default;

void TformCollectionWithQR::FormShow()
{
    TSecimFormu::FormShow();
    edtEntrance->setFocus();
}

bool TformCollectionWithQR::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == edtEntrance && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblButtons_TamamClick();
            // Returning true consumes the key, so Enter is not handled a second time by the box or
            // the dialog.
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformCollectionWithQR::lblButtons_TamamClick()
{
    const QString metin = edtEntrance->text().trimmed();
    if (metin.isEmpty())
        return;
    QRKodunuAyristir(metin, Alanlar);
    if (QRKoduGecerliMi(Alanlar)) {
        accept();
        return;
    }
    ShowNoticeMessage(Tr("Hatalı karekod."));
    // Selecting the rejected text lets the next scan replace it instead of being appended.
    edtEntrance->selectAll();
    edtEntrance->setFocus();
}

bool TformCollectionWithQR::QRKodIleTahsilat(int &iClientRef, QString &strClientCode,
                                             QString &strClientDef, QString &strSalesmanCode,
                                             QString &strDocumentNumber, QString &strNote,
                                             double &fltAmount, int &iOperationType)
{
    TformCollectionWithQR form;
    if (form.exec() != QDialog::Accepted)
        return false;
    const TQRTahsilatAlanlari &a = form.Alanlar;
    iClientRef = a.prv_iClientRef;
    strClientCode = a.prv_strClientCode;
    strClientDef = a.prv_strClientDef;
    strSalesmanCode = a.prv_strSalesmanCode;
    strDocumentNumber = a.prv_strDocumentNumber;
    strNote = a.prv_strNote;
    fltAmount = a.prv_fltAmount;
    iOperationType = a.prv_iOperationType;
    return true;
}
