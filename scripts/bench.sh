#!/usr/bin/env bash
# Builds in Release in build-bench/, makes the benchmark databases once (10,000 and 50,000
# tasks, 5,000 vault items each) and prints one line per scenario: median, baseline, ratio,
# goal.   scripts/bench.sh [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

build=build-bench
runs=${1:-5}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target voskel_bench_gen voskel_bench resources
export QT_QPA_PLATFORM=offscreen

data="$build/bench-data"
mkdir -p "$data"
for tasks in 10000 50000; do
  if [ ! -f "$data/tasks-$tasks.db" ]; then
    "$build/bench/voskel_bench_gen" "$data/tasks-$tasks.db" "$tasks" 5000
  fi
done

"$build/bench/voskel_bench" "$data/tasks-10000.db" --runs "$runs" --only P1,P2,P5,P4
"$build/bench/voskel_bench" "$data/tasks-50000.db" --runs "$runs" --only P1,P2,P3,P5,P6

# Spelling as you type on a 1 MB text.
cmake --build "$build" --target voskel_bench_spelling
"$build/bench/voskel_bench_spelling" --runs "$runs"
