/*
 * Prints a copy of an earlier Z report once the typed number is known to have sales in the local
 * database. The static entry point copies the device's identity strings into a form on the stack
 * and runs it modally; the cash-box print needs those strings later. OK and the Enter key share
 * one handler, which looks the number up, picks the printing path by session mode and closes the
 * screen. An empty input, a failed query or a number without sales ends the handler early and
 * leaves the screen open for another try.
 */
#include "UnitLastZReportPrint.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

#include "Connections.h"
#include "ECRUtility.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitKeyboard.h"
#include "ZCounters.h"
#include "app/Text.h"
#include "db/Query.h"
#include "printing/PrintRequests.h"
#include "localizer/Localizer.h"
#include "ui_UnitLastZReportPrint.h"

namespace {

// The net total of the sales and returns of the Z, one row per till Z and
// device Z.
const char kSatisToplami[] =
    "SUM(CASE WHEN STF.TYPE_ IN (0,1,4,5) THEN STP.TOTAL "
    "WHEN STF.TYPE_ IN (2,3,6,7) THEN STP.TOTAL * -1 ELSE 0 END) AS NETTOTAL "
    "FROM BV_STFICHE STF XXNOLOCKXX "
    "INNER JOIN BV_STPAYMENT STP XXNOLOCKXX ON STP.STFICHEREF = STF.LOGICALREF "
    "WHERE STF.TYPE_ IN (0,1,2,3,4,5,6,7) AND STF.CANCELLED = 0 AND STF.NETTOTAL > 0 ";

} // namespace

// The widgets belong to the form that setupUi fills; the public pointers are only shortcuts to
// them and must not be deleted. FormCreate comes last, when the shortcuts, the click handlers and
// the size are in place.
TformLastZReportPrint::TformLastZReportPrint(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformLastZReportPrint>())
{
    setObjectName(QStringLiteral("formLastZReportPrint"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Z Raporu Kopyası Yazdır"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblZNo->setText(Tr("Z No."));
    ui->grpSonZRaporlari->setTitle(Tr("Son 10 Z Raporu"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));
    ui->lblButtons_KlavyeGoster->setText(Tr("Klavye Göster"));
    edtZNo = ui->edtZNo;
    grpSonZRaporlari = ui->grpSonZRaporlari;
    frmKeyboard = ui->frmKeyboard;
    // The keyboard needs its target edit before it is first shown, as there is only one edit to
    // type into.
    frmKeyboard->xActiveControl = edtZNo;
    frmKeyboard->hide();
    ui->lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    ui->lblButtons_Vazgec->SetClickHandler([this] { reject(); });
    ui->lblButtons_KlavyeGoster->SetClickHandler([this] { lblButtons_KlavyeGosterClick(); });
    resize(TasarimBoyutu());
    FormCreate();
}

// Defined here because the unique_ptr can delete the Ui class only where its full type is known,
// which the ui_ header provides.
TformLastZReportPrint::~TformLastZReportPrint() = default;

// The fields are set before exec because FormShow already reads boolSonZLeriGizle. The result of
// exec is not looked at, so a cancelled screen returns true as well.
bool TformLastZReportPrint::ZRaporuYenidenYazdir(
    const QString &strNKAUretimNo, const QString &strEMQVergiNo, const QString &strNKAKayitNo,
    const QString &strEMQNo, const QDateTime &dtAktivasyonTarihi, bool boolSonZLeriGizle)
{
    TformLastZReportPrint form;
    form.strNKAUretimNo = strNKAUretimNo;
    form.strEMQVergiNo = strEMQVergiNo;
    form.strNKAKayitNo = strNKAKayitNo;
    form.strEMQNo = strEMQNo;
    form.dtAktivasyonTarihi = dtAktivasyonTarihi;
    form.boolSonZLeriGizle = boolSonZLeriGizle;
    form.exec();
    return true;
}

void TformLastZReportPrint::FormShow()
{
    TfmBasicForm::FormShow();
    edtZNo->setFocus();
    if (boolSonZLeriGizle) {
        grpSonZRaporlari->hide();
        // The keyboard opens from the event loop 100 ms later, not inside FormShow. With the form
        // as context object, the call is dropped if the form is destroyed first. A hidden group
        // box keeps its position, so the keyboard can still be placed there.
        QTimer::singleShot(100, this, [this] { lblButtons_KlavyeGosterClick(); });
    }
}

void TformLastZReportPrint::lblButtons_KlavyeGosterClick()
{
    // The keyboard takes the list's place.
    frmKeyboard->move(grpSonZRaporlari->pos());
    frmKeyboard->show();
    frmKeyboard->raise();
    edtZNo->setFocus();
}

void TformLastZReportPrint::keyPressEvent(QKeyEvent *event)
{
    // Handled here without the base class, so that one key press does not reach a second handler
    // after the form has accepted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    TfmBasicForm::keyPressEvent(event);
}

void TformLastZReportPrint::lblButtons_TamamClick()
{
    const QString girilen = edtZNo->text().trimmed();
    if (girilen.isEmpty()) {
        ShowNoticeMessage(Tr("Z Numarası girilmelidir."));
        return;
    }
    // Text such as "12a" or a number too large for 64 bits leaves sayi false. No query runs then,
    // hata stays empty, and the cashier gets the same notice as for a number without sales.
    bool sayi = false;
    const qlonglong zNo = girilen.toLongLong(&sayi);
    Database *db = LocalConnection();
    const bool cashBox = Session().CashBoxModu;
    bool bulundu = false;
    QString hata;
    // Declared outside the block because the row found is still read after the lookup.
    std::unique_ptr<Query> q;
    if (db && sayi) {
        q = std::make_unique<Query>(*db);
        // kSatisToplami runs from the SUM column to the end of the WHERE clause, so the text
        // before it may only add columns and the text after it only "AND" conditions, grouping and
        // order. Typing 12 here means till Z 12; in the other branch it means device Z 12.
        if (cashBox)
            bulundu = OpenQuery(
                QStringLiteral("SELECT STF.ZNO, STF.ECRZNO, ") + QLatin1String(kSatisToplami) +
                    QStringLiteral("AND STF.ZNO <> :CURRENTZNO AND STF.ZNO = :ZNO "
                                   "GROUP BY STF.ZNO, STF.ECRZNO ORDER BY STF.ZNO DESC"),
                *q, {{QStringLiteral("CURRENTZNO"), ZNoGetir(db)}, {QStringLiteral("ZNO"), zNo}},
                true, false, &hata);
        else
            bulundu =
                OpenQuery(QStringLiteral("SELECT STF.ECRZNO, ") + QLatin1String(kSatisToplami) +
                              QStringLiteral("AND STF.ECRZNO = :ZNO GROUP BY STF.ECRZNO "
                                             "ORDER BY STF.ECRZNO DESC"),
                          *q, {{QStringLiteral("ZNO"), zNo}}, true, false, &hata);
    }
    // Checked before bulundu, so that a query error is not reported as a number without sales.
    if (!hata.isEmpty()) {
        ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
        return;
    }
    if (!bulundu) {
        ShowNoticeMessage(Tr("Aranan z numarasına ait satış bulunamadı."));
        return;
    }
    // bulundu can be true only after q was created, so q is not null from here on.
    const int ecrZNo = q->FieldByName(QStringLiteral("ECRZNO")).AsInteger();
    if (cashBox) {
        const int tillZNo = q->FieldByName(QStringLiteral("ZNO")).AsInteger();
        QString guid;
        // A device Z number of zero or less has no closure to look up. In that case, or when no
        // closure row matches, guid stays empty and the print is requested without it.
        if (ecrZNo > 0) {
            Query c(*db);
            if (OpenQuery(QStringLiteral("SELECT CONTROLGUID FROM BV_CLOSURE XXNOLOCKXX "
                                         "WHERE TYPE_ = 2 AND ZNO = :ZNO ORDER BY LOGICALREF"),
                          c, {{QStringLiteral("ZNO"), ecrZNo}}))
                guid = c.FieldByName(QStringLiteral("CONTROLGUID")).AsString();
        }
        if (!ZRaporuYazdir(strNKAUretimNo, strEMQVergiNo, strNKAKayitNo, dtAktivasyonTarihi,
                           strEMQNo, guid, tillZNo, true, &hata))
            ShowWarningMessage(Tr("Hata") + QStringLiteral(" :") + hata);
    } else if (Session().MaliSunucuModu) {
        ECRUtilityOlustur()->MaliYazarkasaZRaporuYenidenYazdir(QString::number(ecrZNo));
    }
    accept();
}
