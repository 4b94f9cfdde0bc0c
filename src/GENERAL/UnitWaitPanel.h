#pragma once

#include <QString>

// The non-modal wait panel shown while the UI thread works.
void BeklemePaneliGoster(const QString &text);
void BeklemePaneliBuyukGoster(const QString &text);
void BeklemePaneliKapat();
