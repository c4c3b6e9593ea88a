#!/usr/bin/env bash
# The phone's renderer path: builds the OpenGL ES 3.0 variant (CMake option GLES) into build/gles
# and runs the window tests in it under Xvfb, whose software GL offers ES 3 contexts. Only the
# window tests run here; the other suites do not touch GL and run in the Release build.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build/gles
if [ ! -f "$dir/build.ninja" ]; then
  # Unoptimised, with assertions on: it compiles in about a fifth less time than Release, and the
  # window tests are bound by the software GL, not by our code.
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_CXX_FLAGS=-O0 -DGLES=ON >/dev/null
fi
cmake --build "$dir" --target tests_window -- -j"${BUILD_JOBS:-$(nproc)}"
cd "$dir"
ctest -R '^window$' --output-on-failure
