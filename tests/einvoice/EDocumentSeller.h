#pragma once

#include "UblInvoiceBuilder.h"

// The seller of the e-document tests as its head office sets it up: integrator
// 4, register "01", the style sheets "earsiv.xslt" and "efatura.xslt" of the
// program folder's style-sheet folder.
inline TEBelgeAyarlari TestSellerSettings()
{
    TEBelgeAyarlari a;
    EFaturaParametreleri &e = a.EInv;
    e.WEBSITE = QStringLiteral("www.brevonruvo.example");
    e.MERSISNO = QStringLiteral("0123456789000015");
    e.TAXNR = QStringLiteral("1234567890");
    e.TAXOFFICE = QStringLiteral("Kadıköy");
    e.DEFINITION_ = QStringLiteral("Brevon Ruvo Market A.Ş.");
    e.CUSTTYPE = 0;
    e.NAME_ = QStringLiteral("Deniz");
    e.SURNAME = QStringLiteral("Kaya");
    e.ADDRESS = QStringLiteral("Bağdat Cad. No: 123");
    e.POSTCODE = QStringLiteral("34710");
    e.TELNO = QStringLiteral("02165550000");
    e.EMAIL = QStringLiteral("magaza@brevonruvo.example");
    e.TRADEREGISNO = QStringLiteral("123456");
    e.EARCHIVECOUNTRY = QStringLiteral("Türkiye");
    e.EARCHIVECITY = QStringLiteral("İstanbul");
    e.EARCHIVETOWN = QStringLiteral("Kadıköy");
    e.EARCHIVEXSLT = QStringLiteral("earsiv.xslt");
    e.EINVOICEXSLT = QStringLiteral("efatura.xslt");
    a.EntegratorTipi = 4;
    a.KSCODE = QStringLiteral("01");
    a.StilSayfasiKlasoru = StilSayfasiKlasoruGetir();
    return a;
}
