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

// The start-up's entry point. Whether every step succeeded: a read or write that failed is
// told once, with SQLite's code, and ends the steps.
bool sUpdates();
// For a database another program held at start-up: runs the steps once their reads succeed;
// false, with nothing told, while the database cannot be read. A write that fails then is
// told and not tried again.
bool fUpdatesOnceReadable();
bool s000_RunUpdates();
// The system table and the attachment source column; whether what was missing was written.
bool s120_Update(const SchemaParts& found);
// The system categories and the system record, then the step number; the same.
bool s160_Update(const SchemaParts& found);
bool s000_UpdateTheUpdateID(qint32 step);

} // namespace mCodeBaseUpd
