#pragma once

#include <memory>

#include "BASICFORM.h"

class QDateEdit;
class TSolarDatePicker;

namespace Ui {
class TformMonthlyZReportFilter;
}

// "Aylık Z Raporu": the first and last date of the monthly Z report, this
// month's by default; in the solar calendar two solar pickers take the date
// edits' places. A confirmed range goes to the fiscal device in the
// fiscal-server mode, to the till's own monthly report otherwise.
class TformMonthlyZReportFilter : public TfmBasicForm
{
    Q_OBJECT

public:
    explicit TformMonthlyZReportFilter(QWidget *parent = nullptr);
    ~TformMonthlyZReportFilter() override;

    // Shows the filter modally and frees it; true.
    static bool AylikZRaporu();

    void FormShow() override;
    void lblButtons_TamamClick();

    // An edit at its minimum date counts as empty.
    QDateEdit *dtIlkTarih = nullptr;
    QDateEdit *dtSonTarih = nullptr;
    TSolarDatePicker *dtSolarIlkTarih = nullptr;
    TSolarDatePicker *dtSolarSonTarih = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<Ui::TformMonthlyZReportFilter> ui;
};
