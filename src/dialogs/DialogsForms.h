#pragma once

// Registers the payment and selection dialogs (the pickers' and the payments'
// registrations) and the sale screens' other dialogs with the form registry,
// so that they can be made by their class names; called once at start-up
// (later calls do nothing).
void OdemeVeSecimEkranlariniKaydet();
