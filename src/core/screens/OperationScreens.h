#pragma once

class QWidget;

// The shared form of the login screen, published at its creation.
void GirisEkraniniYayinla(QWidget *form);
QWidget *GirisEkrani();

// Opens the operation screen registered for ekranKodu (10001 sales, 10002 installment,
// 10003 canteen). The two counts are carried through for the caller's bookkeeping.
int IslemEkraniAc(int oncekiSayi, int ekranKodu, int sonrakiSayi);

// The release at exit: stops the fiscal server, frees every screen but the
// login screen, then closes the connections, stops the timers and frees TDM.
void UygulamayiKapat();

// The data module's questions about open screens, answered from the
// application's forms by their class names (CoreEkranlariniKaydet).
void EkranDenetimleriniKur();
