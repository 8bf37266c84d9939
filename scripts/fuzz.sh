#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# fuzz.sh [SECONDS]: builds the libFuzzer targets of fuzz/ with clang into
# build-fuzz/ and runs each for SECONDS (default 60) on its seeds in
# fuzz/corpus/<target>/, with its dictionary from fuzz/dict/ when there is
# one. The targets run side by side (FUZZ_JOBS at once, default the number
# of cores up to 8), niced. New inputs go to build-fuzz/fuzz-work/<target>/,
# never into the committed seeds; an input that crashed, hung or took too
# much memory is kept in build-fuzz/fuzz-crashes/. One line per target, then
# "fuzz: N targets, M executions, K crashes"; the exit status is 1 when any
# target crashed. FUZZ_TARGETS="fuzz_heif fuzz_settings" runs only those.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=${FUZZ_BUILD:-$here/build-fuzz}
jobs=${FUZZ_JOBS:-$(nproc)}
[ "$jobs" -gt 8 ] && jobs=8

if [ ! -f "$build/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -DOCELLAN_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" >/dev/null
fi
cmake --build "$build" -j"$jobs" --target fuzzers >/dev/null

# Every target, whether or not it has seeds yet.
targets=${FUZZ_TARGETS:-$(cd "$here/fuzz" && ls fuzz_*.cpp | sed 's/\.cpp$//' | tr '\n' ' ')}
work="$build/fuzz-work"
crashes="$build/fuzz-crashes"
mkdir -p "$work" "$crashes"

run_one() {
  local t=$1 dict=() seeds=() name=${1#fuzz_}
  [ -f "$here/fuzz/dict/$name.dict" ] && dict=(-dict="$here/fuzz/dict/$name.dict")
  [ -d "$here/fuzz/corpus/$t" ] && seeds=("$here/fuzz/corpus/$t")
  mkdir -p "$work/$t"
  rm -f "$crashes/$t-"*
  # Leaks are not looked for: Qt keeps its plugins and caches to the end.
  # Temporary files (the settings store's trial copies) in memory when it can.
  local tmp=${TMPDIR:-/tmp}
  [ -d /dev/shm ] && [ -w /dev/shm ] && tmp=/dev/shm
  TMPDIR=$tmp QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 \
    UBSAN_OPTIONS=print_stacktrace=1 \
    nice "$build/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 \
    -malloc_limit_mb=1024 -close_fd_mask=3 -detect_leaks=0 -print_final_stats=1 \
    -artifact_prefix="$crashes/$t-" "${dict[@]}" "$work/$t" "${seeds[@]}" \
    >"$work/$t.log" 2>&1 || true
}

running=0
for t in $targets; do
  run_one "$t" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait

total_runs=0
total_execs=0
total_crashes=0
for t in $targets; do
  log="$work/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log" | tail -1)
  cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | cut -d' ' -f2)
  found=$(find "$crashes" -name "$t-*" -type f | wc -l)
  # A target that ended without its final statistics has failed as badly.
  if [ -z "$execs" ]; then
    execs=0
    [ "$found" -eq 0 ] && found=1
  fi
  printf '%-18s %10s executions  cov %5s  %5s new inputs  %s crashes\n' \
    "$t" "$execs" "${cov:-0}" "${added:-0}" "$found"
  if [ "$found" -gt 0 ]; then
    grep -m3 -E 'ERROR|SUMMARY|fuzz check' "$log" | sed 's/^/    /' || true
    find "$crashes" -name "$t-*" -type f | sed 's/^/    input: /'
  fi
  total_runs=$((total_runs + 1))
  total_execs=$((total_execs + execs))
  total_crashes=$((total_crashes + found))
done
echo "fuzz: $total_runs targets, $total_execs executions, $total_crashes crashes"
[ "$total_crashes" -eq 0 ]
