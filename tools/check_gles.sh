#!/usr/bin/env bash
# The phone's renderer path on its own: builds the window tests over the OpenGL ES 3.0 window
# (tests_window_es, part of every build) and runs them under Xvfb, whose software GL offers ES 3
# contexts. ./test.sh runs them too, beside the desktop ones.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_JOBS="${BUILD_JOBS:-$(nproc)}" tools/build.sh Release tests_window_es
cd build/release
ctest -R '^window_es$' --output-on-failure
