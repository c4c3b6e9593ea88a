#!/usr/bin/env bash
# Runs the numbered console scripts of this folder one after another, each in a new process, on one
# data folder, and compares each script's answers with its .expected file (a line starting with
# "~ " is an extended regular expression). Usage: run.sh GAME CONTENT_DIR [SCRIPT_FOLDER]
# (the folder defaults to this script's own).
set -euo pipefail
game="$1"; content="$2"
here="${3:-$(cd "$(dirname "$0")" && pwd)}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
status=0
for script in "$here"/[0-9]*.script; do
  name="$(basename "$script" .script)"
  "$game" --headless --console --content "$content" --data-dir "$work/data" --seed 1 --script "$script" \
    > "$work/$name.answers" 2> "$work/$name.log" || { echo "$name: the game exited with $?"; cat "$work/$name.log"; exit 1; }
  mapfile -t want < "${script%.script}.expected"
  mapfile -t got < "$work/$name.answers"
  if [ "${#want[@]}" -ne "${#got[@]}" ]; then echo "$name: expected ${#want[@]} answers, got ${#got[@]}"; status=1; fi
  for i in "${!want[@]}"; do
    w="${want[$i]}"; g="${got[$i]:-<none>}"
    if [[ "$w" == "~ "* ]]; then
      [[ "$g" =~ ${w:2} ]] || { echo "$name answer $((i+1)): '$g' does not match /${w:2}/"; status=1; }
    else
      [ "$g" == "$w" ] || { echo "$name answer $((i+1)): expected '$w', got '$g'"; status=1; }
    fi
  done
  if [ $status -ne 0 ]; then echo "--- $name log"; tail -50 "$work/$name.log"; exit $status; fi
done
exit $status
