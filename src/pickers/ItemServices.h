#pragma once

#include <QByteArray>
#include <QString>

#include "CustomerSearch.h"

class MemTable;

// The head-office calls of the item screens come through PickerPorts.h.

// The rows of a DataSet answer (envelope, body, response, result, data set),
// every column as text; a missing level gives no rows.
int MerkezYanitSatirlariniOku(const QByteArray &yanit, MemTable &hedef);
