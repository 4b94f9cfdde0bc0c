/*
 * Lets the user choose the type of the open sales document. Each button leads to TipSec, which
 * tests the user right and the customer before it writes the type into the document. BelgeTipiSec
 * runs the dialog and reports whether a type was really set.
 */
#include "UnitDocTypes.h"

#include "CustomerLookups.h"
#include "MessageHelpers.h"
#include "SalesDocument.h"
#include "UserRights.h"
#include "app/Text.h"
#include "localizer/Localizer.h"
#include "ui_UnitDocTypes.h"

TformDocTypes::TformDocTypes(TSatisBelgesi *belge, QWidget *parent)
    : TSecimFormu(parent)
    , m_belge(belge)
    , ui(std::make_unique<Ui::TformDocTypes>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    struct Tus
    {
        const char *ad;
        int sag;
        int tip;
    };
    // Ties each button to the right number that guards it and the document type it sets.
    static const Tus tuslar[] = {
        {"lblMenu_PerSatFat", 27, btPerakendeSatisFaturasi},
        {"lblMenu_TopSatFat", 28, btToptanSatisFaturasi},
        {"lblMenu_PerSatIrs", 29, btPerakendeSatisIrsaliyesi},
        {"lblMenu_TopSatIrs", 30, btToptanSatisIrsaliyesi},
        {"lblMenu_PerSatIadeFat", 31, btPerakendeSatisIadeFaturasi},
        {"lblMenu_TopSatIadeFat", 32, btToptanSatisIadeFaturasi},
        {"lblMenu_PerSatIadeIrs", 33, btPerakendeSatisIadeIrsaliyesi},
        {"lblMenu_TopSatIadeIrs", 34, btToptanSatisIadeIrsaliyesi},
    };
    for (const Tus &t : tuslar)
        Dugme(t.ad, [this, t] { TipSec(t.sag, t.tip); });
    Dugme("lblMenu_Cikis", [this] { reject(); });
    FormCreate();
}

// Defined here because the unique_ptr can delete the Ui class only where its full type is known.
TformDocTypes::~TformDocTypes() = default;

void TformDocTypes::TipSec(int sag, int belgeTipi)
{
    // A true result ends the choice with the dialog still open, so the user can pick another type.
    if (CheckUserRight(qint16(sag), false, true))
        return;
    if (!m_belge)
        return;
    // Types 0, 1, 4 and 5 count as sales; the rest are handled as returns.
    const bool satis = belgeTipi == 0 || belgeTipi == 1 || belgeTipi == 4 || belgeTipi == 5;
    const bool satisEkrani = m_belge->EkranTipi() == etNormalSatis;
    // The closed-customer test is for sales on the normal sale screen with a customer chosen; a
    // reference of 0 skips the lookup, and returns stay possible for a closed customer.
    if (satis && satisEkrani && m_belge->iMusteriKartReferansi > 0 &&
        !MusteriSatisaAcikMi(m_belge->iMusteriKartReferansi, m_belge->LokalBaglanti())) {
        ShowNoticeMessage(Tr("Bu müşteri kartı satışa kapalıdır. İşleme devam edilemez."));
        return;
    }
    m_belge->FBelgeTipi = quint8(belgeTipi);
    // A return started from the normal sale screen is marked as a normal return; on other screens
    // the return kind stays as it is.
    if (!satis && satisEkrani)
        m_belge->FIadeSekli = isNormalIade;
    TipSecildi = true;
    accept();
}

bool TformDocTypes::BelgeTipiSec()
{
    TformDocTypes form(AcikSatisBelgesi(true));
    form.exec();
    // TipSecildi is set only after the document was changed, so leaving by lblMenu_Cikis gives
    // false.
    return form.TipSecildi;
}
