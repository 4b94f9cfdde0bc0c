#pragma once

#include <functional>

#include <QString>

// The wait panel as every routine reaches it, with screens or without. The
// panel itself (TformWaitPanel, UnitWaitPanel.h) is put in by the screens at
// start-up (EkranServisleriniKur); until then, and in programs without
// screens, showing and closing it do nothing. UI thread only.
struct TBeklemePaneliServisi
{
    std::function<void(const QString &text, bool buyuk)> Goster;
    std::function<void()> Kapat;
    // The wait the cashier may leave; false when the panel cannot offer it.
    std::function<bool(const QString &text, int vazgecMs)> BirakilabilirGoster;
    std::function<bool()> Vazgecildi;
};
// Gives back the service it replaces.
TBeklemePaneliServisi BeklemePaneliServisiniKur(TBeklemePaneliServisi servis);

// The non-modal wait panel: one line of text on top of every window, put on
// the screen before the UI thread becomes busy. One panel at most exists.
void BeklemePaneliGoster(const QString &text);
// The large variant for the print and save waits: 200 high, a 40-point text.
void BeklemePaneliBuyukGoster(const QString &text);
// The wait the cashier may leave (the store connection's): the panel stands
// alone on top, the windows beneath take no input meanwhile, and after
// `vazgecMs` it offers "Vazgeç". True when the panel does so: the caller then
// processes the input events too, and asks BeklemePaneliVazgecildi.
bool BeklemePaneliBirakilabilirGoster(const QString &text, int vazgecMs);
// True once the cashier has pressed "Vazgeç" on the open panel.
bool BeklemePaneliVazgecildi();
// Closes and frees the panel; nothing happens when none is open.
void BeklemePaneliKapat();
// Whether a panel is open, with its text and size, so a passing text can give
// the panel back as it was.
bool BeklemePaneliAcikMi(QString *text = nullptr, bool *buyuk = nullptr);

// Closes the wait panel when the scope ends, on every path out of it.
class BeklemePaneliKapatici
{
public:
    BeklemePaneliKapatici() = default;
    // Shows the panel (the large one when `buyuk`) as well.
    explicit BeklemePaneliKapatici(const QString &text, bool buyuk = false);
    ~BeklemePaneliKapatici();
    BeklemePaneliKapatici(const BeklemePaneliKapatici &) = delete;
    BeklemePaneliKapatici &operator=(const BeklemePaneliKapatici &) = delete;
};
