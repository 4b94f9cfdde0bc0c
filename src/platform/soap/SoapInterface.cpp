/*
 * Answers naming questions about a SOAP interface from its definition and keeps the definitions in
 * a table guarded by a mutex. A setting made on an operation wins over the interface's general
 * rule, and names that are not declared still get a derived answer.
 */
#include "SoapInterface.h"

#include <QHash>
#include <QMutex>

const SoapOperationDef *SoapInterfaceDef::Operation(const QString &operation) const
{
    // The pointer returned leads into this definition's own list, so it must not outlive the
    // definition or a change to that list.
    for (const SoapOperationDef &op : operations) {
        if (op.name == operation)
            return &op;
    }
    return nullptr;
}

QString SoapInterfaceDef::Action(const QString &operation) const
{
    const SoapOperationDef *op = Operation(operation);
    if (op && !op->action.isEmpty())
        return op->action;
    switch (actionRule) {
    case SoapActionRule::Empty:
        return QString();
    case SoapActionRule::OperationName:
        return operation;
    case SoapActionRule::OperationRequest:
        return operation + QLatin1String("Request");
    case SoapActionRule::NamespaceOperation:
        return targetNamespace + operation;
    case SoapActionRule::NamespaceInterface:
        return targetNamespace + name + QLatin1Char('/') + operation;
    }
    return QString();
}

QString SoapInterfaceDef::RequestElement(const QString &operation) const
{
    const SoapOperationDef *op = Operation(operation);
    return op && !op->requestElement.isEmpty() ? op->requestElement : operation;
}

QString SoapInterfaceDef::AnswerElement(const QString &operation) const
{
    const SoapOperationDef *op = Operation(operation);
    return op && !op->answerElement.isEmpty() ? op->answerElement
                                              : operation + QLatin1String("Response");
}

QString SoapInterfaceDef::RecordNamespace(const QString &record) const
{
    for (const SoapRecordDef &r : records) {
        if (r.name == record)
            return r.namespaceUri;
    }
    return targetNamespace;
}

const SoapRecordDef *SoapInterfaceDef::Record(const QString &record) const
{
    for (const SoapRecordDef &r : records) {
        if (r.name == record)
            return &r;
    }
    return nullptr;
}

namespace {

QMutex g_mutex;
QHash<QString, SoapInterfaceDef> &Interfaces()
{
    // Built on first use, and both callers hold g_mutex while they use the reference.
    static QHash<QString, SoapInterfaceDef> interfaces;
    return interfaces;
}

} // namespace

void SoapRegistry::Register(const SoapInterfaceDef &definition)
{
    QMutexLocker lock(&g_mutex);
    Interfaces().insert(definition.name, definition);
}

SoapInterfaceDef SoapRegistry::Find(const QString &name)
{
    QMutexLocker lock(&g_mutex);
    // Copied while the lock is held, so a later Register does not change what the caller works
    // with.
    return Interfaces().value(name);
}
