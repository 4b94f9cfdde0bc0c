#pragma once

#include <QFile>
#include <QStringList>

#include "TestPaths.h"
#include "report/ReportData.h"

// The fill's data of one receipt and what the built-in receipt layout prints
// of it, top to bottom, blanks left out (the reader spaces "A R A T O P L A M"
// as it likes).
inline bool ReceiptData(report::ReportData &data, QString &error)
{
    QFile json(TestSourcePath(QStringLiteral("tests/platform/report/fixtures/receipt.json")));
    if (!json.open(QIODevice::ReadOnly)) {
        error = json.errorString();
        return false;
    }
    return report::ReadDataJson(json.readAll(), data, error);
}

inline const QStringList &ReceiptTexts()
{
    static const QStringList texts = {
        QStringLiteral("BREVONMARKET"),
        QStringLiteral("AtatürkCad.No:12"),
        QStringLiteral("Kadıköy/İSTANBUL"),
        QStringLiteral("Tel:02160000000"),
        QStringLiteral("V.D.Kadıköy1234567890"),
        QStringLiteral("Mersis0123456789000015"),
        QStringLiteral("TARİH:05.03.2026"),
        QStringLiteral("SAAT:14:07"),
        QStringLiteral("FİŞNO:MAG0000000041"),
        QStringLiteral("%10Süt1L*35,50"),
        QStringLiteral("%20Çikolata*125,00"),
        QStringLiteral("ARATOPLAM*160,50"),
        QStringLiteral("Belgeİndirimi*-10,00"),
        QStringLiteral("FişKDVDökümü"),
        QStringLiteral("KDV%103,2332,27"),
        QStringLiteral("KDV%2011,3656,82"),
        QStringLiteral("TOPKDV*14,59"),
        QStringLiteral("TOPLAM*150,50"),
        QStringLiteral("NAKİT*100,00"),
        QStringLiteral("KREDİKARTI*50,50"),
        QStringLiteral("Bizitercihettiğiniziçinteşekkürler"),
        QStringLiteral("KASİYERK01AyşeYılmaz"),
        QStringLiteral("İndirimlerToplamı*10,00"),
    };
    return texts;
}

// The first of `expected` that does not follow the one before it in `text`;
// empty when all do.
inline QString FirstOutOfOrder(const QString &text, const QStringList &expected)
{
    qsizetype at = 0;
    for (const QString &e : expected) {
        const qsizetype next = text.indexOf(e, at);
        if (next < 0)
            return e;
        at = next + e.size();
    }
    return QString();
}
