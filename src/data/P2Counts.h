#pragma once

#include <QHash>
#include <QPair>
#include <QString>

// The counts of several navigation entries from one grouped query: by mode ("URGENCY",
// "TYPE", "HEADING") and value, each what the entry's own count gives. An entry the query
// found no row for counts 0, or -1 when the query stopped on an exception. When the query
// could not read, `failed` says so: no count was read, and none may be shown as read.
struct P2Counts
{
    QHash<QPair<QString, QString>, qint32> counts;
    qint32 missing = 0;
    bool failed = false;

    qint32 value(const QString& mode, const QString& entry) const
    {
        return counts.value({mode, entry}, missing);
    }
};
