#pragma once

#include "BASICFORM.h"

class QFileDialog;

// The save dialog of the screens' exports: the file dialog inside a screen of
// the till's own look (its title band and frame, centred over its owner), so
// it is used like every other dialog. It asks before overwriting.
class TformSaveFile : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformSaveFile(QWidget *parent = nullptr);

    // The chosen path, empty when cancelled. `filter` in Qt's "name (mask);;..."
    // form; `filterIndex` receives the chosen entry (0 the first).
    static QString KayitDosyasiSec(QWidget *parent, const QString &title,
                                   const QString &proposedName, const QString &filter,
                                   const QString &defaultSuffix = QString(),
                                   int *filterIndex = nullptr);

    void FormShow() override;

    QFileDialog *dlgFile = nullptr;
};
