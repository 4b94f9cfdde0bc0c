#include "UnitWaitPanel.h"

// Nothing is shown until the panel itself is built.
void BeklemePaneliGoster(const QString &) {}
void BeklemePaneliBuyukGoster(const QString &) {}
void BeklemePaneliKapat() {}
