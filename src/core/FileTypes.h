#pragma once

#include <QString>

#include <optional>

// One kind of file that file dialogs and drop targets filter by.
struct FileType
{
    QString name;
    QString extensions; // each with its leading ".", separated by ";"
    QString macType;
    QString macCreator;

    // The "special/any" type takes every file; others match by extension.
    bool accepts(const QString& fileName) const;
};

// The program's file types, registered once at program entry.
class FileTypes
{
public:
    static void _Initialize();
    static std::optional<FileType> Any();
    static std::optional<FileType> Text();
    static std::optional<FileType> Tab();

private:
    static std::optional<FileType> pText;
    static std::optional<FileType> pAny;
    static std::optional<FileType> ptab;
};
