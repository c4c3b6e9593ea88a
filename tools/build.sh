#!/usr/bin/env bash
# Configures and builds one build type into build/<type>, all targets or only those named.
# Usage: tools/build.sh [Release|Debug|Sanitize] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
type="${1:-Release}"
dir="build/$(echo "$type" | tr '[:upper:]' '[:lower:]')"
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="$type" >/dev/null
fi
targets=()
for t in "${@:2}"; do targets+=(--target "$t"); done
cmake --build "$dir" "${targets[@]}" -- -j"${BUILD_JOBS:-$(nproc)}"
