#pragma once

#include <QString>
#include <QStringList>

#include "JsonValue.h"

// The device log never holds a secret in the clear. A JSON request or reply is
// masked by rewriting the parsed value, never by a text pattern, so a secret
// cannot slip through because of escapes, spacing or member order.

// The member names whose values are written as "******", letter case ignored:
// PINs, passwords, tokens and keys of the device services.
const QStringList &SecretMemberNames();
// The member names that hold a card number: only its first six and last four
// digits stay readable.
const QStringList &CardNumberMemberNames();

// The value with every secret member, at any depth, replaced by "******" and
// every card number masked.
void MaskJsonSecrets(JsonValue &value);
// `json` with its secrets masked, written compactly. A text that is not JSON (a
// peer's error page) has no members and is kept as it is: a caller never logs
// a request of its own in any other form than JSON.
QString MaskJsonSecrets(const QString &json);
// The text of a device-log line: masked first, then compacted with
// JsonBosluklariniSil as the device Parts write their logs.
QString MaskedLogText(const QString &json);

// "4111111111111111" → "411111******1111"; shorter texts than ten digits stay.
QString MaskCardNumber(const QString &cardNumber);
