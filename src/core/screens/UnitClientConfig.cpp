#include "UnitClientConfig.h"

#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QRegularExpressionValidator>

#include "ErrorDispatcher.h"
#include "MessageHelpers.h"
#include "SettingsFiles.h"

TformClientConfig::TformClientConfig(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("formClientConfig"));
    setWindowTitle(QStringLiteral("Client Configuration"));
    resize(300, 120);
    auto *label = new QLabel(QStringLiteral("Client Task Number"), this);
    label->setGeometry(12, 16, 130, 22);
    edtTaskNumber = new QLineEdit(QStringLiteral("0"), this);
    edtTaskNumber->setObjectName(QStringLiteral("edtTaskNumber"));
    edtTaskNumber->setGeometry(150, 14, 130, 24);
    // Only digits reach the edit; every other key is dropped.
    edtTaskNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    btnOk = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(110, 70, 80, 28);
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(200, 70, 80, 28);
    connect(btnOk, &QPushButton::clicked, this, &TformClientConfig::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TformClientConfig::btnCancelClick);
}

TformClientConfig::~TformClientConfig() = default;

void TformClientConfig::GorevNumarasiSor()
{
    TformClientConfig form;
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
    KayitaDegerYaz(QStringLiteral("SOFTWARE\\Brevon Ruvo"), QStringLiteral("CLIENTTASKNUMBER"),
                   QString::number(number));
    accept();
}

void TformClientConfig::btnCancelClick()
{
    QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
}
