#pragma once

#include <QtGlobal>

// How many notices and warnings have been shown on the UI thread so far
// (MessageHelpers): a caller that has only an empty error left can tell
// whether the cashier has already read why the operation failed.
quint64 ShownMessageCount();
