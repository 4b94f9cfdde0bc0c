#include "TestPaths.h"

// The only file compiled with the source folder in it, so that the other test
// files stay the same in every clone for the compiler cache.
QString TestSourcePath(const QString &relative)
{
    return QStringLiteral(RUVO_SOURCE_DIR "/") + relative;
}
