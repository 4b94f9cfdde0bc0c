#pragma once

#include <QList>
#include <QString>

#include "SoapEnvelope.h"
#include "SoapRecord.h"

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
    QString requestElement;         // the body element (empty: the operation's name)
    QString answerElement;          // the answer's body element (empty: name + "Response")
    QString action;                 // an action of its own (empty: the interface's rule)
    QList<SoapFieldDef> parameters; // the request's parts, in order
    QList<SoapFieldDef> answers;    // the answer's parts, in order
};

// A record type (or enumeration) by its name and the namespace it lives in.
struct SoapRecordDef
{
    QString name;
    QString namespaceUri;
    QList<SoapFieldDef> fields; // in wire order, after the base record's
    QString base;               // the record it extends
    QString xmlName;            // the XML type name when it differs from `name`
    bool enumeration = false;
    QStringList values; // of an enumeration
    QString itemType;   // of a list type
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
    // Parameters and record fields are unqualified (else in the target
    // namespace and in their record's namespace).
    bool unqualified = false;

    // Null when the interface has no such operation.
    const SoapOperationDef *Operation(const QString &operation) const;
    // The operation's SOAP action.
    QString Action(const QString &operation) const;
    // The body element of its request and of its answer.
    QString RequestElement(const QString &operation) const;
    QString AnswerElement(const QString &operation) const;
    // The namespace of a record (the target namespace when it is not declared).
    QString RecordNamespace(const QString &record) const;
    // Null when no record of that name is declared.
    const SoapRecordDef *Record(const QString &record) const;
};

// The interfaces of the program by name. Each client registers its interface
// once; a later registration of the same name replaces it. Safe on any thread.
namespace SoapRegistry {

void Register(const SoapInterfaceDef &definition);
// A copy of the registration; an empty definition (no name) when there is none.
SoapInterfaceDef Find(const QString &name);

} // namespace SoapRegistry
