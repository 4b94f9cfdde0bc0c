#pragma once

#include <functional>

#include <QString>

#include "RoutinesText.h"

class QObject;
class QWidget;

// Screens are made by their class name through factories that the form
// registry installs when the program starts (one per registered screen class).
using FormFabrikasi = std::function<QWidget *()>;
void FormFabrikasiKaydet(const QString &className, FormFabrikasi factory);
void FormFabrikalariniTemizle(); // tests

// The open form of the class (shown), else a new, hidden instance of the
// registered class (window created); nullptr when no such class is registered.
QWidget *FormBulVeyaOlustur(const QString &className);
// FormBulVeyaOlustur, then shown non-modally when it is not visible.
QWidget *FormGoster(const QString &className);
// FormBulVeyaOlustur, then shown modally when it is not visible; returns when it closes.
QWidget *FormModalGoster(const QString &className);
// How many forms FormBulVeyaOlustur has created.
int OlusturulanFormSayisi();

// True when the form is one of the application's forms.
bool FormEkrandaMi(const QWidget *form);
// Centres the form on the primary monitor.
void FormuEkranaOrtala(QWidget *form);

// Translates a form's or a report design's texts into the design language
// (DESIGNRESOURCE): 1 the native texts, 2-9 EN, AZ, FAR, AR, RUS, TUK, DE, FR
// when that language file exists; anything else leaves it as it is.
void DilUygula(QObject *container, int designLanguage);
