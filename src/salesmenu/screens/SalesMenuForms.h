#pragma once

// Registers the screens of the sales menu with the form registry, so that they
// can be made by their class names; called once at start-up (later calls do
// nothing).
void SatisMenusuEkranlariniKaydet();
