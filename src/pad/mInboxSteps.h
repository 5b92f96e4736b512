#pragma once

#include "data/FileStep.h"
#include "platform/Intent.h"

#include <QString>

// A note sent to the Voskelpro Inbox is stored once, whatever moment the pad dies at. Until
// the auto-save file no longer holds the note, a note on disk (platform::Intent) says it was
// being sent: written inside the task's write, before the commit, and forgotten once the
// auto-save is rewritten. Before a note shows or goes, the pad asks its database whether the
// task was committed, and then empties an auto-save that holds nothing the task does not.
namespace pad::mInboxSteps {

// The auto-save file beside the program.
QString fAutoSavePath();

// The step that goes with storing `note` as the task titled `title`: it notes the sending
// down in `sending`. When that cannot be written, the task is not stored.
FileStep fSending(platform::Intent& sending, const QString& title, const QString& note);
// Tells, once the task's write is over, that the sending could not be noted down; whether it
// was so.
bool fToldUnnoted(const platform::Intent& sending);

// What the sendings a dead pad left for the database in use leave of the auto-save, each
// holding back more than the one before.
enum class Left
{
    Nothing,    // none, or each settled: the auto-save holds the user's note
    StoredNote, // the auto-save could not be emptied of a note the database holds
    InDoubt,    // the database could not say whether it holds the auto-save's note
};

// Settles those sendings, asking the database only when `databaseOpen`. A sending noted for
// another database waits for a run that uses it.
Left fSettle(bool databaseOpen);

} // namespace pad::mInboxSteps
