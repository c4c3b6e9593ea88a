#!/usr/bin/env bash
# Sets up, builds and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh Release
cd build/release
ctest --output-on-failure -j"${TEST_JOBS:-$(nproc)}" "$@"
