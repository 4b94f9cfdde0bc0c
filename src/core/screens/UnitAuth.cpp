#include "UnitAuth.h"

#include <QLineEdit>
#include <QProxyStyle>

#include "CoreForms.h"
#include "LabelButton.h"
#include "Logs.h"
#include "MessageHelpers.h"
#include "Session.h"
#include "SqlHelpers.h"
#include "UnitNumpad.h"
#include "app/Text.h"
#include "db/Query.h"
#include "localizer/Localizer.h"
#include "ui_UnitAuth.h"

namespace {

class YildizliSifreStili : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void SifreAlaniniHazirla(QLineEdit *edit)
{
    auto *style = new YildizliSifreStili;
    style->setParent(edit);
    edit->setStyle(style);
    edit->setEchoMode(QLineEdit::Password);
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(20);
    f.setBold(true);
    edit->setFont(f);
}

TformAuth::TformAuth(QWidget *parent)
    : TfmBasicForm(parent)
    , ui(std::make_unique<Ui::TformAuth>())
{
    setObjectName(QStringLiteral("formAuth"));
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    setWindowTitle(Tr("Yetkili Şifre Girişi"));
    lblInheritedMenuBar->setText(windowTitle());
    ui->lblSifre->setText(Tr("Şifre"));
    ui->lblButtons_Tamam->setText(Tr("Tamam"));
    ui->lblButtons_Vazgec->setText(Tr("Vazgeç"));

    edtKasiyerSifresi = ui->edtKasiyerSifresi;
    frmNumpad1 = ui->frmNumpad1;
    lblButtons_Tamam = ui->lblButtons_Tamam;
    lblButtons_Vazgec = ui->lblButtons_Vazgec;

    SifreAlaniniHazirla(edtKasiyerSifresi);
    frmNumpad1->xActiveControl = edtKasiyerSifresi;
    lblButtons_Tamam->SetClickHandler([this] { lblButtons_TamamClick(); });
    lblButtons_Vazgec->SetClickHandler([this] { lblButtons_VazgecClick(); });

    FormCreate();
    CoreButonlariniHazirla(this);
    edtKasiyerSifresi->setFocus();
}

TformAuth::~TformAuth() = default;

bool TformAuth::YetkiliSifreSor(qint16 rightNumber)
{
    TformAuth form;
    form.YetkiNumarasi = rightNumber;
    form.exec();
    return form.boolIslemSonucu;
}

void TformAuth::lblButtons_TamamClick()
{
    const QString password = edtKasiyerSifresi->text();
    if (password.trimmed().isEmpty()) {
        ShowNoticeMessage(Tr("Şifre girilmelidir."));
        edtKasiyerSifresi->setFocus();
        return;
    }
    Database *db = LocalConnection();
    std::unique_ptr<Query> q = db ? std::make_unique<Query>(*db) : nullptr;
    if (!q ||
        !OpenQuery(QStringLiteral("SELECT CODE FROM BV_USERS XXNOLOCKXX WHERE TYPE_ IN (1, 2) "
                                  "AND AUTHGROUP = 'Z' AND PASSWORD = :PASSWORD "
                                  "ORDER BY LOGICALREF"),
                   *q, {{QStringLiteral("PASSWORD"), password}})) {
        ShowNoticeMessage(Tr("Hatalı şifre."));
        edtKasiyerSifresi->setFocus();
        return;
    }
    // Who approved what, never with the password itself.
    WriteDebugLog(QStringLiteral("Yetkili onayı: ") + q->FieldByIndex(0).AsString().trimmed() +
                  QStringLiteral(" - yetki ") + QString::number(YetkiNumarasi) +
                  QStringLiteral(" - kasiyer ") + Session().CashierCode);
    boolIslemSonucu = true;
    accept();
}

void TformAuth::lblButtons_VazgecClick()
{
    boolIslemSonucu = false;
    reject();
}
