#pragma once

#include <functional>
#include <memory>

#include "SelectionForm.h"

namespace Ui {
class TformReturnType;
}

// "İade": leads to the quick return.
class TformReturnType : public TSecimFormu
{
    Q_OBJECT
public:
    explicit TformReturnType(QWidget *parent = nullptr);
    ~TformReturnType() override;

    // Always true.
    static bool IadeTipiSec();

    // The quick return of the sales menu; its subsystem puts it in.
    static std::function<void()> &HizliIadeFisi();

private:
    std::unique_ptr<Ui::TformReturnType> ui;
};
