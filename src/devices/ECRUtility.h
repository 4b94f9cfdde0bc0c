#pragma once

#include <QObject>
#include <QString>

// The device utility of the till: one instance, made by the login screen for the
// fiscal-server mode, a bank card terminal, the cash box or a VUK terminal. It
// holds the last device error for the screens that report it.
class TECRUtility : public QObject
{
    Q_OBJECT

public:
    explicit TECRUtility(QObject *parent = nullptr);
    ~TECRUtility() override;

    QString pbl_strHataKodu;
    QString pbl_strHataMesaji;
    bool pbl_boolBankaMenusuAcik = false;

    // True when the fiscal server program runs or could be started; false, with
    // the message shown, otherwise.
    bool EFTPosSunucusunuCalistir();
    // Opens the drawer of a fiscal device of kind 7; nothing for the other kinds.
    void MaliYazarkasaCekmeceAc();
};

// The instance of the run; null until it is made.
TECRUtility *ECRUtility();
TECRUtility *ECRUtilityOlustur(); // makes it when missing
void ECRUtilityKaldir();
