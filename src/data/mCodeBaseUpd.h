#pragma once

#include <QtGlobal>

// Schema update steps, run after every successful connection at start-up. Each step
// writes only the parts the database lacks, so it can run again on an up-to-date database
// without writing anything.
namespace mCodeBaseUpd {

// The parts the steps add, as read before any of them writes.
struct SchemaParts
{
    bool systemTable = false;
    bool sourceColumn = false;
    bool journal = false;
    bool snippets = false;
    qint32 systemRecords = 0;
    // Every system record holds the last step's number.
    bool stepRecorded = true;
};

// The start-up's entry point.
void sUpdates();
// For a database another program held at start-up: runs the steps once their reads succeed;
// false, with nothing told, while the database cannot be read.
bool fUpdatesOnceReadable();
void s000_RunUpdates();
// The system table and the attachment source column.
void s120_Update(const SchemaParts& found);
// The system categories and the system record, then the step number.
void s160_Update(const SchemaParts& found);
void s000_UpdateTheUpdateID(qint32 step);

} // namespace mCodeBaseUpd
