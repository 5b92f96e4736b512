#pragma once

#include "data/FileStep.h"
#include "platform/Intent.h"

#include <QString>

// A note sent to the Voskelpro Inbox is stored once, whatever moment the pad dies at. Until
// the auto-save file no longer holds the note, a note on disk (platform::Intent) says it was
// being sent: written inside the task's write, before the commit, and forgotten once the
// auto-save is rewritten. The next start asks the database whether the task was committed,
// and then empties an auto-save that still holds the sent note, so it is not offered again.
namespace pad::mInboxSteps {

// The auto-save file beside the program.
QString fAutoSavePath();

// The step that goes with storing `note` as the task titled `title`: it notes the sending
// down in `sending`. When that cannot be written, the task is not stored.
FileStep fSending(platform::Intent& sending, const QString& title, const QString& note);
// Tells, once the task's write is over, that the sending could not be noted down; whether it
// was so.
bool fToldUnnoted(const platform::Intent& sending);

// At the start: the auto-save of a note whose task was committed no longer offers it. A note
// whose database cannot be read now stays for the next start.
void sFinishInterrupted();

} // namespace pad::mInboxSteps
