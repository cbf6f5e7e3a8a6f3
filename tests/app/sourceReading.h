#pragma once
// Reading the program's own sources in a test, deliberately plainly: comments
// and literals are blanked, a class is "class|struct Name [final] [: bases]
// { ... }", a method is the first "name(" of a declaration in a class body,
// an override is a declaration that says override or final.

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace sourceReading {

struct ClassDecl {
    QStringList bases;
    QStringList methods;             // every method it declares, in order (overloads repeat)
    QMap<QString, QString> virtuals; // methods it declares virtual -> their inline body
    QSet<QString> overrides;         // methods it declares override or final
};

// The text of a source file with comments, string and character literals
// blanked (line breaks kept), so braces, parentheses and names inside them
// do not count.
QString codeOnly(const QString& text);
// Every class and struct defined in the code, by name.
void readClasses(const QString& code, QMultiHash<QString, ClassDecl>& classes);
// Every .h and .cpp under src/, by its path below src/, as code only.
QMap<QString, QString> sourceFiles();

} // namespace sourceReading
