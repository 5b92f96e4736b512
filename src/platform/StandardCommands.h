#pragma once

#include <QString>

// The menu commands that the framework serves by item name: the editing commands, which act
// on the text control that has the focus, and the quit command.
namespace platform::StandardCommands {

// True when the name is one of the commands and it found something to act on.
bool perform(const QString& name);

} // namespace platform::StandardCommands
