#pragma once

class TSatisBelgesi;

// The document promotions of `BV_PROMOTION` for a paying kind (0 cash: payment
// type 0 or 1; 1 card: 0 or 2; -1 mixed: 0 only), on a closed sale of a sale
// type: the best of the customer's rate, the shopping-total band and the
// point-total band becomes a promotion document discount (`LINETYPE` 11), then
// the subtotal promotions (`LINETYPE` 120) discount their item lines (`DISCTYPE`
// 120). Silent: a failure ends the run and keeps what was given before it; a
// row that would divide by zero gives nothing.
void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi);

// Takes back the promotions given at the subtotal (line discounts and item or
// order lines marked `DISCTYPE` 120) so that they can be worked out again; the
// lines are recomputed with their other line discounts and the receipt's
// document rates. Nothing happens, not even a totals rebuild, without one.
void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge);
