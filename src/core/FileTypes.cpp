/*
 * Holds three file types and matches file names against a type's extensions. The accessors give an
 * empty optional until _Initialize has run, so that call has to come first. They return copies, so
 * changing a result leaves the registered type as it was.
 */
#include "FileTypes.h"

#include <QStringList>

std::optional<FileType> FileTypes::pText;
std::optional<FileType> FileTypes::pAny;
std::optional<FileType> FileTypes::ptab;

bool FileType::accepts(const QString& fileName) const
{
    // Needed because this type has no extensions and would otherwise accept nothing.
    if (name == QLatin1String("special/any"))
        return true;
    // Empty parts are skipped because every name ends with an empty string. "NOTES.TXT" matches
    // ".txt", "notestxt" does not.
    const QStringList list = extensions.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString& extension : list) {
        if (fileName.endsWith(extension, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void FileTypes::_Initialize()
{
    pText = FileType{QStringLiteral("text/plain"),
                     QStringLiteral(".asc;.ascii;.bas;.c;.class;.cp;.cpp;.h;.hp;.hpp;.i3;.java;"
                                    ".m2;.m3;.mak;.text;.txt"),
                     QStringLiteral("TEXT"), QStringLiteral("????")};
    pAny = FileType{QStringLiteral("special/any"), QString(), QStringLiteral("????"),
                    QStringLiteral("????")};
    ptab = FileType{QStringLiteral("TAB"), QStringLiteral(".txt;.tab"), QStringLiteral("text"),
                    QStringLiteral("????")};
}

std::optional<FileType> FileTypes::Any()
{
    return pAny;
}

std::optional<FileType> FileTypes::Text()
{
    return pText;
}

std::optional<FileType> FileTypes::Tab()
{
    return ptab;
}
