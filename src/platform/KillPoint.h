#pragma once

#include <functional>

// Test seam for crash safety: the places between two system calls where a crash (a kill, a
// power cut, the session ending) may land while files and records change together. A test
// names the nth place to be reached from now; reaching it ends the process at once, as a
// kill would: no clean-up, no destructors, no buffered output. Or a test pauses the process
// at each place, to look at the files as another program would meanwhile.
namespace platform::KillPoint {

// The exit code of a process ended by the seam.
constexpr int kExitCode = 86;

void reached();
// 0 sets no place.
void setForTests(int nth);
// The places reached since the last setForTests.
int reachedCount();
// Runs the function at each place reached from now on, with the place's number, before the
// process goes on; places reached by the function itself neither count nor pause. An empty
// function pauses no more.
void setPauseForTests(std::function<void(int nth)> pause);

} // namespace platform::KillPoint
