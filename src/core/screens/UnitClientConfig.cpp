#include "UnitClientConfig.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "DiyalogCercevesi.h"
#include "ErrorDispatcher.h"
#include "MessageHelpers.h"
#include "SettingsFiles.h"
#include "Startup.h"

TformClientConfig::TformClientConfig(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formClientConfig"));
    setWindowTitle(QStringLiteral("Client Configuration"));
    resize(300, 150);
    // Without a window manager nothing else frames the dialog or shows its
    // caption: it carries both itself.
    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("pnlClientConfig"));
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(rect());
    auto *title = new QLabel(windowTitle(), frame);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(1, 8, 298, 24);
    setProperty(kDiyalogBasligi, title->objectName());
    auto *label = new QLabel(QStringLiteral("Client Task Number"), frame);
    label->setObjectName(QStringLiteral("lblTaskNumber"));
    label->setGeometry(12, 50, 130, 24);
    edtTaskNumber = new QLineEdit(QStringLiteral("0"), frame);
    edtTaskNumber->setObjectName(QStringLiteral("edtTaskNumber"));
    edtTaskNumber->setGeometry(150, 50, 130, 24);
    // Only digits reach the edit; every other key is dropped.
    edtTaskNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    btnOk = new QPushButton(QStringLiteral("&Ok"), frame);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(110, 104, 80, 28);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), frame);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(200, 104, 80, 28);
    connect(btnOk, &QPushButton::clicked, this, &TformClientConfig::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TformClientConfig::btnCancelClick);
}

TformClientConfig::~TformClientConfig() = default;

void TformClientConfig::GorevNumarasiSor()
{
    TformClientConfig form;
    SahibineOrtala(&form, nullptr);
    form.exec();
}

void TformClientConfig::btnOkClick()
{
    bool ok = false;
    const int number = edtTaskNumber->text().trimmed().toInt(&ok);
    if (!ok) {
        // Not a number: the dialog stays open.
        ShowWarningMessage(HataMetni(
            QStringLiteral("'%1' is not a valid integer value").arg(edtTaskNumber->text())));
        return;
    }
    // A number that would not fit this till's TERMINALNAME is never stored.
    const QString neden = GorevNumarasiRedNedeni(QString::number(number));
    if (!neden.isEmpty()) {
        ShowWarningMessage(neden);
        edtTaskNumber->selectAll();
        edtTaskNumber->setFocus();
        return;
    }
    KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                   QString::number(number));
    accept();
}

void TformClientConfig::btnCancelClick()
{
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}
