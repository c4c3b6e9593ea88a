#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
source tools/cpu_time.sh  # the build's and the tests' CPU time, reported
tools/setup.sh
tools/build.sh Release
cpu_seconds
echo "== Release build done (${SECONDS}s in, $CPU_SECONDS CPU s)" >&2
cd build/release
ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
cpu_seconds
echo "== tests done (${SECONDS}s in, $CPU_SECONDS CPU s)" >&2
