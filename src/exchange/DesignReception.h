#pragma once

#include <QString>

#include "StagedDataApply.h"

// Print designs from the head office: jobs 50 to 64, one per report type.

// The report type (`TYPE_` of `BV_DESIGN`) of design job `isTipi`; -1 for any
// other job type.
int TasarimRaporTipi(int isTipi);
// The key of section "OndegerDizaynlar" that names the job's default design:
// "FICHEDEFDSGN" for receipts (50), "CANCELDEFDSGN" for cancelled receipts
// (62), else empty.
QString VarsayilanTasarimAnahtari(int isTipi);

// The staged designs of job `isTipi` replace the store's designs of the same
// name and report type, in one transaction; a staged default then becomes the
// report type's default design, written to the settings file only once the
// designs are committed. False with the reason; a settings file that cannot be
// written fails the job, the designs stay.
bool TasarimIsiniUygula(int isTipi, Database &magaza, const TVeriIslemeAyarlari &ayarlar,
                        QString &hata);
