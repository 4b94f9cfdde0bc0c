#include "Text.h"

#include <QCoreApplication>

QString Tr(const char *turkish)
{
    return QCoreApplication::translate("BrevonRuvo", turkish);
}
