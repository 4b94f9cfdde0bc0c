#pragma once

#include <QString>

// A file or folder of the source tree, given relative to its root
// ("tests/GENERAL/fixtures/a.xml").
QString TestSourcePath(const QString &relative);
