#pragma once

#include <QString>

class MemTable;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QWidget;

// The parts that the discount and surcharge dialogs share: the currency box
// with its rate, the code look-ups of `BV_CARDS` and the reading of the keypad
// boxes.

// Fills the currency box: the local currency first (text its code, data its
// type), then the `BV_CURRENCYLIST` rows of `TYPE_` 2 in `LOGICALREF` order, and
// presets it from the item lines' currencies and the screen's display currency.
void DovizKutusunuDoldur(QComboBox *cmbDoviz, MemTable &dxMemSatis,
                         const QString &strMalzemeDovizKodu);
// The latest rate of the chosen currency; 1 for the local one.
double SeciliDovizKuru(const QComboBox *cmbDoviz);
bool YerelDovizSecili(const QComboBox *cmbDoviz);

// Makes the box a look-up with the columns "Kodu", "Açıklama" and, when
// `kdvli`, "KDV Oranı"; once, before the dialog is shown.
void KodKutusunuHazirla(QComboBox *kutu, bool kdvli);
// Fills a look-up box with the `BV_CARDS` rows of `TYPE_` `kartTipi` (first column
// `CODE`, then `NAME` and, when `kdvli`, `VAT`), starting with an empty row;
// the box's text is the chosen code.
void KodKutusunuDoldur(QComboBox *kutu, int kartTipi, bool kdvli);
// The `VAT` of the chosen code's row; 0 without one.
double SeciliKodunKdvsi(const QComboBox *kutu);
void KodKutusundaSec(QComboBox *kutu, const QString &kod);
QString SeciliKod(const QComboBox *kutu);

// Places a dialog over the middle of the active screen before it is shown, so
// that the window manager and the program agree on where it is.
void EkranOrtasinaYerlestir(QWidget *form);
// The value of a keypad box (as GirilenTutariOku reads it); 0 when it cannot be read.
double KutuDegeri(const QLineEdit *kutu);
// Whether the box is empty or holds a value GirilenTutariOku takes.
bool KutuDegeriOkunurMu(const QLineEdit *kutu);
// False after "Geçersiz tutar." and the focus on the box when it is not.
bool KutuDegeriGecerli(QLineEdit *kutu);
// An exact copy of the caller's lines, record ids and current row included.
void SatirlariKopyala(MemTable &hedef, const MemTable &kaynak);
