#include "SalesMenuEntries.h"

#include "Logs.h"

TMenuSonu BelgeGetirIslemi(TSatisBelgesi &)
{
    return TMenuSonu::AcikKalir;
}

TMenuSonu SatisKopyalaIslemi(TSatisBelgesi &)
{
    return TMenuSonu::AcikKalir;
}

void TformKSFiche::KasaGirisCikisFisi(int) {}

void TformPrintMenu::YazdirMenusu(TEkranTipi) {}

void TformRenovation::TadilatIslemi(TSatisBelgesi &, QString &) {}

void TformRenovationAccept::TadilatFisiTeslimEt() {}

void TformFinanceOperations::TahsilatFormAcQR(int iFisTuru, const TQRTahsilat &qr)
{
    // No slip to open yet: the log says what it would have been filled with.
    const QString text =
        QStringLiteral("TahsilatFormAcQR: kind %1, client %2 %3, salesman %4, amount %5, "
                       "operation %6, document %7, note %8")
            .arg(QString::number(iFisTuru), QString::number(qr.iClientRef), qr.strClientCode,
                 qr.strSalesmanCode, QString::number(qr.fltAmount, 'f', 2),
                 QString::number(qr.iOperationType), qr.strDocumentNumber, qr.strNote);
    qInfo("%s", qPrintable(text));
    WriteDebugLog(text);
}
