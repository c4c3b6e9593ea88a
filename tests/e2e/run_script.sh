#!/usr/bin/env bash
# Runs a console script and compares its answers with the expected ones.
# Usage: run_script.sh GAME CONTENT_DIR SCRIPT   (expects SCRIPT with .script replaced by .expected)
# Each line of the .expected file matches one answer line: exactly, or as an extended regular
# expression when it starts with "~ ".
set -euo pipefail
game="$1"; content="$2"; script="$3"
expected="${script%.script}.expected"
data="$(mktemp -d)"
trap 'rm -rf "$data"' EXIT
actual="$data/answers"
"$game" --headless --console --content "$content" --data-dir "$data/data" --seed 1 --script "$script" > "$actual" 2> "$data/log" || {
  echo "the game exited with $?"; cat "$data/log"; exit 1; }
mapfile -t want < "$expected"
mapfile -t got < "$actual"
status=0
if [ "${#want[@]}" -ne "${#got[@]}" ]; then
  echo "expected ${#want[@]} answers, got ${#got[@]}"; status=1
fi
for i in "${!want[@]}"; do
  w="${want[$i]}"; g="${got[$i]:-<none>}"
  if [[ "$w" == "~ "* ]]; then
    [[ "$g" =~ ${w:2} ]] || { echo "answer $((i+1)): '$g' does not match /${w:2}/"; status=1; }
  else
    [ "$g" == "$w" ] || { echo "answer $((i+1)): expected '$w', got '$g'"; status=1; }
  fi
done
if [ $status -ne 0 ]; then echo "--- log"; tail -50 "$data/log"; fi
exit $status
