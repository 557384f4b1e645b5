#!/usr/bin/env bash
# Start-up benchmark: time from exec to the first visible window, and resident memory one
# second later, for velora (its login window, against velora-sim, keyring daemon running) and
# for two bare Qt Widgets programs: one empty window, and a login-like one (two fields, a button, a
# network access manager whose one request to the simulator goes before the window shows). All
# run under the same Xvfb, alternated.
# The time ratio is printed from the medians, as the median of each round's own ratio and from
# the lower quartiles.
# Each velora run then signs in with the simulator's demo account, typed into the login window,
# and measures resident memory again one second after the desktop widget shows.
# Usage: bench/startup.sh BUILD-FOLDER [runs] [OTHER-VELORA-FOLDER...]   (default 7 runs of each)
# Each further folder holds another velora with the layer libraries it was built with (a copy of
# an earlier build's velora and src/**/*.so, for a before-and-after in one run): it is measured
# in the same rounds, with LD_LIBRARY_PATH on that folder's libraries.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
usage="usage: bench/startup.sh BUILD-FOLDER [runs] [OTHER-VELORA-FOLDER...]"
build=$(cd "${1:?$usage}" && pwd)
runs=${2:-7}
others=()
for other in "${@:3}"; do others+=("$(cd "$other" && pwd)"); done

if [ "${VELORA_BENCH_IN_SESSION:-}" != 1 ]; then
  "$root/scripts/install-deps"
  VELORA_BENCH_IN_SESSION=1 exec dbus-run-session -- "$0" "$build" "$runs" "${others[@]}"
fi

velora=$(find "$build" -maxdepth 2 -name velora -type f -perm -u+x | head -n 1)
sim=$(find "$build" -maxdepth 2 -name velora-sim -type f -perm -u+x | head -n 1)
bare=$build/bench/bench_bare_window
login=$build/bench/bench_bare_login
waiter=$build/bench/bench_window_waiter
for program in "$velora" "$sim" "$bare" "$login" "$waiter"; do
  if [ ! -x "$program" ]; then
    echo "startup.sh: build velora, velora-sim, bench_bare_window, bench_bare_login and bench_window_waiter first" >&2
    exit 1
  fi
done
# The programs measured: this build's velora first, then one from each further folder.
veloras=("$velora")
libraries=("")
for other in "${others[@]}"; do
  program=$(find "$other" -name velora -type f -perm -u+x | head -n 1)
  [ -n "$program" ] || { echo "startup.sh: no velora in $other" >&2; exit 1; }
  veloras+=("$program")
  libraries+=("$(find "$other" -name '*.so*' -printf '%h\n' | sort -u | paste -sd:)")
done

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

account=demo password=velora-demo # velora-sim's demo account
export XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME

# Every velora run starts from the settings its first start made, before anyone signed in (a
# first start also writes the settings file, which later starts do not): nobody remembered.
fresh_home() {
  rm -rf "${work:?}/home"
  if [ -d "$work/home.seed" ]; then cp -a "$work/home.seed" "$work/home"; else mkdir -p "$work/home/.config"; fi
  HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share
  XDG_CACHE_HOME=$work/home/.cache XDG_STATE_HOME=$work/home/.local/state
}
fresh_home

rss_of() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

# Starts the command and waits for its first visible window: sets pid, window and ms.
start_and_wait() {
  read -r pid window ms < <("$waiter" -- "$@") || { echo "startup.sh: $1 showed no window" >&2; exit 1; }
}

# The programs are the waiter's children, not this script's: wait until gone (or a zombie).
stop() {
  kill "$1" 2>/dev/null || true
  while [ -e "/proc/$1" ] && [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" != Z ]; do sleep 0.05; done
}

# Prints "milliseconds-to-window resident-KiB" for one start of a bare program.
measure_bare() {
  start_and_wait "$@"
  sleep 1
  local rss; rss=$(rss_of "$pid")
  stop "$pid"
  echo "$ms $rss"
}

# Prints "milliseconds-to-login-window resident-KiB milliseconds-from-Return-to-widget
# resident-KiB-with-widget" for one start of the velora numbered $1.
measure_velora() {
  fresh_home
  if [ -n "${libraries[$1]}" ]; then
    LD_LIBRARY_PATH=${libraries[$1]} start_and_wait "${veloras[$1]}" --main-host "$main_host" --web-host "$web_host"
  else
    start_and_wait "${veloras[$1]}" --main-host "$main_host" --web-host "$web_host"
  fi
  local login=$window login_ms=$ms rss_login rss_widget signin_ms
  sleep 1
  rss_login=$(rss_of "$pid")
  [ -d "$work/home.seed" ] || cp -a "$work/home" "$work/home.seed"
  # No window manager gives the focus: hand it to the login window, whose name field holds it.
  xdotool windowfocus --sync "$login"
  xdotool type --delay 1 "$account"
  xdotool key Tab
  xdotool type --delay 1 "$password"
  coproc widget_wait { "$waiter" --pid "$pid" --except "$login"; }
  sleep 0.2 # the waiter watches the display before Return goes
  xdotool key Return
  read -r _ signin_ms <&"${widget_wait[0]}" || { echo "startup.sh: no widget after signing in" >&2; exit 1; }
  signin_ms=$(( signin_ms - 200 ))
  sleep 1
  rss_widget=$(rss_of "$pid")
  stop "$pid"
  echo "$login_ms $rss_login $signin_ms $rss_widget"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
# The lower quartile: a shared machine's slow stretches lengthen runs, never shorten them.
quartile() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR - 1) / 4) + 1] }'; }

count=${#veloras[@]}
: >"$work/bare"; : >"$work/login"
for k in $(seq 0 $(( count - 1 ))); do : >"$work/velora.$k"; done
measure_bare "$bare" >/dev/null # warms the caches for all
measure_bare "$login" "$main_host/api/Language/GetByAll" >/dev/null
for k in $(seq 0 $(( count - 1 ))); do measure_velora "$k" >/dev/null; done
for _ in $(seq "$runs"); do
  measure_bare "$bare" >>"$work/bare"
  measure_bare "$login" "$main_host/api/Language/GetByAll" >>"$work/login"
  for k in $(seq 0 $(( count - 1 ))); do measure_velora "$k" >>"$work/velora.$k"; done
done

column() { cut -d' ' -f"$2" "$work/$1" | median; }
bare_ms=$(column bare 1)
bare_kib=$(column bare 2)
login_ms=$(column login 1)
login_kib=$(column login 2)
ratio() { awk -v a="$2" -v b="$3" -v g="$4" -v n="$1" 'BEGIN { r = a / b; printf "  %-25s%.2fx  goal <= %sx  %s\n", n, r, g, r <= g ? "met" : "NOT MET" }'; }
echo "runs of each               $runs (alternated, medians)"
echo "bare ms, each run          $(cut -d' ' -f1 "$work/bare" | tr '\n' ' ')"
echo "login-like ms, each run    $(cut -d' ' -f1 "$work/login" | tr '\n' ' ')"
echo "bare window                $bare_ms ms to the window, $(( bare_kib / 1024 )) MiB resident 1 s later"
echo "login-like window          $login_ms ms to the window, $(( login_kib / 1024 )) MiB resident 1 s later"
for k in $(seq 0 $(( count - 1 ))); do
  velora_ms=$(column "velora.$k" 1)
  velora_kib=$(column "velora.$k" 2)
  signin_ms=$(column "velora.$k" 3)
  widget_kib=$(column "velora.$k" 4)
  echo "${veloras[$k]}"
  echo "  ms, each run             $(cut -d' ' -f1 "$work/velora.$k" | tr '\n' ' ')"
  echo "  login window             $velora_ms ms to the window, $(( velora_kib / 1024 )) MiB resident 1 s later"
  echo "  signed in                $signin_ms ms from Return to the widget (about), $(( widget_kib / 1024 )) MiB resident 1 s later"
  echo "  against the login-like program:"
  ratio "time ratio" "$velora_ms" "$login_ms" 1.2
  # The same from each round's own pair: a stretch where the machine is slow slows both of a
  # round, and drops out of its ratio.
  paired=$(paste -d' ' <(cut -d' ' -f1 "$work/velora.$k") <(cut -d' ' -f1 "$work/login") |
    awk '{ printf "%.4f\n", $1 / $2 }' | median)
  ratio "time, round by round" "$paired" 1 1.2
  ratio "time, lower quartiles" "$(cut -d' ' -f1 "$work/velora.$k" | quartile)" \
    "$(cut -d' ' -f1 "$work/login" | quartile)" 1.2
  ratio "resident, login window" "$velora_kib" "$login_kib" 1.3
  ratio "resident, widget shown" "$widget_kib" "$login_kib" 1.4
  echo "  against the empty window:"
  ratio "time ratio" "$velora_ms" "$bare_ms" 1.2
  ratio "resident, login window" "$velora_kib" "$bare_kib" 1.3
  ratio "resident, widget shown" "$widget_kib" "$bare_kib" 1.3
done
