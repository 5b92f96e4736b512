#pragma once

#include <QString>

// What a vault item's insert or update returns when the item's category is gone by the time
// it is written: nothing was written (the key, -1, -2 and 0 keep their meanings).
inline constexpr qint32 kVaultCategoryGone = -3;

// One vault item row as the vault writers take it, field by field, so no two values can
// trade places on the way to their columns.
struct VaultRecord
{
    // The row an update writes; an insert takes the next free key.
    qint32 key = 0;
    // An insert stores it; an update compares it with the stored token and then stores a
    // fresh one.
    QString updGuid;
    qint32 encrypted = 0;
    QString user;
    // Written by an insert only: an update keeps the day the item was made.
    QString dateInserted;
    QString dateUpdated;
    QString metadata;
    QString information;
    QString categoryKey;
    QString title;
    qint32 contactKey = 0;
    QString contactName;
    qint32 sticky = 0;
    qint32 bold = 0;
    qint32 italic = 0;
    qint32 underline = 0;
    qint32 attachMain = 0;
};
