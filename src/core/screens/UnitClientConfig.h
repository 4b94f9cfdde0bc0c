#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// Asks for the till's task number on this computer (CLIENTTASKNUMBER).
class TformClientConfig : public QDialog
{
    Q_OBJECT

public:
    explicit TformClientConfig(QWidget *parent = nullptr);
    ~TformClientConfig() override;

    // Shows the dialog modally and frees it.
    static void GorevNumarasiSor();

    QLineEdit *edtTaskNumber = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnOkClick();
    void btnCancelClick();
};
