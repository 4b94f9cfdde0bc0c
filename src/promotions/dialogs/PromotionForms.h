#pragma once

// Registers the screens of the discount and promotion dialogs with the form
// registry, so that they can be made by their class names; called once at
// start-up (later calls do nothing).
void IndirimVePromosyonEkranlariniKaydet();
