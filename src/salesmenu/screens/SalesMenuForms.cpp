#include "SalesMenuForms.h"

#include "ProjectForms.h"

void SatisMenusuEkranlariniKaydet()
{
    static bool kaydedildi = false;
    if (kaydedildi)
        return;
    kaydedildi = true;
    // Each screen registers here once it is built (RegisterFormClass<…>());
    // the stand-ins of this folder are no screens yet.
}
