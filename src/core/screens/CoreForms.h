#pragma once

class QWidget;

// Registers the screens of the core library with the form registry and puts
// the supervisor password dialog under the rights check; called once from main
// (later calls do nothing).
void CoreEkranlariniKaydet();

// The resting pictures and captions' fonts of a core screen's label buttons
// ("lblMenu_", "lblButtons_"); run after the base screen's creation.
void CoreButonlariniHazirla(QWidget *form);
