#!/usr/bin/env bash
# The clean install check: installs the built game into a temporary prefix and uses it as a
# person on a fresh desktop would, with temporary XDG folders and nothing of the build tree on the
# path. Or, with --package, builds the Debian package, installs it with apt, starts its launcher
# and removes it again; with --clean-debian, does that in a minimal Debian made for the check
# (debootstrap of this machine's release), as a user who cannot write to the game folder.
#
#   tools/scripts/check-install.sh [--no-build] [--keep] [--package | --clean-debian] [BUILD_DIR]
#
#   --no-build  use the build as it is (the targets stage and icons must be built, and Ostrelin
#               for its part of the check)
#   --keep      keep the temporary folder (screenshots, install tree, logs) and print where it is
#   --package   check the Debian package instead of the install tree (needs root or sudo)
#   --clean-debian  check the Debian package on a fresh minimal Debian (needs root; a few minutes)
#
# The screenshots of the splash and of the loading screen are written to the temporary folder; the
# check only tells that they show a picture, so look at them. Exit status 0 when every step passed.
set -uo pipefail

build_first=1
keep=0
package=0
build_dir=build
for arg in "$@"; do
	case "$arg" in
	--no-build) build_first=0 ;;
	--keep) keep=1 ;;
	--package) package=1 ;;
	--clean-debian) package=2 ;;
	--help | -h)
		sed -n '2,19p' "$0" | sed 's/^# \{0,1\}//'
		exit 0
		;;
	-*)
		echo "check-install: unknown option $arg" >&2
		exit 2
		;;
	*) build_dir=$arg ;;
	esac
done

source_dir=$(cd "$(dirname "$0")/../.." && pwd)
case "$build_dir" in /*) ;; *) build_dir="$source_dir/$build_dir" ;; esac
[ -f "$build_dir/CMakeCache.txt" ] || { echo "check-install: $build_dir is not a configured build" >&2; exit 2; }

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "PASS $*"; }
fail() { failed=$((failed + 1)); echo "FAIL $*"; }
check() { # check DESCRIPTION COMMAND...: passes when the command succeeds
	local what=$1
	shift
	if "$@" >"$work/last.log" 2>&1; then pass "$what"; else fail "$what"; sed 's/^/     /' "$work/last.log" | tail -20; fi
}

sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
# The tools the check itself uses, installed from Debian's packages when missing.
tools=(xvfb xauth xdotool imagemagick desktop-file-utils appstream xdg-utils)
[ "$package" -eq 2 ] && tools+=(debootstrap)
missing=()
for p in "${tools[@]}"; do
	dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
	echo "Installing: ${missing[*]}"
	"${sudo_cmd[@]}" apt-get update -qq
	DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

work=$(mktemp -d /tmp/vantero-install-check.XXXXXX)
chroot_dir="$work/debian"
cleanup() {
	# Never delete through a mount that is still there.
	[ -d "$chroot_dir/proc" ] && umount "$chroot_dir/proc" 2>/dev/null
	if [ -d "$chroot_dir/proc" ] && mountpoint -q "$chroot_dir/proc"; then
		echo "check-install: $chroot_dir/proc is still mounted; left $work in place" >&2
	elif [ "$keep" -eq 1 ]; then
		echo "kept: $work"
	else
		rm -rf "$work"
	fi
}
trap cleanup EXIT

if [ "$build_first" -eq 1 ]; then
	targets=(VanteroVista Tolvane stage icons)
	compgen -G "$source_dir/setup/*.cpp" >/dev/null && targets+=(Ostrelin)
	cmake --build "$build_dir" --target "${targets[@]}" >"$work/build.log" 2>&1 ||
		{ tail -30 "$work/build.log"; echo "check-install: the build failed" >&2; exit 1; }
fi

# A desktop user's environment with nothing of ours in it: fresh XDG folders, the system path.
home="$work/home"
mkdir -p "$home/config" "$home/cache" "$home/data" "$home/run"
chmod 700 "$home/run"
user_env=(env -i HOME="$home" USER="${USER:-root}" LANG=C.UTF-8
	XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_DATA_HOME="$home/data"
	XDG_RUNTIME_DIR="$home/run" XDG_DATA_DIRS=/usr/local/share:/usr/share
	SDL_AUDIODRIVER=dummy)

# Tree listing with contents, to see whether running the game changed its installed folder.
tree_state() { (cd "$1" && find . -printf '%y %m %p\n' | sort && find . -type f -print0 | sort -z | xargs -0 md5sum); }

# Starts LAUNCHER under a virtual screen, screenshots the splash and the loading screen, closes the
# game with SIGTERM and checks that it ended well. Uses PATH_DIRS as the search path.
run_game() {
	local launcher=$1 path_dirs=$2 tag=$3
	local script="$work/run-$tag.sh"
	cat >"$script" <<EOF
#!/bin/sh
"$launcher" >"$work/game-$tag.log" 2>&1 &
game=\$!
# The window appears at the splash; the splash shows for a moment before loading begins.
for i in \$(seq 1 300); do
	xdotool search --classname VanteroVista >/dev/null 2>&1 && break
	kill -0 \$game 2>/dev/null || break
	sleep 0.05
done
# The first frames may still be black: take pictures until one shows the splash (up to 10 s).
for i in \$(seq 1 50); do
	import -window root "$work/splash-$tag.png"
	[ "\$(convert "$work/splash-$tag.png" -format %k info: 2>/dev/null || echo 0)" -gt 200 ] && break
	kill -0 \$game 2>/dev/null || break
	sleep 0.2
done
# Loading: wait until the first bundle is in the cache, then show the loading screen.
for i in \$(seq 1 600); do
	ls "$home/cache/Vantero Vista/"*.pak >/dev/null 2>&1 && break
	kill -0 \$game 2>/dev/null || break
	sleep 0.1
done
sleep 1
import -window root "$work/loading-$tag.png"
xdotool search --classname VanteroVista >"$work/window-$tag.txt" 2>/dev/null
kill -TERM \$game
for i in \$(seq 1 200); do kill -0 \$game 2>/dev/null || break; sleep 0.1; done
kill -0 \$game 2>/dev/null && { kill -KILL \$game; echo "still running 20 s after SIGTERM" >>"$work/game-$tag.log"; exit 9; }
wait \$game
EOF
	chmod +x "$script"
	"${user_env[@]}" PATH="$path_dirs" xvfb-run -a -s "-screen 0 1280x720x24" "$script"
	local status=$?
	[ "$status" -eq 0 ] && pass "$tag: the game started, showed its window and closed with status 0 on SIGTERM" ||
		{ fail "$tag: the game ended with status $status"; tail -15 "$work/game-$tag.log" | sed 's/^/     /'; }
	check "$tag: a window of class VanteroVista was open" test -s "$work/window-$tag.txt"
	local shot
	for shot in splash loading; do
		# A real frame has many colours; an empty or black screen has one or two.
		local colours
		colours=$(convert "$work/$shot-$tag.png" -format %k info: 2>/dev/null || echo 0)
		[ "${colours:-0}" -gt 200 ] && pass "$tag: the $shot screenshot shows a picture ($colours colours): $work/$shot-$tag.png" ||
			fail "$tag: the $shot screenshot is blank ($colours colours)"
	done
	check "$tag: settings written in XDG_CONFIG_HOME" test -n "$(find "$home/config/Vantero Vista" -type f 2>/dev/null)"
	check "$tag: bundle cache written in XDG_CACHE_HOME" test -n "$(find "$home/cache/Vantero Vista" -name '*.pak' 2>/dev/null)"
}

if [ "$package" -eq 0 ]; then
	prefix="$work/prefix"
	check "cmake --install into a temporary prefix" cmake --install "$build_dir" --prefix "$prefix"
	if [ "$failed" -gt 0 ]; then
		echo "check-install: the install failed, stopping"
		echo "check-install: $passed passed, $failed failed"
		exit 1
	fi
	desktop=$(ls "$prefix"/share/applications/*.desktop 2>/dev/null | head -1)
	metainfo=$(ls "$prefix"/share/metainfo/*.metainfo.xml 2>/dev/null | head -1)
	check "the desktop entry passes desktop-file-validate" desktop-file-validate "$desktop"
	check "the desktop entry starts the installed launcher" grep -qx "Exec=$prefix/bin/vantero-vista" "$desktop"
	check "the metainfo passes appstreamcli validate" appstreamcli validate --no-net "$metainfo"
	for size in 16 24 32 48 64 128 256; do
		icon="$prefix/share/icons/hicolor/${size}x${size}/apps/vantero-vista.png"
		check "icon ${size}x${size} is a ${size}x${size} picture" test "$(identify -format %wx%h "$icon" 2>/dev/null)" = "${size}x${size}"
	done

	tree_state "$prefix" >"$work/before.txt"
	run_game vantero-vista "$prefix/bin:/usr/bin:/bin" installed
	tree_state "$prefix" >"$work/after.txt"
	if diff -u "$work/before.txt" "$work/after.txt" >"$work/tree.diff"; then
		pass "the game wrote nothing into its installed folder"
	else
		fail "the game changed its installed folder:"
		sed 's/^/     /' "$work/tree.diff" | head -20
	fi

	ostrelin="$prefix/bin/Ostrelin"
	if [ -x "$ostrelin" ]; then
		apps="$home/data/applications"
		program="$prefix/bin/vantero-vista"
		# The entry Ostrelin wrote: the one whose Exec runs the program.
		entry_for_program() { grep -lF "$program" "$apps"/*.desktop 2>/dev/null | head -1; }
		printf '\n\n\n' | "${user_env[@]}" PATH="$prefix/bin:/usr/bin:/bin" "$ostrelin" "-gdf$program" \
			-homepage"https://example.org/vantero" -support"https://example.org/vantero/help" >"$work/ostrelin-add.txt" 2>&1
		check "Ostrelin adding exits with 0" test $? -eq 0
		sed 's/^/     /' "$work/ostrelin-add.txt"
		entry=$(entry_for_program)
		check "Ostrelin wrote a desktop entry for the program in XDG_DATA_HOME" test -n "$entry"
		if [ -n "$entry" ]; then
			check "Ostrelin's entry passes desktop-file-validate" desktop-file-validate "$entry"
			check "Ostrelin's entry has two desktop actions" test "$(grep -c '^\[Desktop Action ' "$entry")" -eq 2
			check "the actions open the home page and the support page with xdg-open" \
				sh -c "grep '^Exec=' '$entry' | grep xdg-open | grep -q 'https://example.org/vantero\$' &&
					grep '^Exec=' '$entry' | grep xdg-open | grep -q 'https://example.org/vantero/help'"
		fi
		printf '\n\n\n' | "${user_env[@]}" PATH="$prefix/bin:/usr/bin:/bin" "$ostrelin" "-gdf$program" -r >"$work/ostrelin-remove.txt" 2>&1
		check "Ostrelin removing exits with 0" test $? -eq 0
		sed 's/^/     /' "$work/ostrelin-remove.txt"
		check "Ostrelin's entry is gone after -r" test -z "$(entry_for_program)"
	else
		fail "Ostrelin was not installed (build the Ostrelin target)"
	fi
elif [ "$package" -eq 1 ]; then
	(cd "$build_dir" && cpack -G DEB) >"$work/cpack.log" 2>&1
	deb=$(ls -t "$build_dir"/vantero-vista_*.deb 2>/dev/null | head -1)
	check "cpack built the Debian package" test -n "$deb"
	[ -n "$deb" ] || { tail -20 "$work/cpack.log"; echo "check-install: $passed passed, $failed failed"; exit 1; }
	echo "     $deb"
	dpkg-deb -f "$deb" Depends | sed 's/^/     Depends: /'
	cp "$deb" "$work/"
	if dpkg-query -W -f='${Status}' vantero-vista 2>/dev/null | grep -q "install ok installed"; then
		echo "check-install: vantero-vista is installed already; remove it first" >&2
		exit 1
	fi
	check "apt-get installs the package" env DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$work/$(basename "$deb")"
	check "the launcher is on /usr/bin" test -x /usr/bin/vantero-vista
	check "the installed desktop entry passes desktop-file-validate" desktop-file-validate /usr/share/applications/com.korvanegames.VanteroVista.desktop
	check "the installed metainfo passes appstreamcli validate" appstreamcli validate --no-net /usr/share/metainfo/com.korvanegames.VanteroVista.metainfo.xml
	tree_state /usr/share/vantero-vista >"$work/before.txt"
	run_game vantero-vista "/usr/bin:/bin" package
	tree_state /usr/share/vantero-vista >"$work/after.txt"
	check "the game wrote nothing into /usr/share/vantero-vista" diff -q "$work/before.txt" "$work/after.txt"
	check "apt-get removes the package" env DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get remove -y -qq vantero-vista
	check "nothing of the package is left" test ! -e /usr/share/vantero-vista -a ! -e /usr/bin/vantero-vista
else
	[ "$(id -u)" -eq 0 ] || { echo "check-install: --clean-debian needs root" >&2; exit 2; }
	(cd "$build_dir" && cpack -G DEB) >"$work/cpack.log" 2>&1
	deb=$(ls -t "$build_dir"/vantero-vista_*.deb 2>/dev/null | head -1)
	check "cpack built the Debian package" test -n "$deb"
	[ -n "$deb" ] || { tail -20 "$work/cpack.log"; echo "check-install: $passed passed, $failed failed"; exit 1; }
	release=$(. /etc/os-release && echo "$VERSION_CODENAME")
	echo "     making a minimal Debian $release in $chroot_dir (a few minutes)"
	check "debootstrap made a minimal Debian $release" debootstrap --variant=minbase "$release" "$chroot_dir"
	[ -x "$chroot_dir/usr/bin/apt-get" ] || { echo "check-install: $passed passed, $failed failed"; exit 1; }
	mount -t proc proc "$chroot_dir/proc"
	cp /etc/resolv.conf "$chroot_dir/etc/" 2>/dev/null
	cp "$deb" "$chroot_dir/tmp/"
	in_debian() { chroot "$chroot_dir" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }
	in_debian apt-get update -qq >"$work/apt-update.log" 2>&1
	# Without recommends: the package's own dependencies must be enough for every library it links.
	check "apt-get installs the package on the fresh system, without recommends" \
		in_debian apt-get install -y -qq --no-install-recommends "/tmp/$(basename "$deb")"
	check "every library of the game and of Ostrelin is found" \
		in_debian sh -c '! ldd /usr/share/vantero-vista/VanteroVista /usr/bin/Ostrelin | grep "not found"'
	# A person's machine has a display, an OpenGL driver and the opener; the check adds its tools.
	check "the recommended packages and the check's tools install" \
		in_debian apt-get install -y -qq --no-install-recommends libgl1 xdg-utils xvfb xauth xdotool imagemagick
	check "a player account" in_debian useradd -m player
	player="$chroot_dir/home/player"
	cat >"$player/run.sh" <<'EOF'
#!/bin/sh
cd "$HOME"
vantero-vista >game.log 2>&1 &
game=$!
for i in $(seq 1 50); do
	sleep 0.2
	import -window root splash.png
	[ "$(convert splash.png -format %k info:)" -gt 200 ] && break
done
for i in $(seq 1 600); do ls "$XDG_CACHE_HOME/Vantero Vista/"*.pak >/dev/null 2>&1 && break; sleep 0.1; done
sleep 1
import -window root loading.png
xdotool search --classname VanteroVista >window.txt
kill -TERM $game
wait $game
EOF
	chmod 755 "$player/run.sh"
	chroot --userspec=player:player "$chroot_dir" env -i HOME=/home/player PATH=/usr/bin:/bin LANG=C.UTF-8 \
		XDG_CONFIG_HOME=/home/player/.config XDG_CACHE_HOME=/home/player/.cache XDG_RUNTIME_DIR=/home/player \
		SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" /home/player/run.sh
	check "the player's game started and closed with status 0 on SIGTERM" test $? -eq 0
	check "a window of class VanteroVista was open" test -s "$player/window.txt"
	for shot in splash loading; do
		colours=$(convert "$player/$shot.png" -format %k info: 2>/dev/null || echo 0)
		[ "${colours:-0}" -gt 200 ] && pass "the $shot screenshot shows a picture ($colours colours): $player/$shot.png" ||
			fail "the $shot screenshot is blank ($colours colours)"
	done
	check "the player's settings and bundle cache are in their XDG folders" \
		test -n "$(find "$player/.config/Vantero Vista" -type f 2>/dev/null)" -a -n "$(find "$player/.cache/Vantero Vista" -name '*.pak' 2>/dev/null)"
	check "apt-get removes the package" in_debian apt-get remove -y -qq vantero-vista
	check "nothing of the package is left" test ! -e "$chroot_dir/usr/share/vantero-vista" -a ! -e "$chroot_dir/usr/bin/vantero-vista"
	umount "$chroot_dir/proc"
fi

echo "check-install: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
