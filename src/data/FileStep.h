#pragma once

#include <QString>

#include <functional>

// A change to files that goes with a change to a record: it runs inside the record's write,
// once the record's statement has run and before the commit, so that the two stand or fall
// together.
struct FileStep
{
    // Given the record's key and the database file being written. False when it changed
    // nothing (and its caller will say why): the record's change is rolled back, untold.
    std::function<bool(qint32 key, const QString& databaseFile)> apply;
    // The commit was refused after the step: the files go back as they were, before the
    // warning is shown.
    std::function<void()> takeBack;
};
