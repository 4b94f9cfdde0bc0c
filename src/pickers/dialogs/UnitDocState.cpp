/*
 * Asks with two buttons whether a document is open or closed and returns the answer by value;
 * leaving the dialog any other way returns the bdKapali that Sonuc starts with.
 */
#include "UnitDocState.h"

#include "localizer/Localizer.h"
#include "ui_UnitDocState.h"

TformDocState::TformDocState(QWidget *parent)
    : TSecimFormu(parent)
    , ui(std::make_unique<Ui::TformDocState>())
{
    ui->setupUi(this);
    Localizer::TranslateForm(this);
    TasarimiBagla({});
    Dugme("lblButtons_Acik", [this] {
        Sonuc = bdAcik;
        accept();
    });
    Dugme("lblButtons_Kapali", [this] {
        Sonuc = bdKapali;
        accept();
    });
    FormCreate();
}

TformDocState::~TformDocState() = default;

TBelgeDurumu TformDocState::BelgeAcikKapaliSec()
{
    TformDocState form;
    form.exec();
    return form.Sonuc;
}
