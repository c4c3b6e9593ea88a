#!/usr/bin/env bash
# Builds a libFuzzer target with clang (ASan + UBSan) and fuzzes it over a copy of its corpus.
# Usage: tools/fuzz.sh save_file [seconds]
set -euo pipefail
cd "$(dirname "$0")/.."
name="$1"; seconds="${2:-60}"
tools/setup.sh
dir=build/fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFUZZERS=ON >/dev/null
fi
cmake --build "$dir" --target "${name}_fuzz"
work="$(mktemp -d)"
cp tests/fuzz/corpus/"$name"/* "$work"/
"$dir/tests/${name}_fuzz" -max_total_time="$seconds" "$work"
