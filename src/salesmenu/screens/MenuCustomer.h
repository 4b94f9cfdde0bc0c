#pragma once

class TMenuBelgesi;

// The customer "..." buttons of the sales-menu screens of their own. True
// when the document's customer changed (chosen or taken off).

// Right 128, then the customer list.
bool MenuMusterisiniListedenSec(TMenuBelgesi &belge);
// The customer by card number.
bool MenuMusterisiniKartNoIleSec(TMenuBelgesi &belge);
