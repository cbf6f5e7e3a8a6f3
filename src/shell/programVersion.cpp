#include "shell/programVersion.h"

// The build gives the numbers of the project's version (src/shell/CMakeLists.txt).
#if !defined(VARNEL_VERSION_MAJOR) || !defined(VARNEL_VERSION_MINOR) || !defined(VARNEL_VERSION_REVISION)
#error "the build sets the program's version"
#endif

namespace programVersion {

Numbers numbers() { return {VARNEL_VERSION_MAJOR, VARNEL_VERSION_MINOR, VARNEL_VERSION_REVISION}; }

QString text() {
    const Numbers n = numbers();
    return QStringLiteral("%1.%2.%3").arg(n.major).arg(n.minor).arg(n.revision);
}

} // namespace programVersion
