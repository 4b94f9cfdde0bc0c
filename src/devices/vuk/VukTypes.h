#pragma once

#include <QString>

// What the sales screen hands to a VUK terminal with a document, besides its
// lines, payments and customer tables.
struct TVukBelgeGirdisi
{
    int FBelgeTipi = 0;                      // TYPE_ of BV_STFICHE
    double fltBelgeBrutTutar = 0;            // TOTAL, two decimals
    double fltBelgeNetTutar = 0;             // NETTOTAL, two decimals
    double fltMasrafHaricBelgeNetTutari = 0; // NETTOTAL - TOTALSURCHARGE
    // The open receipt's control GUID with its braces: the order number at
    // the terminal.
    QString strSiparisNo;
    bool boolKrediKartiMenusu = false; // the first card payment came from the mixed payment
    QString strBelgeBarkodu;           // FICHEBARCODE printed under the receipt
    // A quick return: the returned sale's number at the terminal and its
    // payment ids there (BNACCOUNTNO of its card and cash rows).
    QString strIadeEdilenSatisNo;
    QString strIadeEdilenKartOdemeId;
    QString strIadeEdilenNakitOdemeId;
};

// What the terminal gave back for a document.
struct TVukBelgeSonucu
{
    QString strSaleId;
    QString strSaleNumber;
    QString strStatusId;
    QString strMerchantId;
    QString strTerminalId;
    QString strSaleUID;
    QString strInvoiceNo;
    bool boolEFatura = false;
    bool boolEArsiv = false;
    // Set when the order number was replaced: the next attempt is a new sale
    // at the terminal. Braced, upper case.
    QString strYeniSiparisNo;
};

// What a quick return of an earlier VUK sale leaves for the save that
// follows: the sale's number at the terminal (its EXTID) and the terminal's
// ids of its card and cash payments (their BNACCOUNTNO). The quick return
// sets them; the saved document and a new sales screen clear them.
struct TVukHizliIadeDegerleri
{
    QString strIadeEdilenSatisNo;
    QString strKartOdemeId;
    QString strNakitOdemeId;
};
TVukHizliIadeDegerleri &VukHizliIadeDegerleri();
void VukHizliIadeDegerleriniTemizle();
