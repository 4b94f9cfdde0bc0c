#pragma once

#include <QString>

// Amounts in words for the printed designs. Both writers take amounts from 0
// up to (not including) 10^15; anything else gives an empty text and a line in
// the debug log.

// Turkish words, joined without blanks ("BinİkiYüzOtuzDört"). Mode 0: the
// whole amount with the currency and sub-unit words; 1: the integer part with
// the currency word; 2: the decimals with the sub-unit word. Decimals beyond
// the second are cut, not rounded. Words pass the design language
// (DESIGNRESOURCE); the currency words are the session's local currency.
void TutariYaziyaCevir(int mode, QString &result, long double amount);

// Russian words in upper case. `amount` is a fixed-point value with four
// decimals (amount × 10000); decimals beyond the second are rounded.
void TutariRuscaYaziyaCevir(const QString &currency, const QString &subUnit, QString &result,
                            qint64 amount);

// The word of one digit: position 1 hundreds, 2 tens, 3 units, 4 teens (by the
// last digit); gender 1 masculine, 2 feminine. Any other position leaves
// `result` as it is.
void RuscaRakamKelimesi(const QString &digit, int position, int gender, QString &result);
// The words of a group of up to three digits.
QString RuscaUcluYaziyaCevir(const QString &digits, int gender);
// The name of group `index` (0 units, 1 thousands … 4 trillions) for its digits.
QString RuscaBasamakAdi(int index, const QString &digits);

// Hands both writers to the amount-in-words dispatcher of the shared routines.
void TutarYazicilariniKaydet();
