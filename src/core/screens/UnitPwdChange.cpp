/*
 * Lets the logged-in cashier replace the password stored in BV_USERS. Three password fields share
 * one on-screen numpad, and eventFilter points the numpad at the field that has the focus.
 * Confirming checks the input locally, then compares the current password with the one
 * KasiyerSifresiGetir reads, and closes the dialog just after a successful update.
 */
#include "UnitPwdChange.h"

#include <QEvent>
#include <QLineEdit>

#include "CoreForms.h"
#include "LabelButton.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitAuth.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitPwdChange.h"

// The row with the lowest LOGICALREF counts. No connection and a query that does not open also
// give an empty string, which lblButtons_TamamClick can never match, since it turns blank input
// away first.
QString KasiyerSifresiGetir()
{
    Database *db = LocalConnection();
    if (!db)
        return QString();
    Query q(*db);
    if (!OpenQuery(QStringLiteral("SELECT PASSWORD FROM BV_USERS XXNOLOCKXX WHERE TYPE_ = 2 "
                                  "AND CODE = :CODE ORDER BY LOGICALREF"),
                   q, {{QStringLiteral("CODE"), Session().CashierCode}}))
        return QString();
    return q.FieldByIndex(0).AsString();
}

TformPwdChange::TformPwdChange(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformPwdChange>())
{
    setObjectName(QStringLiteral("formPwdChange"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Kasiyer Şifre Değiştir"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblEskiSifre->setText(Tr("Geçerli Şifre"));
    ui->lblYeniSifre->setText(Tr("Yeni Şifre"));
    ui->lblYeniSifreTekrar->setText(Tr("Yeni Şifre Tekrar"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));

    edtEskiSifre = ui->edtEskiSifre;
    edtYeniSifre = ui->edtYeniSifre;
    edtYeniSifreTekrar = ui->edtYeniSifreTekrar;
    frmNumpad1 = ui->frmNumpad1;
    lblButtons_Tamam = ui->lblButtons_Tamam;
    lblButtons_Vazgec = ui->lblButtons_Vazgec;

    for (QLineEdit *edit : {edtEskiSifre, edtYeniSifre, edtYeniSifreTekrar}) {
        SifreAlaniniHazirla(edit);
        // frmNumpad1 must be set before this point, because eventFilter dereferences it as soon as
        // a field gets the focus.
        edit->installEventFilter(this);
    }
    // Passwords are digits only.
    if (QWidget *decimalKey = frmNumpad1->findChild<QWidget *>(QStringLiteral("lblNormal_44")))
        decimalKey->parentWidget()->hide();
    // Gives the numpad a target from the start, without waiting for the first focus event.
    frmNumpad1->xActiveControl = edtEskiSifre;
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });

    FormCreate();
    CoreButonlariniHazirla(this);
    edtEskiSifre->setFocus();
}

TformPwdChange::~TformPwdChange() = default;

void TformPwdChange::KasiyerSifresiniDegistir()
{
    TformPwdChange form;
    form.exec();
}

bool TformPwdChange::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (auto *edit = qobject_cast<QLineEdit *>(watched))
            frmNumpad1->xActiveControl = edit;
    }
    // The event is passed on, not consumed, so the field still handles its own focus.
    return TfmBasicForm::eventFilter(watched, event);
}

void TformPwdChange::lblButtons_TamamClick()
{
    for (QLineEdit *edit : {edtEskiSifre, edtYeniSifre, edtYeniSifreTekrar}) {
        // Trimming serves this blank test alone; the later comparisons and the update use the text
        // as typed, so " 12" and "12" count as different.
        if (edit->text().trimmed().isEmpty()) {
            ShowNoticeMessage(Tr("Şifre girilmelidir."));
            edit->setFocus();
            return;
        }
    }
    if (edtYeniSifre->text() != edtYeniSifreTekrar->text()) {
        ShowNoticeMessage(Tr("Şifreler uyuşmuyor."));
        edtYeniSifreTekrar->setFocus();
        return;
    }
    // Comes after the local checks, so the database is not read for input that would be turned
    // away anyway.
    if (edtEskiSifre->text() != KasiyerSifresiGetir()) {
        ShowNoticeMessage(Tr("Geçerli şifre yanlış."));
        edtEskiSifre->setFocus();
        return;
    }
    // A failed update has shown its error; the cashier is not told it worked.
    if (!ExecuteSql(QStringLiteral("UPDATE BV_USERS SET PASSWORD = :PASSWORD "
                                   "WHERE CODE = :CODE AND TYPE_ = 2"),
                    {{QStringLiteral("PASSWORD"), edtYeniSifre->text()},
                     {QStringLiteral("CODE"), Session().CashierCode}}))
        return;
    // The dialog closes after this message; on each earlier return it stays open with the typed
    // text, so the cashier can correct it.
    ShowWarningMessage(Tr("Şifreniz değiştirilmiştr."));
    accept();
}

void TformPwdChange::lblButtons_VazgecClick()
{
    reject();
}
