#!/usr/bin/env bash
# Builds a libFuzzer target with clang (the readers it tests instrumented too, under ASan + UBSan)
# and fuzzes it over a copy of its corpus. An input that crashes, leaks or runs longer than the
# time limit stops the run and is kept under build/fuzz/artifacts/.
# Usage: tools/fuzz.sh NAME|all [seconds per target] [extra libFuzzer flags...]
#   NAME is a target under tests/fuzz/ without "_fuzz.cpp": save_file, nav_mesh_file, png, obj,
#   wav, scene_data. New inputs the run finds stay in the printed work folder; minimise the ones
#   worth keeping into tests/fuzz/corpus/NAME/ (they replay in ./test.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: tools/fuzz.sh NAME|all [seconds] [libFuzzer flags]}"; seconds="${2:-60}"
shift $(( $# >= 2 ? 2 : 1 ))
tools/setup.sh
dir=build/fuzz
if [ ! -f "$dir/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DFUZZERS=ON >/dev/null
fi
if [ "$name" = all ]; then
  names=$(ls tests/fuzz/*_fuzz.cpp | sed 's|.*/||; s|_fuzz.cpp$||')
else
  names="$name"
fi
mkdir -p "$dir/artifacts"
cmake --build "$dir" --target $(for target in $names; do echo "${target}_fuzz"; done)
for target in $names; do
  work="$(mktemp -d)"
  cp tests/fuzz/corpus/"$target"/* "$work"/
  echo "fuzzing $target for ${seconds}s; new inputs in $work"
  "$dir/tests/${target}_fuzz" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -artifact_prefix="$dir/artifacts/$target-" "$@" "$work"
done
