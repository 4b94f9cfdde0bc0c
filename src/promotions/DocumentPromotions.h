#pragma once

class TSatisBelgesi;

// The document promotions of `BV_PROMOTION` for a paying kind (0 cash: payment
// type 0 or 1; 1 card: 0 or 2; -1 mixed: 0 only), on a paid sale of a sale type;
// a promotion adds a separator and a `LINETYPE` 11 line and recomputes the totals.
// The promotion engine is not in yet: no promotion applies.
void BelgeyePromosyonUygula(TSatisBelgesi &belge, int odemeTipi);

// Removes the promotions applied at sub-total (line discounts marked `DISCTYPE`
// 120). Nothing applies them until the promotion engine is in.
void AraToplamPromosyonlariniKaldir(TSatisBelgesi &belge);
