# Sourced by the CI scripts: cpu_seconds sets CPU_SECONDS to the CPU time (user + system, in whole
# seconds) of the calling shell and of its children that have finished, the measure of a run's cost
# that a shared or a small machine does not blur. Called in the shell itself, never in $(...): a
# subshell starts its count from nothing.
cpu_seconds() {
  local report
  report="$(mktemp)"
  times >"$report"
  CPU_SECONDS="$(awk '{ for (i = 1; i <= 2; i++) { split($i, t, "m"); s += t[1] * 60 + t[2] } }
                      END { printf "%.0f", s }' "$report")"
  rm -f "$report"
}
