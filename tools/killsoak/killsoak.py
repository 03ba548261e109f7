#!/usr/bin/env python3
"""killsoak: plays the real game through menus, play and sublevel ends, ends it with SIGKILL at random
moments, starts it again and checks that the store kept what the game had decided and stored.

The game (the staged game folder, software renderer, under an X server such as Xvfb) writes what it
decided and stored to the file named by VANTERO_PROGRESS_LOG (game/UProgressLog.h). The player
"mintaro" has the developer keys: F5 wins the sublevel being played, F6 loses it. After every kill
the store file is decoded here (independently of the game) and compared with the log:

- a profile is lost when the store is missing, cannot be decoded, or the player's slot is empty;
- the stored record must be the last one the game reported as stored (or, before any write, the one
  it loaded); an older stored record or any other one counts as an older state over a newer one;
- a decided attempt is lost when the game reported a won or lost attempt and the kill came at least
  KillGrace seconds later, but no write of a record holding that result was reported in between;
- a second profile, never played, must stay byte for byte as it was.

Exit status 0 when nothing was lost. Needs xdotool and an X display (--display, default $DISPLAY).
"""

import argparse
import os
import random
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time

# A kill this soon after a decision may land inside the write itself (which takes milliseconds).
KillGrace = 0.25
StoreName = os.path.join("Vantero Vista", "Vantero Vista_16.store")
PlayerName = "mintaro"
BystanderName = "bystander"


# --- The stored players ("DataVista") ---

class Reader:
    def __init__(self, data):
        self.data = data
        self.at = 0

    def take(self, count):
        if self.at + count > len(self.data):
            raise ValueError("the value ends early")
        chunk = self.data[self.at:self.at + count]
        self.at += count
        return chunk

    def tag(self):
        return self.take(1)[0]

    def integer(self, tag=None):
        tag = self.tag() if tag is None else tag
        if tag == 2:
            return struct.unpack("<b", self.take(1))[0]
        if tag == 3:
            return struct.unpack("<h", self.take(2))[0]
        if tag == 4:
            return struct.unpack("<i", self.take(4))[0]
        raise ValueError("tag %d where an integer belongs" % tag)

    def real(self):
        tag = self.tag()
        if tag != 5:
            return float(self.integer(tag))
        raw = self.take(10)
        mantissa = int.from_bytes(raw[:8], "little")
        exponent_sign = int.from_bytes(raw[8:], "little")
        exponent = exponent_sign & 0x7FFF
        sign = -1.0 if exponent_sign & 0x8000 else 1.0
        if exponent == 0 and mantissa == 0:
            return 0.0
        return sign * mantissa * 2.0 ** (exponent - 16383 - 63)

    def boolean(self):
        tag = self.tag()
        if tag not in (8, 9):
            raise ValueError("tag %d where a boolean belongs" % tag)
        return tag == 9

    def text(self):
        tag = self.tag()
        if tag == 6:
            return self.take(self.take(1)[0]).decode("latin-1")
        if tag == 12:
            return self.take(struct.unpack("<I", self.take(4))[0]).decode("latin-1")
        if tag == 20:
            return self.take(struct.unpack("<I", self.take(4))[0]).decode("utf-8")
        if tag == 18:
            count = struct.unpack("<I", self.take(4))[0]
            return self.take(2 * count).decode("utf-16-le")
        raise ValueError("tag %d where a text belongs" % tag)


def decode_players(data):
    """The seven profiles of a "DataVista" value, each a dict (None for an empty slot)."""
    r = Reader(data)
    r.integer()
    r.integer()
    r.boolean()
    for _ in range(7):
        r.text()
        r.integer()
        r.integer()
        r.integer()
    r.integer()
    players = []
    for _ in range(7):
        empty = r.boolean()
        name = r.text()
        level, sublevel, lives = r.integer(), r.integer(), r.integer()
        score, _life_points = r.real(), r.real()
        passes = r.integer()
        r.boolean()
        trophies = [r.integer() for _ in range(7)]
        years = r.take(168)
        r.boolean()
        players.append(None if empty else {
            "name": name, "pass": passes, "level": level, "sublevel": sublevel, "lives": lives,
            "score": int(round(score)), "trophies": trophies, "years": years})
    if r.at != len(data):
        raise ValueError("bytes after the last profile")
    return players


def read_store(path):
    """The decoded profiles of the store file; raises when it is missing or cannot be read."""
    with open(path, "r", encoding="ascii") as store:
        lines = store.read().split("\n")
    if lines[0] != "VanteroStore 1":
        raise ValueError("not a store file")
    for line in lines:
        if line.startswith("B DataVista "):
            return decode_players(bytes.fromhex(line[len("B DataVista "):]))
    raise ValueError("no DataVista value")


# --- The game's progress log ---

def parse_log(path):
    """The log's events: (seconds, kind, words, fields)."""
    events = []
    try:
        with open(path, "r", encoding="utf-8", errors="replace") as log:
            for line in log:
                if not line.endswith("\n"):
                    break  # cut off by the kill
                words = line.split()
                if len(words) < 3:
                    continue
                fields = dict(w.split("=", 1) for w in words[3:] if "=" in w)
                events.append((float(words[1]), words[2], words[3:], fields))
    except FileNotFoundError:
        pass
    return events


def record_of(fields):
    return {"pass": int(fields["pass"]), "level": int(fields["level"]), "sublevel": int(fields["sublevel"]),
            "lives": int(fields["lives"]), "score": int(fields["score"]),
            "trophies": [int(t) for t in fields["trophies"].split(",")]}


def same_record(stored, reported):
    return all(stored[key] == reported[key] for key in ("pass", "level", "sublevel", "lives", "score", "trophies"))


def progress_key(record):
    return (record["pass"], record["level"], record["sublevel"])


def reflects(stored, decided, result):
    """Whether a stored record holds what an attempt decided: its place in the campaign and trophies,
    for a loss the life it cost, for a game over the fresh campaign."""
    if progress_key(stored) != progress_key(decided) or stored["trophies"] != decided["trophies"]:
        return False
    if result == "lost":
        return stored["lives"] == decided["lives"]
    if result == "gameover":
        return stored["lives"] == decided["lives"] and stored["score"] == decided["score"]
    return True


# --- Driving the game ---

class Game:
    """One run of the game with its own progress log, driven through xdotool."""

    def __init__(self, options, home, log_path):
        self.options = options
        self.log_path = log_path
        env = dict(os.environ)
        env.update({
            "DISPLAY": options.display, "VANTERO_RENDERER": "software", "SDL_AUDIODRIVER": "dummy",
            "XDG_CONFIG_HOME": os.path.join(home, "config"), "XDG_CACHE_HOME": os.path.join(home, "cache"),
            "XDG_RUNTIME_DIR": os.path.join(home, "runtime"), "VANTERO_PROGRESS_LOG": log_path})
        self.output = open(log_path + ".out", "w")
        self.process = subprocess.Popen([os.path.join(options.game, "VanteroVista")], cwd=options.game, env=env,
                                        stdout=self.output, stderr=subprocess.STDOUT)
        self.stop = threading.Event()
        self.window = None
        self.acted_at = 0.0

    def events(self):
        return parse_log(self.log_path)

    def alive(self):
        return self.process.poll() is None

    def find_window(self):
        if self.window:
            return self.window
        # The game's window is the only one on the display (SDL does not name its process).
        found = subprocess.run(["xdotool", "search", "--name", "^Vantero"], capture_output=True,
                               text=True, env={**os.environ, "DISPLAY": self.options.display})
        ids = found.stdout.split()
        self.window = ids[-1] if ids else None
        return self.window

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], capture_output=True, env={**os.environ, "DISPLAY": self.options.display})

    def key(self, name):
        window = self.find_window()
        if window:
            self.xdotool("key", "--window", window, name)

    def click(self, x, y):
        """Moves the pointer there first (a still pointer's cursor hides and a press only wakes it)."""
        window = self.find_window()
        if not window:
            return
        self.xdotool("mousemove", "--window", window, str(x + 3), str(y + 3))
        time.sleep(0.05)
        self.xdotool("mousemove", "--window", window, str(x), str(y))
        time.sleep(0.1)
        self.xdotool("click", "1")

    def drive(self, rng):
        """Plays until stopped: menus to the map, the map to the game, the parchment, wins and losses."""
        acted_on = -1
        tries = 0
        while not self.stop.is_set() and self.alive():
            time.sleep(0.2)
            events = self.events()
            if not events:
                # The loading screen: Enter starts the game once loading is over.
                self.key("Return")
                time.sleep(0.5)
                continue
            last = len(events) - 1
            _, kind, words, _ = events[last]
            state = kind + " " + " ".join(words[:1])
            if last == acted_on and state not in ("flow playing",):
                # Nothing new: nudge again after a while (a key may have come too early).
                if time.monotonic() - self.acted_at < 4:
                    continue
            tries = tries + 1 if last == acted_on else 0
            acted_on = last
            self.acted_at = time.monotonic()
            if kind == "loaded" or state == "screen loading":
                self.key("Return")
            elif state in ("screen main-menu", "screen map"):
                # Enter presses the focused button (the first: start, play); a click when it did not.
                if tries % 2 == 0:
                    self.key("Return")
                else:
                    self.click(*(self.options.start_button if state == "screen main-menu"
                                 else self.options.map_play_button))
            elif state.startswith("screen game") or state in ("flow intro", "flow finish-wait"):
                time.sleep(rng.uniform(0.2, 1.5))
                self.key("Return")
            elif state == "flow playing":
                time.sleep(rng.uniform(0.5, 4.0))
                if self.stop.is_set():
                    return
                self.key("F5" if rng.random() < self.options.win_share else "F6")
                acted_on = -1
                time.sleep(0.5)
            elif state == "screen high-scores":
                time.sleep(rng.uniform(0.5, 2.0))
                self.key("Escape")
            elif kind in ("decided", "stored", "flow"):
                # The flow goes on by itself (wind-down, trophy, fade), unless a tip holds it (a game
                # over turns the tips on again): a click anywhere closes a tip.
                if tries > 0:
                    self.click(5, 5)

    def kill(self):
        self.stop.set()
        if self.alive():
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.output.close()


def wait_for(condition, limit):
    until = time.monotonic() + limit
    while time.monotonic() < until:
        if condition():
            return True
        time.sleep(0.05)
    return False


# Where the kill is aimed: (weight, event kind and first word, delay range in seconds after it).
KillAims = [
    (1, ("startup", None), (0.1, 3.0)),       # the start itself: loading, reading the store
    (3, None, (2.0, 25.0)),                    # anywhere: seconds after loading
    (5, ("decided", None), (0.0, 6.0)),       # the seconds after a win or a loss
    (2, ("flow", "intro"), (0.0, 2.0)),       # the parchment, waiting for the player
    (2, ("screen", "map"), (0.0, 3.0)),       # the map
    (2, ("flow", "finish"), (0.0, 4.0)),      # the fade-out and the map's trophy flight
    (2, ("flow", "trophy"), (0.0, 6.0)),      # the trophy of a completed monument
    (1, ("flow", "playing"), (0.0, 3.0)),     # play
    (1, ("screen", "main-menu"), (0.0, 2.0)),  # the main menu
]


def choose_aim(rng):
    total = sum(weight for weight, _, _ in KillAims)
    pick = rng.uniform(0, total)
    for weight, aim, delays in KillAims:
        pick -= weight
        if pick <= 0:
            return aim, delays
    return KillAims[0][1], KillAims[0][2]


def prepare_home(options, home):
    for sub in ("config", "cache", "runtime"):
        os.makedirs(os.path.join(home, sub), exist_ok=True)
    os.chmod(os.path.join(home, "runtime"), 0o700)
    tool = options.playerstore
    subprocess.run([tool, "--home", home, "--slot", "2", "--name", BystanderName, "--monument", "3", "--level", "4",
                    "--trophies", "1,1,0,0,0,0,0"], check=True, capture_output=True)
    # Tips off: a tip holds play until it is closed.
    subprocess.run([tool, "--home", home, "--slot", "1", "--name", PlayerName, "--monument", options.monument,
                    "--level", options.sublevel, "--tips-off"], check=True, capture_output=True)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    build = os.path.normpath(os.path.join(here, "..", "..", "build"))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--game", default=os.path.join(build, "game"), help="the staged game folder")
    parser.add_argument("--playerstore", default=os.path.join(build, "tools", "playerstore", "playerstore"))
    parser.add_argument("--display", default=os.environ.get("DISPLAY", ""), help="the X display to play on")
    parser.add_argument("--minutes", type=float, default=4, help="stop starting new runs after this (default 4)")
    parser.add_argument("--kills", type=int, default=0, help="stop after this many kills (default: no limit)")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--work", default=None, help="folder for the user folders and logs (default: a new one)")
    parser.add_argument("--monument", default="1", help="the player's monument at the start (default 1)")
    parser.add_argument("--sublevel", default="5", help="the player's sublevel at the start (default 5)")
    parser.add_argument("--win-share", type=float, default=0.75, help="share of attempts won with F5")
    parser.add_argument("--start-button", default="1068,238", help="x,y of the main menu's start button")
    parser.add_argument("--map-play-button", default="950,630", help="x,y of the map's play button")
    parser.add_argument("--verbose", action="store_true")
    options = parser.parse_args()
    # The game runs in its own folder: paths given relative to here must not change meaning there.
    options.game = os.path.abspath(options.game)
    options.playerstore = os.path.abspath(options.playerstore)
    if not options.display:
        parser.error("no X display: give --display")
    options.start_button = tuple(int(v) for v in options.start_button.split(","))
    options.map_play_button = tuple(int(v) for v in options.map_play_button.split(","))
    seed = options.seed if options.seed is not None else int(time.time())
    rng = random.Random(seed)
    work = options.work or tempfile.mkdtemp(prefix="killsoak-")
    home = os.path.join(work, "home")
    prepare_home(options, home)
    store_path = os.path.join(home, "config", StoreName)
    bystander = read_store(store_path)[1]

    figures = {"runs": 0, "kills": 0, "kills_after_decision": 0, "decisions": 0, "profiles_lost": 0,
               "decided_lost": 0, "older_over_newer": 0, "killed_inside_write": 0, "bystander_changed": 0,
               "wins": 0, "losses": 0, "game_overs": 0, "trophies": 0}
    aims = {}
    findings = []
    started = time.monotonic()
    run = 0
    print("killsoak: seed %d, work folder %s" % (seed, work), flush=True)
    while time.monotonic() - started < options.minutes * 60 and (options.kills == 0 or figures["kills"] < options.kills):
        run += 1
        log_path = os.path.join(work, "run-%03d.log" % run)
        game = Game(options, home, log_path)
        figures["runs"] += 1
        driver = threading.Thread(target=game.drive, args=(random.Random(rng.random()),), daemon=True)
        driver.start()
        aim, delays = choose_aim(rng)
        # Loading first (a first start builds the cache), then the aimed moment.
        startup = aim is not None and aim[0] == "startup"
        loaded = startup or wait_for(lambda: any(e[1] == "screen" for e in game.events()), 180)
        aim_at = None
        if startup:
            aim_at = time.monotonic()
        elif loaded and aim is not None:
            def reached():
                for event in game.events():
                    if event[1] == aim[0] and (aim[1] is None or event[2][:1] == [aim[1]]):
                        return event
                return None
            if wait_for(lambda: reached() is not None, 60):
                aim_at = reached()[0]
        delay = rng.uniform(*delays)
        time.sleep(delay)
        kill_time = time.monotonic()
        game.kill()
        driver.join(timeout=5)
        figures["kills"] += 1
        label = "anywhere" if aim is None else " ".join(a for a in aim if a)
        label += "" if (aim is None or aim_at is not None) else " (not reached)"
        aims[label] = aims.get(label, 0) + 1

        events = game.events()
        expected = None
        history = []
        last_decided = None
        written_after_decision = False
        previous = None
        for seconds, kind, words, fields in events:
            if kind in ("loaded", "stored"):
                record = record_of(fields)
                if kind == "stored" and previous is not None:
                    went_back = progress_key(record) < progress_key(previous) and not (
                        last_decided and last_decided[2] == "gameover")
                    # A game over starts the campaign again: the trophies go with the rest.
                    fewer_trophies = any(a < b for a, b in zip(record["trophies"], previous["trophies"])) and not (
                        last_decided and last_decided[2] == "gameover")
                    if went_back or fewer_trophies:
                        figures["older_over_newer"] += 1
                        findings.append("run %d: stored %s after %s" % (run, record, previous))
                previous = record
                expected = record
                history.append(record)
                if kind == "stored" and last_decided is not None and reflects(record, last_decided[1], last_decided[2]):
                    written_after_decision = True
            elif kind == "decided":
                figures["decisions"] += 1
                result = fields.get("result")
                figures[{"won": "wins", "lost": "losses", "gameover": "game_overs"}[result]] += 1
                if result == "won" and int(fields["sublevel"]) == 1:
                    figures["trophies"] += 1
                last_decided = (seconds, record_of(fields), result)
                written_after_decision = False

        try:
            players = read_store(store_path)
        except (OSError, ValueError) as error:
            figures["profiles_lost"] += 1
            findings.append("run %d: the store cannot be read: %s" % (run, error))
            break
        mine = players[0]
        if mine is None or mine["name"] != PlayerName:
            figures["profiles_lost"] += 1
            findings.append("run %d: the player's profile is gone" % run)
            break
        if players[1] != bystander:
            figures["bystander_changed"] += 1
            findings.append("run %d: the other profile changed" % run)
        if expected is not None and not same_record(mine, expected):
            if any(same_record(mine, older) for older in history[:-1]):
                figures["older_over_newer"] += 1
                findings.append("run %d: the store holds an older record %s; last stored %s" % (run, mine, expected))
            else:
                figures["profiles_lost"] += 1
                findings.append("run %d: the store holds %s; last stored %s" % (run, mine, expected))
        if last_decided is not None:
            decided_at, decided_record, result = last_decided
            since = kill_time - decided_at
            if since >= 0:
                figures["kills_after_decision"] += 1
            if not written_after_decision:
                if since < KillGrace:
                    figures["killed_inside_write"] += 1
                else:
                    figures["decided_lost"] += 1
                    findings.append("run %d: %s attempt decided %.2f s before the kill was never stored (%s)"
                                    % (run, result, since, decided_record))
        if options.verbose:
            print("run %d: aimed at %s + %.1f s, %d events, store %s" % (
                run, label, delay, len(events), {k: mine[k] for k in ("pass", "level", "sublevel", "lives", "trophies")}),
                flush=True)

    print("killsoak: %d kills in %.1f minutes (seed %d)" % (figures["kills"], (time.monotonic() - started) / 60, seed))
    for key in ("decisions", "wins", "losses", "game_overs", "trophies", "kills_after_decision", "profiles_lost",
                "decided_lost", "older_over_newer", "killed_inside_write", "bystander_changed"):
        print("  %-22s %d" % (key, figures[key]))
    print("  kills aimed at:")
    for label, count in sorted(aims.items()):
        print("    %-28s %d" % (label, count))
    for finding in findings:
        print("  FINDING: " + finding)
    bad = figures["profiles_lost"] + figures["decided_lost"] + figures["older_over_newer"] + figures["bystander_changed"]
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
