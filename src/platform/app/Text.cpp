#include "Text.h"

#include <unordered_map>

#include <QCoreApplication>

QString Tr(const char *turkish)
{
    return QCoreApplication::translate("BrevonRuvo", turkish);
}

const QString &Name(const char *literal)
{
    // Node-based: a name handed out stays where it is when others are added.
    static thread_local std::unordered_map<const char *, QString> names;
    auto it = names.find(literal);
    if (it == names.end())
        it = names.emplace(literal, QString::fromLatin1(literal)).first;
    return it->second;
}
