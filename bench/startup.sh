#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first visible window, and resident memory one
# second later, for velora (its login window, against velora-sim, keyring daemon running) and
# for a bare Qt Widgets program with one empty window. Both run under the same Xvfb, alternated.
# Usage: bench/startup.sh BUILD-FOLDER [runs]      (default 7 runs of each)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:?usage: bench/startup.sh BUILD-FOLDER [runs]}" && pwd)
runs=${2:-7}

if [ "${VELORA_BENCH_IN_SESSION:-}" != 1 ]; then
  "$root/scripts/install-deps"
  VELORA_BENCH_IN_SESSION=1 exec dbus-run-session -- "$0" "$build" "$runs"
fi

velora=$(find "$build" -maxdepth 2 -name velora -type f -perm -u+x | head -n 1)
sim=$(find "$build" -maxdepth 2 -name velora-sim -type f -perm -u+x | head -n 1)
bare=$build/bench/bench_bare_window
[ -x "$velora" ] && [ -x "$sim" ] && [ -x "$bare" ] || { echo "startup.sh: build velora, velora-sim and bench_bare_window first" >&2; exit 1; }

work=$(mktemp -d "${TMPDIR:-/tmp}/velora-startup.XXXXXX")
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# The keyring daemon, unlocked, as for the credential-store tests (scripts/test).
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
eval "$(printf 'velora-bench-keyring' | HOME=$work gnome-keyring-daemon --unlock --components=secrets)"
eval "$(HOME=$work gnome-keyring-daemon --start --components=secrets)"
export GNOME_KEYRING_CONTROL
for _ in $(seq 100); do
  printf 'probe' | secret-tool store --label='velora bench probe' velora-bench probe 2>/dev/null && break
  sleep 0.1
done

display=:$(( 90 + RANDOM % 100 ))
Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=$display QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xwininfo -root >/dev/null 2>&1 && break; sleep 0.05; done

"$sim" >"$work/sim.out" &
pids+=($!)
for _ in $(seq 100); do grep -q '^web-host ' "$work/sim.out" 2>/dev/null && break; sleep 0.05; done
main_host=$(sed -n 's/^main-host //p' "$work/sim.out")
web_host=$(sed -n 's/^web-host //p' "$work/sim.out")

# Settings of a first run, in a home of their own.
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
       XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
mkdir -p "$XDG_CONFIG_HOME"

# Prints "milliseconds-to-window resident-KiB" for one start of the command.
measure() {
  local start end pid rss
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1 &
  pid=$!
  until [ -n "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null)" ]; do
    if ! kill -0 "$pid" 2>/dev/null; then echo "startup.sh: $1 ended before it showed a window" >&2; exit 1; fi
  done
  end=$(date +%s%N)
  sleep 1
  rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status")
  kill "$pid"
  wait "$pid" 2>/dev/null || true
  echo "$(( (end - start) / 1000000 )) $rss"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$work/bare"; : >"$work/velora"
measure "$bare" >/dev/null # warms the caches for both
measure "$velora" --main-host "$main_host" --web-host "$web_host" >/dev/null
for i in $(seq "$runs"); do
  measure "$bare" >>"$work/bare"
  measure "$velora" --main-host "$main_host" --web-host "$web_host" >>"$work/velora"
done

bare_ms=$(cut -d' ' -f1 "$work/bare" | median)
bare_kib=$(cut -d' ' -f2 "$work/bare" | median)
velora_ms=$(cut -d' ' -f1 "$work/velora" | median)
velora_kib=$(cut -d' ' -f2 "$work/velora" | median)
echo "runs of each               $runs (alternated, medians)"
echo "bare window                $bare_ms ms to the window, $(( bare_kib / 1024 )) MiB resident 1 s later"
echo "velora login window        $velora_ms ms to the window, $(( velora_kib / 1024 )) MiB resident 1 s later"
awk -v a="$velora_ms" -v b="$bare_ms" 'BEGIN { r = a / b; printf "time ratio                 %.2fx  goal <= 1.2x  %s\n", r, r <= 1.2 ? "met" : "NOT MET" }'
awk -v a="$velora_kib" -v b="$bare_kib" 'BEGIN { r = a / b; printf "resident memory ratio      %.2fx  goal <= 1.3x  %s\n", r, r <= 1.3 ? "met" : "NOT MET" }'
