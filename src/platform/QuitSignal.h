#pragma once

// A termination request from outside (SIGTERM: the session ending, a service manager, a test
// harness) quits the program as its Quit command does: the windows close, the event loop
// ends and the program returns from main, so nothing is cut off half-way.
namespace platform::QuitSignal {

// Call once the application object exists.
void install();

} // namespace platform::QuitSignal
