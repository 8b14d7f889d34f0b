#!/usr/bin/python3
"""What a screen reader says: the program driven under Orca, checked against Orca's speech log.

The outer run starts Xvfb (display :71 when free) and a session D-Bus, and runs this script again
inside them. The inner run starts Orca with its debug log, then the program with Qt's
accessibility bridge on, and drives the program as a user does, through the accessibility tree
and the X server's keyboard. After each step it waits for what Orca says ("SPEECH OUTPUT" lines
of its log):

- after Calculate, the banner's level line and action line, once;
- after a reading changes, the out-of-date mark, once;
- on coming to the guidance pane, its first line whole; on Down, the next line;
- on coming to a list that cannot be typed into, its value; on Down, the new value.

Orca speaks into its log whether or not a voice is heard, so no sound device is needed. When
Orca, the accessibility bindings or the X tools are missing, or Orca does not start, the check
says so and ends with the skip code 77. Every wait has a deadline; the run ends by itself within
--time-limit.

Usage: orca_speech.py --program PATH [--tools DIR] [--time-limit SECONDS]
"""

import argparse
import os
import re
import select
import shutil
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pyrelle_e2e as e2e  # noqa: E402  (the walk's steps and its way of finding controls)

SKIP = 77
DISPLAYS = [71] + list(range(171, 191))
# "SPEECH OUTPUT: 'text'" and then the voice, "{'established': False}" or " voice=name{...}";
# a text of several lines goes on on the log's next lines, each indented by 18 blanks.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?= ?(?:voice=\S+)?(?:\{|None))", re.DOTALL)
CONTINUED = "\n" + " " * 18


def skip(reason):
    print("SKIP: " + reason)
    return SKIP


# ---- The outer run -----------------------------------------------------------------------------

def start_xvfb():
    """Xvfb on :71, or on the next free display of DISPLAYS; (process, ":N") or None."""
    for number in DISPLAYS:
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(write_end), "-screen",
                                 "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 30)
        os.close(read_end)
        display = ":%d" % number
        deadline = time.monotonic() + 10
        while ready and xvfb.poll() is None and time.monotonic() < deadline:
            if subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0 and xvfb.poll() is None:
                return xvfb, display
            time.sleep(0.05)
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait()
    return None


def outer(args):
    for tool in ("Xvfb", "xdpyinfo", "dbus-run-session", "xdotool", "orca"):
        if shutil.which(tool) is None:
            return skip("%s is not installed (scripts/debian-packages.txt lists it)" % tool)
    started = start_xvfb()
    if started is None:
        return skip("no X display could be started")
    xvfb, display = started
    env = dict(os.environ, DISPLAY=display)
    for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
        env.pop(name, None)
    inner_run = subprocess.Popen(["dbus-run-session", "--", sys.executable,
                                  os.path.abspath(__file__), "--inner"] + sys.argv[1:],
                                 env=env, start_new_session=True)
    try:
        return inner_run.wait(timeout=args.time_limit)
    except subprocess.TimeoutExpired:
        print("FAIL: the check did not end within %s s" % args.time_limit)
        return 1
    finally:
        for sig in (signal.SIGTERM, signal.SIGKILL):
            try:
                os.killpg(inner_run.pid, sig)
            except ProcessLookupError:
                break
            try:
                inner_run.wait(timeout=5)
            except subprocess.TimeoutExpired:
                continue
        xvfb.terminate()
        try:
            xvfb.wait(timeout=10)
        except subprocess.TimeoutExpired:
            xvfb.kill()
            xvfb.wait()


# ---- The inner run -----------------------------------------------------------------------------

class Orca:
    """Orca with its debug log, and what it has said so far.

    Orca writes its debug log to the file it is given through a buffer that a file would only
    empty in blocks, so the last things said would come late or be lost at the end. Given a
    terminal, Python writes each line as it comes: the log goes to a pseudo-terminal whose other
    end a thread of this script reads."""

    def __init__(self, folder):
        import pty
        import threading
        import tty
        self.text = ""
        self.lock = threading.Lock()
        self.last_written = time.monotonic()
        self.master, self.slave = pty.openpty()
        tty.setraw(self.slave)
        self.copy = open(os.path.join(folder, "orca-debug.out"), "wb")
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        self.output = open(os.path.join(folder, "orca-output.txt"), "w")
        env = dict(os.environ, HOME=folder, XDG_CONFIG_HOME=os.path.join(folder, "config"),
                   XDG_DATA_HOME=os.path.join(folder, "data"), GSETTINGS_BACKEND="memory")
        self.process = subprocess.Popen(
            ["orca", "--replace", "--debug-file", os.ttyname(self.slave),
             "--user-prefs", os.path.join(folder, "orca"), "--disable", "braille", "--disable", "speech",
             "--disable", "main-window", "--disable", "splash-window"],
            env=env, stdout=self.output, stderr=subprocess.STDOUT)
        self.log = self.copy.name

    def _read(self):
        import codecs
        decoder = codecs.getincrementaldecoder("utf-8")("replace")
        while True:
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.copy.write(chunk)
            self.last_written = time.monotonic()
            with self.lock:
                self.text += decoder.decode(chunk)

    def running(self):
        return self.process.poll() is None

    def wait_until_quiet(self, quiet=1.5, timeout=30):
        """Waits until Orca has written nothing for `quiet` seconds: it has dealt with what the
        steps before gave it. A user pauses between actions; without the pause Orca takes a
        scripted walk's burst of events for a deluge and drops what comes in it."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.running():
            if time.monotonic() - self.last_written >= quiet:
                return
            time.sleep(0.1)

    def said(self):
        """Every utterance so far, in order."""
        with self.lock:
            text = self.text
        return [m.group(1).replace(CONTINUED, "\n") for m in SPEECH.finditer(text)]

    def wait_to_say(self, since, wanted, what, timeout=e2e.STEP_TIMEOUT):
        """Waits until Orca has said something containing each text of `wanted` after the first
        `since` utterances; returns the utterances after `since`."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            said = self.said()[since:]
            if all(any(text in line for line in said) for text in wanted):
                return said
            if not self.running():
                break
            time.sleep(0.1)
        raise e2e.WalkFailed("Orca did not say %s; it said %r" % (what, self.said()[since:]))

    def settle(self, since, seconds=2.0):
        """What Orca says after `since` once it has had `seconds` to say more."""
        time.sleep(seconds)
        return self.said()[since:]

    def stop(self):
        if self.running():
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.output.close()
        os.close(self.slave)
        self.reader.join(timeout=5)
        os.close(self.master)
        self.copy.close()


def wait_for_orca(p_desktop, orca):
    def on_bus():
        if not orca.running():
            return None
        return any(app is not None and app.name.lower() == "orca" for app in p_desktop())
    try:
        e2e.wait_for(on_bus, "Orca on the accessibility bus", 60)
    except e2e.WalkFailed:
        return False
    return True


def key(name):
    subprocess.run(["xdotool", "key", name], check=True)


def count_saying(said, text):
    return sum(1 for line in said if text in line)


def banner_is_announced(p, orca):
    """Calculate: the level line and the action line, once; a changed reading: the mark, once."""
    orca.wait_until_quiet()
    since = len(orca.said())
    e2e.calculate(p)
    calculator = p.window("Airport Data")
    lines = p.banner(calculator).name.split("\n")
    level, action = lines[0], lines[1]
    orca.wait_to_say(since, [level, action], "the level line %r and the action line %r"
                     % (level, action))
    said = orca.settle(since)
    if count_saying(said, level) != 1:
        raise e2e.WalkFailed("the level line was said %d times: %r"
                             % (count_saying(said, level), said))

    orca.wait_until_quiet()
    since = len(orca.said())
    e2e.change_reading(p)
    orca.wait_to_say(since, [e2e.STALE_MARK], "the out-of-date mark")
    said = orca.settle(since)
    if count_saying(said, e2e.STALE_MARK) != 1:
        raise e2e.WalkFailed("the mark was said %d times: %r"
                             % (count_saying(said, e2e.STALE_MARK), said))
    return level


def pane_is_read_by_line(p, orca):
    """The guidance pane: its first line whole on coming to it, the next line on Down."""
    calculator = p.window("Airport Data")
    pane = p.control(calculator, "Guidelines")
    first_line = p.first_line(pane)
    orca.wait_until_quiet()
    since = len(orca.said())
    p.focus(pane)
    orca.wait_to_say(since, [first_line], "the pane's first line %r whole" % first_line)

    text = pane.queryText()
    before = text.caretOffset
    orca.wait_until_quiet()
    since = len(orca.said())
    key("Down")
    e2e.wait_for(lambda: text.caretOffset != before, "the caret to move down")
    line, _, _ = text.getTextAtOffset(text.caretOffset, p.pyatspi.TEXT_BOUNDARY_LINE_START)
    wanted = line.strip() or "blank"
    orca.wait_to_say(since, [wanted], "the next line %r on Down" % wanted)


def list_speaks_its_value(p, orca):
    """The Day Plan's sport, a list that cannot be typed into: its value on coming to it and
    the new value on Down."""
    e2e.home(p)
    e2e.open_directory(p)
    p.pick(p.window("Directory"), "Choose Calculator", "Day Plan")
    plan = p.window("Day Plan")
    sport = next((combo for combo in p.combos(plan) if "Sport" in p.labels_of(combo)), None)
    if sport is None:
        raise e2e.WalkFailed("the Day Plan has no list labelled Sport")
    entries = p.entries(sport)
    value = sport.name
    orca.wait_until_quiet()
    since = len(orca.said())
    key("alt+s")  # the list's label, "&Sport"
    orca.wait_to_say(since, [value], "the sport list's value %r" % value)

    orca.wait_until_quiet()
    since = len(orca.said())
    key("Down")
    following = entries[entries.index(value) + 1]
    e2e.wait_for(lambda: sport.name == following, "the sport list to show %r" % following)
    orca.wait_to_say(since, [following], "the sport list's new value %r" % following)


def inner(args):
    try:
        import pyatspi
    except ImportError:
        return skip("the accessibility bindings (python3-pyatspi) are not installed")
    folder = tempfile.mkdtemp(prefix="pyrelle-orca-")
    orca = Orca(folder)
    p = None
    try:
        if not wait_for_orca(lambda: pyatspi.Registry.getDesktop(0), orca):
            orca.stop()
            with open(os.path.join(folder, "orca-output.txt")) as output:
                tail = output.read()[-600:]
            return skip("Orca did not start: %s" % (tail.strip() or "no output"))
        args.documents = None
        args.screenshots = None
        p = e2e.Program(args)
        e2e.accept(p)
        e2e.choose_sport_and_source(p)
        e2e.type_readings(p)
        e2e.choose_hour_and_sky(p)
        level = banner_is_announced(p, orca)
        print("Orca said the level line: %r" % level)
        pane_is_read_by_line(p, orca)
        print("Orca read the guidance pane by line")
        list_speaks_its_value(p, orca)
        print("Orca said the sport list's value")
        print("PASS")
        return 0
    except e2e.WalkFailed as failure:
        print("FAIL: %s" % failure)
        return 1
    finally:
        if p is not None:
            p.kill()
        orca.stop()
        if args.keep_log:
            shutil.copy(orca.log, args.keep_log)
        shutil.rmtree(folder, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--tools", help="folder of pyrelle-calc (default: the program's)")
    parser.add_argument("--time-limit", type=float, default=240)
    parser.add_argument("--keep-log", help="copy Orca's debug log here at the end")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
