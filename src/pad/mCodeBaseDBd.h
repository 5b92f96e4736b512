#pragma once

#include "data/FileStep.h"

#include <QString>

// The pad's way to the main database: open it at start-up and store notes as tasks. The
// back end follows the tag of the database setting; with none selected the routines
// return False or 0 and show nothing.
namespace pad::mCodeBaseDBd {

bool fConnectLastDB();
// 77 when the task is stored, -1 when it is not (the writer has said why), 0 when no
// back end is selected.
qint32 fInsertItem(const QString& updGuid, qint32 encrypted, qint32 active, const QString& user,
                   const QString& dateInserted, const QString& dateUpdated, const QString& metadata,
                   const QString& information, qint32 priority, const QString& headingKey,
                   const QString& type, const QString& urgency, const QString& title,
                   qint32 contactKey, const QString& contactName, qint32 sticky, qint32 bold,
                   qint32 italic, qint32 underline, const FileStep* step = nullptr);

} // namespace pad::mCodeBaseDBd
