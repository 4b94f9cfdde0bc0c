/*
 * Offers the quick return, which is run through a function registered from outside, or closes
 * without it.
 */
#include "UnitReturnType.h"

#include "UserRights.h"
#include "localizer/Localizer.h"
#include "ui_UnitReturnType.h"

TformReturnType::TformReturnType(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformReturnType>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    Dugme("lblButtons_HizliIadeFisi", [this] {
        // A true result ends the click here and leaves the dialog open.
        if (CheckUserRight(35, false, true))
            return;
        // Calling an empty std::function throws, so an unregistered action is skipped; the dialog
        // closes either way.
        if (HizliIadeFisi())
            HizliIadeFisi()();
        accept();
    });
    Dugme("lblButtons_Kapat", [this] { reject(); });
    FormCreate();
}

TformReturnType::~TformReturnType() = default;

// Returns a reference so that the action can be assigned through it.
std::function<void()> &TformReturnType::HizliIadeFisi()
{
    static std::function<void()> islem;
    return islem;
}

bool TformReturnType::IadeTipiSec()
{
    TformReturnType form;
    form.exec();
    return true;
}
