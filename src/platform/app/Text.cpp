#include "Text.h"

#include <QCoreApplication>
#include <QHash>

QString Tr(const char *turkish)
{
    return QCoreApplication::translate("BrevonRuvo", turkish);
}

const QString &Name(const char *literal)
{
    static thread_local QHash<const char *, QString> names;
    auto it = names.find(literal);
    if (it == names.end())
        it = names.insert(literal, QString::fromLatin1(literal));
    return *it;
}
