#!/usr/bin/python3
"""Walks the program as a newcomer does, under a real X server, and checks what a screen reader
sees through the accessibility tree (AT-SPI).

The outer run starts Xvfb and a session D-Bus (dbus-run-session) and runs this script again
inside them; that inner run starts the program on the xcb platform with Qt's accessibility bridge
on (the accessibility bus is started by D-Bus activation when the program asks for it), walks one
of the step lists below and ends the program through its own Exit. Every wait is on a condition
with a deadline; the whole run ends by itself within --time-limit and leaves no process behind.

Usage: pyrelle_e2e.py --program PATH [--walk newcomer|installed|banner-levels] [--documents DIR]
                      [--tools DIR] [--time-limit SECONDS] [--screenshots DIR]
"""

import argparse
import json
import os
import random
import select
import shutil
import signal
import subprocess
import sys
import time

# One reading of the walk: typed into the airport data screen and also given to pyrelle-calc,
# whose results are what the screen's boxes must show.
READING = {"sport": "Soccer", "dry-bulb": "32", "rh": "55", "hour": "2 pm", "sky": "Sunny"}
# The airport data screen's result boxes (accessible names) and the results they show.
AIRPORT_RESULTS = {
    "Wet Bulb Temp °C": "wet-bulb-c",
    "Adj. WB Temp °C": "adj-wet-bulb-c",
    "Adj. DB Temp °C": "adj-dry-bulb-c",
    "WBGT in °C": "wbgt-c",
}
EVENT_SAFETY = ("Event Safety Calculator - Sports Medicine Australia (SA Branch) - Non-Desert "
                "Version*")
STEP_TIMEOUT = 20.0


class WalkFailed(Exception):
    pass


# ---- The outer run: X server and session bus ---------------------------------------------------

def start_xvfb():
    """Xvfb on a free display; returns (process, ":N"). A display number can be taken by a server
    this machine's lock files do not show (another session's, through the abstract socket): such
    an Xvfb reports ready and then exits, so a server counts as started only while it runs and
    answers, and another number is tried otherwise."""
    for _ in range(20):
        number = random.randint(100, 999)
        if os.path.exists("/tmp/.X%d-lock" % number):
            continue
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", ":%d" % number, "-displayfd", str(write_end),
                                 "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"],
                                pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 30)
        # Left open while the server runs: it writes there again should it ever reset.
        xvfb.display_pipe = read_end
        display = ":%d" % number
        deadline = time.monotonic() + 10
        while ready and xvfb.poll() is None and time.monotonic() < deadline:
            answered = subprocess.run(["xdpyinfo", "-display", display], stdout=subprocess.DEVNULL,
                                      stderr=subprocess.DEVNULL).returncode == 0
            if answered and xvfb.poll() is None:
                return xvfb, display
            time.sleep(0.05)
        if xvfb.poll() is None:
            xvfb.kill()
        xvfb.wait()
        os.close(read_end)
    raise SystemExit("Xvfb did not start on any display tried")


def outer(args):
    for tool in ("Xvfb", "xdpyinfo", "dbus-run-session", "xdotool"):
        if shutil.which(tool) is None:
            raise SystemExit("%s is not installed (scripts/debian-packages.txt lists it)" % tool)
    xvfb, display = start_xvfb()
    env = dict(os.environ, DISPLAY=display)
    env.pop("DBUS_SESSION_BUS_ADDRESS", None)
    env.pop("AT_SPI_BUS_ADDRESS", None)
    # Its own process group, so that at the deadline everything it started goes at once.
    inner_run = subprocess.Popen(["dbus-run-session", "--", sys.executable, os.path.abspath(__file__),
                                  "--inner"] + sys.argv[1:], env=env, start_new_session=True)
    try:
        return inner_run.wait(timeout=args.time_limit)
    except subprocess.TimeoutExpired:
        print("FAIL: the walk did not end within %s s" % args.time_limit)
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
        os.close(xvfb.display_pipe)


# ---- The inner run: the program and its accessibility tree -------------------------------------

def wait_for(condition, what, timeout=STEP_TIMEOUT):
    """Polls `condition` until it returns something true; fails with `what` at the deadline."""
    deadline = time.monotonic() + timeout
    last_error = None
    while time.monotonic() < deadline:
        try:
            value = condition()
            if value:
                return value
        except Exception as error:  # the tree changes under us while screens open and close
            last_error = error
        time.sleep(0.05)
    raise WalkFailed("timed out waiting for %s%s" % (what, " (%s)" % last_error if last_error else ""))


class Program:
    def __init__(self, args):
        import pyatspi
        self.pyatspi = pyatspi
        self.args = args
        self.tools = args.tools or os.path.dirname(os.path.realpath(args.program))
        self.shots = 0
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                   QT_ACCESSIBILITY="1", LC_ALL="C.UTF-8")
        # The walk is slow enough already under the sanitizers; their leak report at exit
        # would only list the window system's own caches.
        env.setdefault("ASAN_OPTIONS", "detect_leaks=0")
        # A newcomer's own settings and readings log, in a folder of the walk's: the log's
        # one-time note is taken as read, so no message box stands before the first results.
        import tempfile
        self.home = tempfile.mkdtemp(prefix="pyrelle-e2e-")
        config = os.path.join(self.home, "config", "Pyrelle")
        os.makedirs(config)
        with open(os.path.join(config, "Pyrelle.ini"), "w") as settings:
            settings.write("[log]\nfirstUseNoteShown=true\n")
        env["XDG_CONFIG_HOME"] = os.path.join(self.home, "config")
        env["XDG_DATA_HOME"] = os.path.join(self.home, "data")
        self.process = subprocess.Popen([args.program], env=env)
        self.app = wait_for(self._find_app, "the program on the accessibility bus", 60)

    def _find_app(self):
        if self.process.poll() is not None:
            raise WalkFailed("the program ended (status %s)" % self.process.returncode)
        for app in self.pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    # -- finding things --

    def _showing(self, acc):
        return acc.getState().contains(self.pyatspi.STATE_SHOWING)

    def windows(self):
        return [w for w in self.app if w is not None and self._showing(w)]

    def window(self, caption):
        """The showing window whose accessible name is `caption`."""
        return wait_for(lambda: next((w for w in self.windows() if w.name == caption), None),
                        "the window %r" % caption)

    def window_gone(self, caption):
        wait_for(lambda: all(w.name != caption for w in self.windows()),
                 "the window %r to close" % caption)

    def find(self, root, name, roles=None):
        """A showing descendant of `root` named `name` (with one of `roles`), depth first."""
        for child in root:
            if child is None or not self._showing(child):
                continue
            if child.name == name and (roles is None or child.getRoleName() in roles):
                return child
            found = self.find(child, name, roles)
            if found is not None:
                return found
        return None

    def control(self, window, name, roles=None):
        return wait_for(lambda: self.find(window, name, roles),
                        "the control %r on %r" % (name, window.name))

    # -- what a user does --

    def act(self, acc, action):
        actions = acc.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == action:
                actions.doAction(i)
                return
        raise WalkFailed("%r has no action %r" % (acc.name, action))

    def press(self, window, button):
        self.act(self.control(window, button, ("push button",)), "Press")

    def choose_option(self, window, caption):
        option = self.control(window, caption, ("radio button",))
        self.click(option)
        wait_for(lambda: option.getState().contains(self.pyatspi.STATE_CHECKED),
                 "the option %r to be selected" % caption)

    def click(self, acc, at_arrow=False):
        """A left click in the middle of the control (or on a drop-down list's arrow at its right
        end), through the X server."""
        box = acc.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        x = box.x + box.width - box.height // 2 if at_arrow else box.x + box.width // 2
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(box.y + box.height // 2),
                        "click", "1"], check=True)

    def focus(self, acc):
        acc.queryComponent().grabFocus()
        wait_for(lambda: acc.getState().contains(self.pyatspi.STATE_FOCUSED),
                 "keyboard focus in %r" % acc.name)

    def type_into(self, window, box, text):
        """Types `text` into the box key by key through the X server, as a keyboard does."""
        target = self.control(window, box, ("text",))
        self.focus(target)
        subprocess.run(["xdotool", "type", "--delay", "20", text], check=True)
        wait_for(lambda: self.text(target) == text, "%r to read %r" % (box, text))

    def pick(self, window, list_name, entry):
        """Opens the drop-down list with a click and clicks `entry` in it, as a user picks. On
        Linux Qt names a drop-down list by the text it shows, so `list_name` is that text."""
        self.pick_in(self.control(window, list_name, ("combo box",)), entry)

    def pick_in(self, combo, entry):
        self.click(combo, at_arrow=True)
        item = wait_for(lambda: self._showing_item(combo, entry),
                        "the entry %r of %r to show" % (entry, combo.name))
        self.click(item)
        line = self.text_line(combo)
        if line is not None:  # an editable list shows the pick in its text line
            wait_for(lambda: self.text(line) == entry, "%r to show %r" % (combo.name, entry))

    def text_line(self, combo):
        return next((child for child in combo
                     if child is not None and child.getRoleName() == "text"), None)

    def entries(self, combo):
        return [item.name for child in combo if child is not None
                and child.getRoleName() == "list" for item in child if item is not None]

    def combos(self, window):
        """The drop-down lists of `window`, in the order of the accessibility tree."""
        found = []
        for child in window:
            if child is None or not self._showing(child):
                continue
            if child.getRoleName() == "combo box":
                found.append(child)
            else:
                found.extend(self.combos(child))
        return found

    def _showing_item(self, combo, entry):
        for child in combo:
            if child is not None and child.getRoleName() == "list":
                for item in child:
                    if item is not None and item.name == entry and self._showing(item):
                        return item
        return None

    def labels_of(self, acc):
        """The names of the objects `acc` is labelled by (its AT-SPI relations)."""
        names = []
        for relation in acc.getRelationSet():
            if relation.getRelationType() == self.pyatspi.RELATION_LABELLED_BY:
                names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
        return names

    def banner(self, window):
        """The hazard banner: the static text a screen reader finds described as such."""
        def search(root):
            for child in root:
                if child is None or not self._showing(child):
                    continue
                if child.description == "Hazard banner":
                    return child
                found = search(child)
                if found is not None:
                    return found
            return None
        return wait_for(lambda: search(window), "the hazard banner on %r" % window.name)

    def wait_for_banner(self, window, condition, what):
        banner = self.banner(window)
        try:
            wait_for(lambda: condition(banner.name.split("\n")), what)
        except WalkFailed as failure:
            raise WalkFailed("%s; the banner reads %r" % (failure, banner.name))
        return banner.name.split("\n")

    def text(self, acc):
        content = acc.queryText()
        return content.getText(0, -1)

    def wait_for_text(self, acc, expected, first_line=False):
        read = self.first_line if first_line else self.text
        try:
            wait_for(lambda: read(acc) == expected, "%r to show %r" % (acc.name, expected))
        except WalkFailed as failure:
            raise WalkFailed("%s; it shows %r" % (failure, read(acc)))

    def first_line(self, acc):
        lines = [line.strip() for line in self.text(acc).replace("\u2029", "\n").split("\n")]
        return next((line for line in lines if line), "")

    def screenshot(self, what):
        if not self.args.screenshots:
            return
        os.makedirs(self.args.screenshots, exist_ok=True)
        self.shots += 1
        path = os.path.join(self.args.screenshots, "%02d-%s.png" % (self.shots, what))
        subprocess.run(["import", "-window", "root", path], check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    # -- what the program should show, from its companion tools --

    def calc(self, model, reading):
        argv = [os.path.join(self.tools, "pyrelle-calc"), model, "--json"]
        for key, value in reading.items():
            argv += ["--" + key, value]
        return json.loads(subprocess.run(argv, check=True, capture_output=True,
                                         text=True).stdout)["results"]

    def documents_by_first_line(self):
        """Each document of the program's folder by the first line of its text."""
        folder = self.args.documents or os.path.dirname(os.path.realpath(self.args.program))
        return {self.document_first_line(name): name
                for name in sorted(os.listdir(folder)) if name.endswith(".rtf")}

    def document_first_line(self, name):
        folder = self.args.documents or os.path.dirname(os.path.realpath(self.args.program))
        dump = subprocess.run([os.path.join(self.tools, "rtf-dump"),
                               os.path.join(folder, name.lstrip("\\/"))],
                              check=True, capture_output=True, text=True).stdout
        return next((line.strip() for line in dump.split("\n") if line.strip()), "")

    def wait_for_end(self):
        try:
            return self.process.wait(timeout=STEP_TIMEOUT)
        except subprocess.TimeoutExpired:
            raise WalkFailed("the program is still running after Exit")

    def kill(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.home, ignore_errors=True)


# ---- The steps ---------------------------------------------------------------------------------

def start_up_screen(p):
    """The start-up screen has no caption: it is the window holding the Accept button."""
    return wait_for(lambda: next((w for w in p.windows()
                                  if p.find(w, "Accept Conditions of Use") is not None), None),
                    "the start-up screen")


def accept(p):
    p.screenshot("start-up")
    p.press(start_up_screen(p), "Accept Conditions of Use")
    p.window("Pyrelle")
    wait_for(lambda: all(p.find(w, "Accept Conditions of Use") is None for w in p.windows()),
             "the start-up screen to close")


def accept_with_space(p):
    """Space on the focused Accept button presses it, as a keyboard user expects (any other
    character key closes the start-up screen)."""
    p.screenshot("start-up")
    accept_button = p.control(start_up_screen(p), "Accept Conditions of Use", ("push button",))
    p.focus(accept_button)
    subprocess.run(["xdotool", "key", "space"], check=True)
    selector = p.window("Pyrelle")
    if selector.getRoleName() not in ("frame", "dialog"):
        raise WalkFailed("the selector is exposed as %r, not as a frame" % selector.getRoleName())
    wait_for(lambda: all(p.find(w, "Accept Conditions of Use") is None for w in p.windows()),
             "the start-up screen to close")


def choose_sport_and_source(p):
    selector = p.window("Pyrelle")
    p.choose_option(selector, READING["sport"])
    p.choose_option(selector, "Airport Data")
    p.screenshot("selector")
    p.press(selector, "Go To Calculator")
    calculator = p.window("Airport Data")
    sport = p.control(calculator, "Sport", ("text",))
    p.wait_for_text(sport, READING["sport"])


def type_readings(p):
    calculator = p.window("Airport Data")
    p.type_into(calculator, "Dry Bulb Temp in °C", READING["dry-bulb"])
    p.type_into(calculator, "Relative Humidity in %", READING["rh"])


def choose_hour_and_sky(p):
    calculator = p.window("Airport Data")
    p.pick(calculator, "Time (DST)", READING["hour"])
    time_box = p.control(calculator, "Time value", ("text",))
    wait_for(lambda: p.text(time_box), "the time box to be filled")
    p.pick(calculator, "Cloud Cover", READING["sky"])
    sky_box = p.control(calculator, "Sky value", ("text",))
    wait_for(lambda: p.text(sky_box), "the sky box to be filled")


def lists_keep_their_questions(p):
    """After a choice a drop-down shows the entry chosen, and is still labelled by its question,
    so a screen reader announces both."""
    calculator = p.window("Airport Data")
    questions = {"Time (DST)": READING["hour"], "Cloud Cover": READING["sky"]}
    found = {}
    for combo in p.combos(calculator):
        for label in p.labels_of(combo):
            found[label] = combo.name
    for question, chosen in questions.items():
        if found.get(question) != chosen:
            raise WalkFailed("the list labelled %r shows %r, not %r (labels: %r)"
                             % (question, found.get(question), chosen, found))


def calculate(p):
    calculator = p.window("Airport Data")
    expected = p.calc("airport", READING)
    p.press(calculator, "Calculate")
    for box, result in AIRPORT_RESULTS.items():
        # A box shows a positive figure after a blank, where a minus sign would stand.
        p.wait_for_text(p.control(calculator, box, ("text",)), " " + expected[result])
    guidance = expected["guidance"].split(",")[-1].strip()
    first_line = p.document_first_line(guidance)
    pane = p.control(calculator, "Guidelines")
    p.wait_for_text(pane, first_line, first_line=True)
    # The banner gives the level of that document ("Soccer level 4 of 5" → "Level 4 of 5"), and
    # Soccer's level is set by the WBGT.
    level = "L" + first_line[first_line.index("level ") + 1:]
    driver = "Driven by WBGT %.1f °C" % float(expected["wbgt-c"])
    p.wait_for_banner(calculator, lambda lines: lines[0].startswith(level + ": ")
                      and driver in lines, "the banner to read %r and %r" % (level, driver))
    p.screenshot("calculated")


STALE_MARK = "Readings changed: press Calculate"


def change_reading(p):
    calculator = p.window("Airport Data")
    before = p.banner(calculator).name
    p.focus(p.control(calculator, "Dry Bulb Temp in °C", ("text",)))
    subprocess.run(["xdotool", "type", "--delay", "20", "5"], check=True)
    # Marked at once, before any Calculate, the earlier lines kept beneath the mark.
    p.wait_for_banner(calculator, lambda lines: lines == [STALE_MARK] + before.split("\n"),
                      "the banner to be marked out of date")
    p.screenshot("out-of-date")


def enter_calculates(p):
    calculator = p.window("Airport Data")
    box = p.control(calculator, "Dry Bulb Temp in °C", ("text",))
    subprocess.run(["xdotool", "key", "BackSpace"], check=True)
    p.wait_for_text(box, READING["dry-bulb"])
    # Back to the reading of the last Calculate, but changed since: still marked.
    p.wait_for_banner(calculator, lambda lines: lines[0] == STALE_MARK, "the mark to stay")
    subprocess.run(["xdotool", "key", "Return"], check=True)
    p.wait_for_banner(calculator, lambda lines: lines[0].startswith("Level "),
                      "Enter to calculate and clear the mark")


def home(p):
    p.press(p.window("Airport Data"), "Home")
    p.window_gone("Airport Data")
    p.window("Pyrelle")


def open_directory(p):
    p.press(p.window("Pyrelle"), "Directory")
    p.window("Directory")
    p.screenshot("directory")


def document_from_directory(p):
    """A reference from the Directory's list, in the viewer; Back returns to the Directory."""
    p.pick(p.window("Directory"), "Choose Reference or Contact", "Temperature Definitions")
    show_document(p, "Temperature Definitions.rtf")
    p.press(p.window("Readme Viewer"), "Back")
    p.window_gone("Readme Viewer")
    p.window("Directory")


def calculator_from_directory(p):
    """The event safety calculator from the Directory's list; its Back closes it."""
    p.pick(p.window("Directory"), "Choose Calculator", "Event Safety Calculator")
    calculator = p.window(EVENT_SAFETY)
    p.screenshot("event-safety")
    p.press(calculator, "Back")
    p.window_gone(EVENT_SAFETY)
    directory_back_to_selector(p)


def directory_back_to_selector(p):
    p.press(p.window("Directory"), "Back to Sport Selector")
    p.window_gone("Directory")
    p.window("Pyrelle")


def every_directory_document(p):
    """Every guideline and reference of the Directory (its two lists with a text line), each in
    the viewer showing one of the program's documents from its top, then Back; no message box."""
    known = p.documents_by_first_line()
    directory = p.window("Directory")
    lists = [combo for combo in p.combos(directory) if p.text_line(combo) is not None]
    if len(lists) != 2:
        raise WalkFailed("the Directory has %d lists of documents, not 2" % len(lists))
    shown = set()
    for combo in lists:
        for entry in p.entries(combo):
            p.pick_in(combo, entry)
            pane = viewer_pane(p, p.window("Readme Viewer"))
            try:
                first_line = wait_for(lambda: p.first_line(pane) in known and p.first_line(pane),
                                      "the viewer to show a document for %r" % entry)
            except WalkFailed as failure:
                raise WalkFailed("%s; it shows %r" % (failure, p.first_line(pane)))
            boxes = [w.name for w in p.windows() if w.getRoleName() in ("alert", "dialog")]
            if boxes:
                raise WalkFailed("%r showed a message box: %r" % (entry, boxes))
            shown.add(known[first_line])
            p.press(p.window("Readme Viewer"), "Back")
            p.window_gone("Readme Viewer")
            p.window("Directory")
    print("  %d documents shown from the Directory" % len(shown), flush=True)


def document_from_selector(p):
    """The introduction, opened from the selector, in the viewer; then Back."""
    p.press(p.window("Pyrelle"), "Introduction")
    show_document(p, "Intro to PYR.rtf")
    p.press(p.window("Readme Viewer"), "Back")
    p.window_gone("Readme Viewer")
    p.window("Pyrelle")


def viewer_pane(p, viewer):
    """The viewer's document pane, found by its role: its name is the title of the document it
    shows."""
    def search(root):
        for child in root:
            if child is None or not p._showing(child):
                continue
            if child.getRoleName() == "document frame":
                return child
            found = search(child)
            if found is not None:
                return found
        return None
    return wait_for(lambda: search(viewer), "the document pane of %r" % viewer.name)


def show_document(p, name):
    viewer = p.window("Readme Viewer")
    pane = viewer_pane(p, viewer)
    first_line = p.document_first_line(name)
    p.wait_for_text(pane, first_line, first_line=True)
    # A screen reader names the pane by the document's title, its first line.
    title = pane.name.rstrip("\u2026")
    if not title or not " ".join(first_line.split()).startswith(title):
        raise WalkFailed("the viewer's pane is named %r, not by its document %r"
                         % (pane.name, first_line))
    p.screenshot("document")


def exit_program(p):
    p.press(p.window("Pyrelle"), "Exit")
    status = p.wait_for_end()
    if status != 0:
        raise WalkFailed("the program ended with status %s" % status)


# A sling reading at each level of Football and of Tennis: sport, dry bulb, wet bulb, cloud cover,
# the banner's first line.
BANNER_LEVELS = [
    ("Football", "30", "22", "Sunny", "Level 1 of 5: Moderate"),
    ("Football", "24.5", "24.5", "Partly Cloudy", "Level 2 of 5: Moderately High"),
    ("Football", "25", "25", "Partly Cloudy", "Level 3 of 5: High"),
    ("Football", "26.5", "26.5", "Partly Cloudy", "Level 4 of 5: Very High"),
    ("Football", "35", "25", "Brilliant Sunshine", "Level 5 of 5: Dangerous"),
    ("Tennis", "15", "10", "Cloudy", "Level 1 of 3: Low"),
    ("Tennis", "30", "22", "Sunny", "Level 2 of 3: High Risk"),
    ("Tennis", "35", "25", "Brilliant Sunshine", "Level 3 of 3: Dangerous"),
]


def banner_levels(p):
    for sport, dry_bulb, wet_bulb, sky, level in BANNER_LEVELS:
        selector = p.window("Pyrelle")
        p.choose_option(selector, sport)
        p.choose_option(selector, "Sling Psychrometer")
        p.press(selector, "Go To Calculator")
        calculator = p.window("Sling Psychrometer")
        p.type_into(calculator, "Dry Bulb Temp in °C", dry_bulb)
        p.type_into(calculator, "Wet Bulb Temp in °C", wet_bulb)
        p.pick(calculator, "Cloud Cover", sky)
        p.press(calculator, "Calculate")
        p.wait_for_banner(calculator, lambda lines, level=level: lines[0] == level,
                          "the banner to read %r" % level)
        p.screenshot("%s-%s" % (sport, level.split(":")[0].replace(" ", "-")))
        p.press(calculator, "Home")
        p.window_gone("Sling Psychrometer")


# Each walk is a list of (what a user does, step).
NEWCOMER = [
    ("Accept the conditions of use with Space on the focused button", accept_with_space),
    ("Choose a sport and a weather source, go to the calculator", choose_sport_and_source),
    ("Type the readings", type_readings),
    ("Choose the hour and the cloud cover", choose_hour_and_sky),
    ("The lists are still labelled by their questions", lists_keep_their_questions),
    ("Calculate: result boxes, guidance document and hazard banner", calculate),
    ("Change a reading: the banner is marked out of date", change_reading),
    ("Enter in a reading box calculates", enter_calculates),
    ("Home to the selector", home),
    ("Open the Directory", open_directory),
    ("Open a reference from the Directory and go Back", document_from_directory),
    ("Open one more calculator from the Directory, back to the selector", calculator_from_directory),
    ("Exit", exit_program),
]
INSTALLED = [
    ("Accept the conditions of use", accept),
    ("Open the introduction from the program's folder, go Back", document_from_selector),
    ("Open the Directory", open_directory),
    ("Open every guideline and reference, Back each time", every_directory_document),
    ("Back to the selector", directory_back_to_selector),
    ("Exit", exit_program),
]
BANNER = [
    ("Accept the conditions of use", accept),
    ("Each level of Football and Tennis in the banner", banner_levels),
    ("Exit", exit_program),
]
WALKS = {"newcomer": NEWCOMER, "installed": INSTALLED, "banner-levels": BANNER}


def inner(args):
    program = None
    try:
        program = Program(args)
        for what, step in WALKS[args.walk]:
            print("step:", what, flush=True)
            step(program)
        print("The %s walk passed." % args.walk)
        return 0
    except WalkFailed as failure:
        print("FAIL:", failure)
        if program is not None and program.process.poll() is None:
            program.screenshot("failed")
            print("Windows showing:", [w.name for w in program.windows()])
        return 1
    finally:
        if program is not None:
            program.kill()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--walk", choices=sorted(WALKS), default="newcomer")
    parser.add_argument("--documents", help="folder of the documents (default: the program's)")
    parser.add_argument("--tools", help="folder of pyrelle-calc and rtf-dump (default: the program's)")
    parser.add_argument("--time-limit", type=float, default=180)
    parser.add_argument("--screenshots", help="folder for screenshots of the walk")
    parser.add_argument("--inner", action="store_true", help=argparse.SUPPRESS)
    args = parser.parse_args()
    return inner(args) if args.inner else outer(args)


if __name__ == "__main__":
    sys.exit(main())
