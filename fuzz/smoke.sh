#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a while (default 20 s; `make fuzz`
# gives 60). Seeds come from the sample logs, a default setup file and the regression corpus in
# fuzz/corpus/TARGET/, which every run starts from; the corpora grow in the build tree and are
# kept between runs. Fails when a target finds a crash or a broken rule, and names the input that
# did it.
#
#   fuzz/smoke.sh [SECONDS] [BUILD_DIR]
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-20}
build=${2:-$root/build-fuzz}
jobs=$(nproc 2>/dev/null || echo 2)

if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is needed for libFuzzer" >&2
  exit 1
fi
CXX=clang++ cmake -S "$root" -B "$build" -DTOLLIX_FUZZ=ON -DTOLLIX_TESTS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=(log_lines_fuzz buffered_lines_fuzz month_log_fuzz setup_file_fuzz report_line_fuzz usage_sort_fuzz key_reading_fuzz program_fuzz plans_file_fuzz)
cmake --build "$build" -j "$jobs" --target "${targets[@]}"

mkdir -p "$build" && build=$(cd "$build" && pwd)
work=$build/fuzz-runs
mkdir -p "$work/artifacts"
rm -f "$work"/artifacts/*

seed() {  # seed TARGET: the regression corpus, and the target's seeds into an empty corpus
  local corpus=$work/corpus/$1
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$1" ]; then
    cp "$root/fuzz/corpus/$1"/* "$corpus"/
  fi
  [ -n "$(ls -A "$corpus")" ] && return 0
  case $1 in
    log_lines_fuzz | buffered_lines_fuzz | month_log_fuzz)
      cp "$root"/examples/AUTOSIG.* "$corpus"/ 2>/dev/null || true
      printf '\x0003-15-1994,2400,T14:05:33,READ,12.3,abc*def\r\n\r\n  07-04-1994, 38400,x,,.5,A\x1a' >"$corpus/odd"
      ;;
    setup_file_fuzz)
      printf 'NM 2400 960012.8022.80%40s' '' >"$corpus/default"
      printf 'YC 1200 240013000 9.50PRACTICEFEEDBACK%24stail' '' >"$corpus/changed"
      printf 'NM 2400' >"$corpus/short"
      ;;
    usage_sort_fuzz)
      printf '\x01ALPHA   1994031512000ABETA    19940101000000BET     19940215235959' >"$corpus/digits"
      printf '\x07ab9ab9zz0' >"$corpus/ties"
      ;;
    report_line_fuzz)
      printf 'CatchAll\x05\x00\x00\x00\x00\x00\x00\x00\x32\x00\x00\x00\x00\x00\x00\x00' >"$corpus/small"
      ;;
  esac
}

failed=()
for target in "${targets[@]}"; do
  seed "$target"
  echo "== $target, ${seconds} s"
  if ! "$build/fuzz/$target" -max_total_time="$seconds" -max_len=9000 -timeout=20 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$target-" "$work/corpus/$target" >"$work/$target.log" 2>&1; then
    failed+=("$target")
    grep -E 'ERROR|check failed|runtime error|SUMMARY|Test unit written' "$work/$target.log" | head -20 || true
  fi
  grep -E '^Done|stat::number_of_executed_units' "$work/$target.log" | head -2 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: failures in ${failed[*]}; inputs in $work/artifacts, logs in $work" >&2
  for input in "$work"/artifacts/*; do
    [ -f "$input" ] && { echo "$input:"; od -A d -t x1 "$input" | head -8; }
  done
  exit 1
fi
echo "fuzz: no failures"
