#!/bin/bash
# Records what the real game plays, through a PulseAudio null sink, and reports it with
# soundcheck --analyse: loudness (LUFS), true peak, clipped samples and dropouts.
#
#   tools/soundcheck/record-game.sh [options]
#     --game DIR       the staged game folder (default: build/game)
#     --soundcheck P   the soundcheck program (default: build/tools/soundcheck/soundcheck)
#     --display N      the virtual screen to start (default 29)
#     --seconds S      how long the level is played (default 90)
#     --load N         keep N busy loops running while it plays (default 0; 5 on two cores is a
#                      machine under heavy load)
#     --frames F       the mixer's buffer in frames (VANTERO_AUDIO_FRAMES; default: the game's own)
#     --out DIR        where the recording and the report go (default: a new folder in /tmp)
#     --server S       the sound server to start: pulseaudio (default) or pipewire (PipeWire with
#                      its session manager and PulseAudio protocol, as today's desktops run it)
#     --driver D       the game's sound driver: pulseaudio (default) or, with PipeWire, pipewire
#
# The script starts its own sound server (a null sink, no real device) under DIR, its own
# Xvfb, and the game with a fresh settings folder; it walks from the first start to the first
# level with the keyboard, then swaps random neighbouring gems with the mouse (some make lines)
# and leaves. Needs pulseaudio, pulseaudio-utils (parec, pactl), Xvfb and xdotool; for
# --server pipewire also pipewire, pipewire-pulse, wireplumber and dbus-daemon.
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
game=$here/build/game
soundcheck=$here/build/tools/soundcheck/soundcheck
display=29
seconds=90
load=0
frames=
out=
server=pulseaudio
driver=pulseaudio
while [ $# -gt 0 ]; do
	case $1 in
	--game) game=$(cd "$2" && pwd); shift 2 ;;
	--soundcheck) soundcheck=$2; shift 2 ;;
	--display) display=$2; shift 2 ;;
	--seconds) seconds=$2; shift 2 ;;
	--load) load=$2; shift 2 ;;
	--frames) frames=$2; shift 2 ;;
	--out) out=$2; shift 2 ;;
	--server) server=$2; shift 2 ;;
	--driver) driver=$2; shift 2 ;;
	-h|--help) sed -n '2,20p' "$0"; exit 0 ;;
	*) echo "record-game: unknown option $1" >&2; exit 2 ;;
	esac
done
[ -n "$out" ] || out=$(mktemp -d /tmp/vv-record.XXXXXX)
mkdir -p "$out/pulse" "$out/home/cfg" "$out/home/cache"
out=$(cd "$out" && pwd)

pids=()
cleanup() {
	for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
	# PipeWire's three daemons run in a session of their own (their process group).
	[ -n "${serverGroup:-}" ] && kill -- "-$serverGroup" 2>/dev/null || true
	wait 2>/dev/null || true
}
trap cleanup EXIT

case $server in
pulseaudio)
	export PULSE_RUNTIME_PATH=$out/pulse PULSE_STATE_PATH=$out/pulse PULSE_SERVER=unix:$out/pulse/native
	pulseaudio --daemonize=no --exit-idle-time=-1 -n --system=false --disallow-exit \
		--load="module-native-protocol-unix socket=$out/pulse/native auth-anonymous=1" \
		--load="module-null-sink sink_name=record rate=44100 channels=2" >"$out/pulse.log" 2>&1 &
	pids+=($!)
	for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
	;;
pipewire)
	# The daemons find each other through the runtime folder and a session bus of their own.
	mkdir -p "$out/pw" && chmod 700 "$out/pw"
	export PULSE_SERVER=unix:$out/pw/pulse/native PIPEWIRE_RUNTIME_DIR=$out/pw
	XDG_RUNTIME_DIR=$out/pw setsid dbus-run-session -- sh -c \
		'pipewire & sleep 0.5; wireplumber & pipewire-pulse & wait' >"$out/pipewire.log" 2>&1 &
	serverGroup=$!
	for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
	pactl load-module module-null-sink sink_name=record rate=44100 channels=2 >/dev/null
	for _ in $(seq 30); do pactl list short sinks | grep -q record && break; sleep 0.1; done
	;;
*) echo "record-game: unknown sound server $server" >&2; exit 2 ;;
esac
pactl set-default-sink record

Xvfb ":$display" -screen 0 1280x720x24 >"$out/xvfb.log" 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=:$display

parec -d record.monitor --file-format=wav --format=s16le --rate=44100 --channels=2 "$out/game.wav" &
recorder=$!
pids+=($recorder)

(
	cd "$game"
	mkdir -p "$out/home/run" && chmod 700 "$out/home/run"
	export SDL_AUDIODRIVER=$driver XDG_CONFIG_HOME=$out/home/cfg XDG_CACHE_HOME=$out/home/cache XDG_RUNTIME_DIR=$out/home/run
	[ -n "$frames" ] && export VANTERO_AUDIO_FRAMES=$frames
	exec ./VanteroVista
) >"$out/game.log" 2>&1 &
pids+=($!)

key() { xdotool key "$1"; sleep "${2:-0.5}"; }
# The window, given the keyboard; the loading screen, the name entry of a first start, the
# welcome, the menu's Play, the map's Play, the parchment and the first tip (Enter switches tips off).
window=$(timeout 30 xdotool search --sync --onlyvisible --name 'Vantero' | head -1)
xdotool windowfocus "$window" || true
sleep "${VV_LOADING_SECONDS:-15}"
key Return 2
for letter in r e c; do key "$letter" 0.2; done
key Return 1
key Return 1.5
key Return 3
key Return 3
key Return 2
key Return 1.5
import -display ":$display" -window root "$out/level.png" 2>/dev/null || true
pactl list sink-inputs | grep -E 'Latency|Buffer' >"$out/latency.txt" || true
# The scheduling of every thread on the sound's way (a starved one is where a dropout comes from).
ps -eLo pid,tid,cls,rtprio,ni,comm | awk 'NR == 1 || /pulseaudio|pipewire|wireplumber|data-loop|parec|VanteroVista|SDLAudio|alsa-sink|null-sink/' \
	>"$out/threads.txt" || true

loads=()
for _ in $(seq "$load"); do
	timeout "$((seconds + 5))" sh -c 'while :; do :; done' &
	loads+=($!)
done
pids+=("${loads[@]}")

# Random neighbouring swaps on the board (its cells at 1280x720: 10 x 10 from (x0, y0), cell px).
x0=${VV_BOARD_X:-650} y0=${VV_BOARD_Y:-25} cell=${VV_BOARD_CELL:-60}
end=$((SECONDS + seconds))
while [ $SECONDS -lt $end ]; do
	r=$((RANDOM % 9)) c=$((RANDOM % 9))
	if [ $((RANDOM % 2)) -eq 0 ]; then r2=$r c2=$((c + 1)); else r2=$((r + 1)) c2=$c; fi
	xdotool mousemove $((x0 + c * cell + cell / 2)) $((y0 + r * cell + cell / 2)) click 1
	sleep 0.15
	xdotool mousemove $((x0 + c2 * cell + cell / 2)) $((y0 + r2 * cell + cell / 2)) click 1
	sleep 0.6
done
pactl list sink-inputs | grep -E 'Latency|Buffer' >>"$out/latency.txt" || true
import -display ":$display" -window root "$out/last.png" 2>/dev/null || true
kill "$recorder"
sleep 0.5
"$soundcheck" --analyse "$out/game.wav" | tee "$out/report.txt" || true
echo "recording and report in $out"
