#include "SalesMenuEntries.h"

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

void TformFinanceOperations::TahsilatFormAcQR(int, const TQRTahsilat &) {}
