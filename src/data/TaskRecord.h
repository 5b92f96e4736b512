#pragma once

#include <QString>

// One task row as the task writers take it, field by field, so no two values can trade
// places on the way to their columns.
struct TaskRecord
{
    // The row an update writes; an insert takes the next free key.
    qint32 key = 0;
    // An insert stores it; an update compares it with the stored token and then stores a
    // fresh one.
    QString updGuid;
    qint32 encrypted = 0;
    qint32 active = 1;
    QString user;
    // Written by an insert only: an update keeps the day the task was made.
    QString dateInserted;
    QString dateUpdated;
    QString metadata;
    QString information;
    qint32 priority = 0;
    QString headingKey;
    QString type;
    QString urgency;
    QString title;
    qint32 contactKey = 0;
    QString contactName;
    qint32 sticky = 0;
    qint32 bold = 0;
    qint32 italic = 0;
    qint32 underline = 0;
    qint32 complete = 0;
    qint32 vaultKey = 0;
};
