#pragma once

#include "DesignReport.h"

class Database;

// The promotion report: the store's active promotion rules, their coded
// kinds, payments, customers, groups and limits as readable texts and the
// names of the items they take and give.

// TFormPromotionReport: the rules of TYPE_ 1 in the pipeline Promosyon_Raporu.
// A database error shows its message and leaves the pipeline empty (`tamam`
// false).
TRaporTasarimi PromosyonRaporu(Database &db, bool *tamam = nullptr);

// Runs the report and opens the chooser of type 25 with the preview.
void PromosyonRaporuYazdir();
