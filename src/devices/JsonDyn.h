#pragma once

#include <memory>

#include <QDateTime>
#include <QString>

#include "JsonValue.h"

class MemTable;

// Reads the replies of the terminal services: finds a value by a dotted path
// ("Data.AddedPayments[0].OnlinePayment.AcquirerId") or a pointer path
// ("/items/0") and converts it. The readers never fail loudly: a missing root,
// member or element, a wrong kind of value or an unreadable text gives false.
// The values found belong to the document passed as `Root`.
class TJsonDyn
{
public:
    TJsonDyn() = delete;

    // The parsed object, owned by the caller; null when the text is not JSON,
    // and null with the reason in `error` when its top value is not an object.
    // Line ends are removed before parsing.
    static std::unique_ptr<JsonValue> Parse(const QString &AJson, QString *error = nullptr);

    // The value at the path; the root itself for an empty path; null when missing.
    static const JsonValue *ResolvePath(const JsonValue *Root, const QString &Path);
    // The value at the pointer path; the root for "" and "/"; null when missing.
    static const JsonValue *ResolvePtr(const JsonValue *Root, const QString &JsonPtr);

    // `V` is emptied first; a string gives its text, a number its literal, true
    // and false their words, anything else its compact JSON text.
    static bool TryGetStr(const JsonValue *Root, const QString &Path, QString &V);
    static bool TryGetInt64(const JsonValue *Root, const QString &Path, qint64 &V);
    static bool TryGetFloat(const JsonValue *Root, const QString &Path, double &V);
    static bool TryGetBool(const JsonValue *Root, const QString &Path, bool &V);
    // In local time.
    static bool TryGetISO8601(const JsonValue *Root, const QString &Path, QDateTime &V);
    static bool TryGetArray(const JsonValue *Root, const QString &Path, const JsonValue *&Arr);
    static const JsonValue *GetArray(const JsonValue *Root, const QString &Path);
    static bool TryGetObject(const JsonValue *Root, const QString &Path, const JsonValue *&Obj);
    static bool TryGetArrayCount(const JsonValue *Root, const QString &Path, int &ACount);
    static int GetArrayCount(const JsonValue *Root, const QString &Path);

    // Loads the array of objects at the path into `DataSet`, one row per object,
    // one field per member name with its kind taken from the values. False with
    // "Path not found: <path>" or "Target is not a JSON array" in `error` before
    // the table is touched; a later failure leaves the rows loaded so far.
    static bool ArrayToDataSet(const JsonValue *Root, const QString &Path, MemTable &DataSet,
                               int MaxVarchar = kDefaultMaxVarchar, QString *error = nullptr);

    // No text column is wider: longer texts are memos anyway.
    static constexpr int kDefaultMaxVarchar = 500;
};
