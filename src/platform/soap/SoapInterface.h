#pragma once

#include <QList>
#include <QString>

#include "SoapEnvelope.h"

// The registration of a SOAP interface: what a client declares once about the
// service it talks to, and what the calls are then built from.

enum class SoapStyle {
    Wrapped, // the body element is the operation, its children the parts
    Bare,    // the body element is the request record itself
};

// How an operation's SOAP action is formed (SOAPAction in 1.1, action= in 1.2).
enum class SoapActionRule {
    Empty,              // ""
    OperationName,      // "Login"
    OperationRequest,   // "LoginRequest"
    NamespaceOperation, // "http://tempuri.org/" + "Login"
    NamespaceInterface, // "http://tempuri.org/" + "IPostBoxService/" + "Login"
};

struct SoapOperationDef
{
    QString name;
    QString requestElement; // the body element (empty: the operation's name)
    QString answerElement;  // the answer's body element (empty: name + "Response")
    QString action;         // an action of its own (empty: the interface's rule)
};

// A record type (or enumeration) by its name and the namespace it lives in.
struct SoapRecordDef
{
    QString name;
    QString namespaceUri;
};

struct SoapInterfaceDef
{
    QString name;
    QString targetNamespace;
    SoapVersion version = SoapVersion::Soap11;
    SoapStyle style = SoapStyle::Wrapped;
    SoapActionRule actionRule = SoapActionRule::NamespaceOperation;
    QList<SoapOperationDef> operations; // in slot order
    QList<SoapRecordDef> records;

    // Null when the interface has no such operation.
    const SoapOperationDef *Operation(const QString &operation) const;
    // The operation's SOAP action.
    QString Action(const QString &operation) const;
    // The body element of its request and of its answer.
    QString RequestElement(const QString &operation) const;
    QString AnswerElement(const QString &operation) const;
    // The namespace of a record (the target namespace when it is not declared).
    QString RecordNamespace(const QString &record) const;
};

// The interfaces of the program by name. Each client registers its interface
// once; a later registration of the same name replaces it. Safe on any thread.
namespace SoapRegistry {

void Register(const SoapInterfaceDef &definition);
// A copy of the registration; an empty definition (no name) when there is none.
SoapInterfaceDef Find(const QString &name);

} // namespace SoapRegistry
