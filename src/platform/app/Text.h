#pragma once

#include <QString>

// Every text the cashier sees is written in Turkish through this function,
// so that the language files can translate it.
QString Tr(const char *turkish);
