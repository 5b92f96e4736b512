#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh             the ordinary build in build/
#   scripts/test.sh --sanitize  the same suite built with AddressSanitizer and
#                               UndefinedBehaviorSanitizer, in build-sanitize/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build
if [ "${1:-}" = "--sanitize" ]; then
  build=build-sanitize
  # No optimisation and line tables only: the sanitized tree compiles in a few minutes (the
  # suite itself runs in about a minute) and a finding still names its file and line.
  cmake -S . -B "$build" -G Ninja -DVOSKEL_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1"
  cmake --build "$build" --parallel "$(nproc)"
  # Any finding fails the test that made it. No strict_string_checks: libxkbcommon-x11 hands
  # strndup a buffer without an end mark, which that check reports on every start under X.
  # No __tls_get_addr interception: GCC 12's runtime takes a thread-local block that happens
  # to start 16 bytes into a page for one with an old glibc header, and the leak check at
  # exit then reads a bogus range and dies ("Tracer caught signal 11"), now and then, in
  # whichever program it is.
  export ASAN_OPTIONS="abort_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
elif [ $# -gt 0 ]; then
  echo "usage: scripts/test.sh [--sanitize]" >&2
  exit 2
else
  scripts/build.sh
fi
export QT_QPA_PLATFORM=offscreen
cd "$build"
ctest --output-on-failure --parallel "$(nproc)"
