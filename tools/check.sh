#!/usr/bin/env bash
# The repository's own habits, run: the formatting check, clang-tidy over the game's code, the
# include rules, and the Sanitize build (AddressSanitizer + UBSan) with the engine's, the progress
# and the combat suites and the fuzz-corpus replays. CI runs it after ./test.sh.
#
# Usage: tools/check.sh [--tidy-all]
#   clang-tidy reads the game's .cpp files changed in the last 20 commits (and any uncommitted
#   ones); when none changed, or with --tidy-all, every .cpp file of the game's folders.
#   BUILD_JOBS and CHECK_JOBS set the parallel jobs (default: the number of cores).
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${CHECK_JOBS:-$(nproc)}"
tidy_all=0
[ "${1:-}" = "--tidy-all" ] && tidy_all=1

# Each step's heading gives the time so far, on the clock and in CPU seconds.
source tools/cpu_time.sh
step() {
  cpu_seconds
  printf '\n== %s (%ss in, %s CPU s)\n' "$1" "$SECONDS" "$CPU_SECONDS" >&2
}

# The game's folders, as far as they exist; the engine layer has its own review.
game_dirs=()
for d in app frontend level combat character common progress; do
  [ -d "$d" ] && game_dirs+=("$d")
done

step "clang-format"
git ls-files '*.h' '*.cpp' | xargs -r -P "$jobs" -n 20 clang-format --dry-run --Werror

step "Sanitize build"
sanitized_suites=(tests_platform tests_platform_base tests_platform_bullet tests_platform_recast
                  tests_platform_anim tests_progress tests_combat tests_layering)
replays=()
for f in tests/fuzz/*_fuzz.cpp; do replays+=("$(basename "$f" .cpp)_replay"); done
BUILD_JOBS="${BUILD_JOBS:-$jobs}" tools/build.sh Sanitize "${sanitized_suites[@]}" "${replays[@]}"

step "include rules"
build/sanitize/tests/tests_layering --gtest_brief=1

step "clang-tidy"
if [ "$tidy_all" = 0 ]; then
  # The base of the last 20 commits (the first commit when the history is shorter).
  base="$(git rev-list --max-count=21 HEAD | tail -n 1)"
  mapfile -t changed < <({ git diff --name-only --diff-filter=AMR "$base" -- "${game_dirs[@]}";
                           git diff --name-only --diff-filter=AMR HEAD -- "${game_dirs[@]}"; } | sort -u)
  tidy_files=()
  for f in "${changed[@]}"; do
    case "$f" in
      *.cpp) tidy_files+=("$f") ;;
      *.h) [ -f "${f%.h}.cpp" ] && tidy_files+=("${f%.h}.cpp") ;;
    esac
  done
  mapfile -t tidy_files < <(printf '%s\n' "${tidy_files[@]}" | sed '/^$/d' | sort -u)
fi
if [ "$tidy_all" = 1 ] || [ "${#tidy_files[@]}" -eq 0 ]; then
  mapfile -t tidy_files < <(git ls-files "${game_dirs[@]/%//*.cpp}")
fi
echo "clang-tidy on ${#tidy_files[@]} files" >&2
# clang-tidy reads each file on its own: its compile commands come from a Sanitize configuration
# without the build's groups of sources (configured only, never built).
if [ ! -f build/tidy/compile_commands.json ]; then
  cmake -S . -B build/tidy -G Ninja -DCMAKE_BUILD_TYPE=Sanitize -DUNITY_GROUPS=OFF >/dev/null
fi
header_filter="^$PWD/($(IFS='|'; echo "${game_dirs[*]}"))/"
# One file per clang-tidy run, so that every core has one while files remain.
printf '%s\n' "${tidy_files[@]}" |
  xargs -r -P "$jobs" -n 1 clang-tidy -p build/tidy --quiet --warnings-as-errors='*' \
    --header-filter="$header_filter" --extra-arg=-Wno-unknown-warning-option 2>/dev/null

step "Sanitize suites"
# Each program once, from the build folder; several at a time.
printf 'tests/%s\n' "${sanitized_suites[@]}" |
  (cd build/sanitize && xargs -P "$jobs" -I{} sh -c '{} --gtest_brief=1 > {}.check.log 2>&1 ||
    { cat {}.check.log; echo "FAILED: {}" >&2; exit 1; }')
(cd build/sanitize && ctest -R '^fuzz\..*\.replay$' --output-on-failure -j"$jobs")

step "done"
