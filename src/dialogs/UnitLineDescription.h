#pragma once

#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformLineDescription;
}

class QLineEdit;

// "Açıklama Girişi": one serial number or text for a line, typed by hand.
class TformLineDescription : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformLineDescription(QWidget *parent = nullptr);
    ~TformLineDescription() override;

    // True with the trimmed text when closed with OK and the text is not
    // empty; otherwise false and `strSeriNo` as it was.
    static bool fnManuelSeriNoGiris(QString &strSeriNo);

    QString prv_strSeriNo;
    QLineEdit *edtSeriNo = nullptr;

    void lblButtons_TamamClick();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformLineDescription> ui;
};
