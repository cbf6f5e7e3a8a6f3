#pragma once
// The program's version, set in one place: the project's version in the
// top CMakeLists.txt. Every caption, the About box, the splash and the
// update check read it here.

#include <QString>

namespace programVersion {

struct Numbers {
    int major = 0, minor = 0, revision = 0;
};

Numbers numbers();
// Major, minor and revision joined by dots: "0.1.0".
QString text();

} // namespace programVersion
