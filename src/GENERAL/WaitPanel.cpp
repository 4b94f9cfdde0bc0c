#include "WaitPanel.h"

namespace {

TBeklemePaneliServisi &Servis()
{
    static TBeklemePaneliServisi servis;
    return servis;
}

void Goster(const QString &text, bool buyuk)
{
    if (Servis().Goster)
        Servis().Goster(text, buyuk);
}

} // namespace

void BeklemePaneliServisiniKur(TBeklemePaneliServisi servis)
{
    Servis() = std::move(servis);
}

void BeklemePaneliGoster(const QString &text)
{
    Goster(text, false);
}

void BeklemePaneliBuyukGoster(const QString &text)
{
    Goster(text, true);
}

void BeklemePaneliKapat()
{
    if (Servis().Kapat)
        Servis().Kapat();
}

BeklemePaneliKapatici::BeklemePaneliKapatici(const QString &text, bool buyuk)
{
    Goster(text, buyuk);
}

BeklemePaneliKapatici::~BeklemePaneliKapatici()
{
    BeklemePaneliKapat();
}
