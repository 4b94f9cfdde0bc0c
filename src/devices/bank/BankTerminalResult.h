#pragma once

#include <QDateTime>
#include <QString>

// The result slots of a bank terminal payment or refund.
struct TBankaPOSSonucu
{
    QString pbl_strKrediKartNo;
    QString pbl_strKartSahibi;
    QString pbl_strAID;
    QString pbl_strKartSonKullanimTarihi;
    QString pbl_strAuthCode;
    QString pbl_strReferenceNumber;
    QString pbl_strResponseCodeHost;
    QString pbl_strTerminalID;
    QString pbl_strMerchantID;
    QString pbl_strStatus;
    QString pbl_strGelenCevap;
    QString pbl_strKartAdi;
    QString pbl_strDocumentNr;
    QString pbl_strCloseDocReceiptText;
    QDateTime pbl_dtSunucuTarihi;
    QDateTime pbl_dtTerminalTarihi;
    // The amount the terminal operation booked: an earlier request of the same
    // sale may be booked instead of the one asked for.
    double pbl_fltIslemTutari = 0;
    // The bank day (PBZNO) of the operation; a later refund compares with it.
    int pbl_iPBZNo = 0;
};

// True for the document types whose card operation is a payment.
bool BankaPOSOdemeBelgesi(int belgeTipi);
