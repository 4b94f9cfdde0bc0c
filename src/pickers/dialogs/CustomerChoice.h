#pragma once

class QLineEdit;
class TSatisBelgesi;

// What choosing a customer does to the open sale, shared by the customer
// picker, the card-number entry and the customer browser.

// The sale's document kind by the rules of the chosen customer; the cashier
// is asked receipt or invoice where the rules say so.
void MusteriyeGoreEvrakTipiBelirle(TSatisBelgesi &belge, int musteriReferansi, bool evrakTipiSor);

// The document type and kind of the open sale screen (the sales screen's,
// else the installment screen's, else the canteen screen's); false when none
// is open.
bool AcikBelgeTipleri(quint8 &belgeTipi, quint8 &evrakTipi);

// Fills the read-only "Belge No" box with the number the open document
// will get.
void BelgeNoKutusunuDoldur(QLineEdit *edtBelgeNo, int belgeTipi, int evrakTipi,
                           int musteriReferansi);
