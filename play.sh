#!/usr/bin/env bash
# Sets up, builds and starts the game. Arguments go to the game, e.g. --headless --console.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
tools/build.sh Release >&2
exec build/release/app/game --content "$PWD/content" "$@"
