#pragma once

#include <QString>

// Every text the cashier sees is written in Turkish through this function,
// so that the language files can translate it.
QString Tr(const char *turkish);

// A column or field name written as a literal, made into a QString once per
// thread and literal: loops over document lines name the same fields on every
// row. Only for string literals (the cache goes by the pointer).
const QString &Name(const char *literal);
