#include "WaitPanel.h"

#include <utility>

namespace {

TBeklemePaneliServisi &Servis()
{
    static TBeklemePaneliServisi servis;
    return servis;
}

struct AcikPanel
{
    bool acik = false;
    QString metin;
    bool buyuk = false;
};

AcikPanel &Acik()
{
    static AcikPanel panel;
    return panel;
}

void Goster(const QString &text, bool buyuk)
{
    Acik() = {true, text, buyuk};
    if (Servis().Goster)
        Servis().Goster(text, buyuk);
}

} // namespace

TBeklemePaneliServisi BeklemePaneliServisiniKur(TBeklemePaneliServisi servis)
{
    return std::exchange(Servis(), std::move(servis));
}

void BeklemePaneliGoster(const QString &text)
{
    Goster(text, false);
}

void BeklemePaneliBuyukGoster(const QString &text)
{
    Goster(text, true);
}

bool BeklemePaneliBirakilabilirGoster(const QString &text, int vazgecMs)
{
    if (!Servis().BirakilabilirGoster) {
        Goster(text, false);
        return false;
    }
    Acik() = {true, text, false};
    return Servis().BirakilabilirGoster(text, vazgecMs);
}

bool BeklemePaneliVazgecildi()
{
    return Servis().Vazgecildi && Servis().Vazgecildi();
}

void BeklemePaneliKapat()
{
    Acik() = {};
    if (Servis().Kapat)
        Servis().Kapat();
}

bool BeklemePaneliAcikMi(QString *text, bool *buyuk)
{
    const AcikPanel &p = Acik();
    if (text)
        *text = p.metin;
    if (buyuk)
        *buyuk = p.buyuk;
    return p.acik;
}

BeklemePaneliKapatici::BeklemePaneliKapatici(const QString &text, bool buyuk)
{
    Goster(text, buyuk);
}

BeklemePaneliKapatici::~BeklemePaneliKapatici()
{
    BeklemePaneliKapat();
}
