#pragma once

#include <functional>

#include <QtGlobal>

class QWidget;

// What the device menus need of the application core, installed by the core
// when its main menu is set up; tests install their own. Without them every
// right is denied and the buttons keep the looks of their design.
struct TCihazMenuServisleri
{
    // True when the right is denied (the core's CheckUserRight).
    std::function<bool(qint16 right, bool force, bool showMessage)> CheckUserRight;
    // The pictures and fonts of the menu's label buttons.
    std::function<void(QWidget *form)> ButonlariHazirla;
};

TCihazMenuServisleri &CihazMenuServisleri();

// True when `right` is denied; no services count as a denial.
bool CihazMenuYetkisiYok(qint16 right);
