/*
 * Asks for one line of text in a modal dialog and hands it back trimmed. The static entry point
 * runs the form; the OK button and Enter both end in the same handler, which copies the field into
 * prv_strSeriNo before closing, and the caller's string is written only from that copy.
 */
#include "UnitLineDescription.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "localizer/Localizer.h"
#include "ui_UnitLineDescription.h"

TformLineDescription::TformLineDescription(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformLineDescription>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    edtSeriNo = ui->edtSeriNo;
    SetResizeKitEnabled(false);
    TasarimiBagla({edtSeriNo});
    Dugme("lblButtons_Tamam", [this] { lblButtons_TamamClick(); });
    Dugme("lblButtons_Vazgec", [this] { reject(); });
    FormCreate();
}

TformLineDescription::~TformLineDescription() = default;

void TformLineDescription::lblButtons_TamamClick()
{
    prv_strSeriNo = edtSeriNo->text().trimmed();
    accept();
}

// Returning true ends the key press here, so one Enter cannot travel on to keyPressEvent and
// accept the dialog a second time.
bool TformLineDescription::eventFilter(QObject *watched, QEvent *event)
{
    // Enter anywhere is OK, the field included.
    if (watched == edtSeriNo && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            lblButtons_TamamClick();
            return true;
        }
    }
    return TSecimFormu::eventFilter(watched, event);
}

void TformLineDescription::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        lblButtons_TamamClick();
        return;
    }
    TSecimFormu::keyPressEvent(event);
}

bool TformLineDescription::fnManuelSeriNoGiris(QString &strSeriNo)
{
    TformLineDescription form;
    form.edtSeriNo->setFocus();
    // A text of blanks only is trimmed to nothing and treated like a cancel, even though the
    // dialog itself was accepted.
    if (form.exec() != QDialog::Accepted || form.prv_strSeriNo.isEmpty())
        return false;
    strSeriNo = form.prv_strSeriNo;
    return true;
}
