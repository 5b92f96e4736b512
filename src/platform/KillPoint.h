#pragma once

// Test seam for crash safety: the places between two system calls where a crash (a kill, a
// power cut, the session ending) may land while files and records change together. A test
// names the nth place to be reached from now; reaching it ends the process at once, as a
// kill would: no clean-up, no destructors, no buffered output.
namespace platform::KillPoint {

// The exit code of a process ended by the seam.
constexpr int kExitCode = 86;

void reached();
// 0 sets no place.
void setForTests(int nth);
// The places reached since the last setForTests.
int reachedCount();

} // namespace platform::KillPoint
