#!/usr/bin/env bash
# Runs each fuzz target (the parsers and the encrypted-file reader) for SECONDS seconds (default 60) with libFuzzer under ASan and
# UBSan. New inputs that reach new code are added to tests/fuzz/corpus/<target>/, which the
# ordinary test suite replays.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
scripts/install-deps.sh
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DVOSKEL_FUZZ=ON
targets=(fuzz_settings fuzz_updatepage fuzz_storedtext fuzz_encryptedfile)
cmake --build build-fuzz --parallel "$(nproc)" --target "${targets[@]}"
export QT_QPA_PLATFORM=offscreen
for t in "${targets[@]}"; do
  echo "== $t"
  build-fuzz/tests/"$t" -max_total_time="$seconds" -max_len=65536 -print_final_stats=1 \
    tests/fuzz/corpus/"$t"
done
