#pragma once

class TSatisBelgesi;

// The document promotions of `BV_PROMOTION` for a paying kind (0 cash: payment
// type 0 or 1; 1 card: 0 or 2; -1 mixed: 0 only), on a paid sale of a sale type;
// a promotion adds a separator and a `LINETYPE` 11 line and recomputes the totals.
// The promotion engine is not in yet: no promotion applies.
void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi);

// Takes back the promotions given at the subtotal (line discounts and item or
// order lines marked `DISCTYPE` 120) so that they can be worked out again; the
// lines are recomputed with their other line discounts and the receipt's
// document rates. Nothing happens, not even a totals rebuild, without one.
void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge);
