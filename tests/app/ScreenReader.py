#!/usr/bin/python3
"""The real program as a screen reader reads it, over AT-SPI.

    ScreenReader.py PROGRAM SEND-WINDOW-CLOSE          checks it; exit 1 on a failure, 77 without AT-SPI
    ScreenReader.py --dump PROGRAM SEND-WINDOW-CLOSE   prints its tree before and after one calculation

Checks: before Enter the named entries with their caption labels, the 33
labels and the empty chart; after Enter the twelve result labels with their
new texts, announced as changed; a text that is not a number brings an alert
with the German message, and the focus goes back to the entry.

Runs inside scripts/accessibility-session.sh with Debian's python3 and its
python3-gi and gir1.2-atspi-2.0. Every wait has a deadline.
"""
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as missing:
    print(f"AT-SPI for Python is not installed: {missing}")
    sys.exit(77)
if not shutil.which("xdotool"):
    print("xdotool is not installed")
    sys.exit(77)

# Seconds for any one thing to show up: generous, for a sanitizer build on a busy machine.
STEP_TIMEOUT = 30

WINDOW_NAME = "Pitchmoment"
LABEL_COUNT = 33
# Entry name: its caption label and its design text.
ENTRIES = {
    "Fläche in m²": ("Fläche", "11,5"),
    "Spannweite in m": ("Spannweite", "9,2"),
    "Geschwindigkeit in km/h": ("Geschwindigkeit", "50"),
    "Geschwindigkeit in mph": ("mph", "50"),
}
AREA_ENTRY = "Fläche in m²"  # the focus starts there
CHART_NAME = "Diagramm: Nickmoment über der Geschwindigkeit"
EMPTY_CHART = "Leeres Diagramm: noch nichts berechnet."
FIRST_CURVE = "1 Kurve in Rot"
# Result label description: its whole text after Enter on the design entries.
RESULTS = {
    "Moment bei 40 km/h in kpm": "3,3275462962963",
    "Moment bei 60 km/h in kpm": "7,48697916666667",
    "Moment bei 80 km/h in kpm": "13,3101851851852",
    "Moment bei 100 km/h in kpm": "20,7971643518519",
    "Moment bei der eingegebenen Geschwindigkeit in kpm": "5,19929108796296",
    "Moment bei der eingegebenen Geschwindigkeit (mph) in kpm": "13,4660351604999",
    "Moment bei 40 km/h in Nm": "32,6432291666667",
    "Moment bei 60 km/h in Nm": "73,447265625",
    "Moment bei 80 km/h in Nm": "130,572916666667",
    "Moment bei 100 km/h in Nm": "204,020182291667",
    "Moment bei der eingegebenen Geschwindigkeit in Nm": "51,0050455729167",
    "Moment bei der eingegebenen Geschwindigkeit (mph) in Nm": "132,101804924504",
}
CONVERSION_ERROR = "'x' ist kein gültiger Gleitkommawert."


class Stop(Exception):
    """A step failed that the later ones depend on."""


class Checks:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def __call__(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failures.append(what)
            print("FAIL:", what, flush=True)
        return ok


def pump(seconds):
    """Runs the GLib loop for a while: AT-SPI delivers events only then."""
    loop = GLib.MainLoop()
    GLib.timeout_add(max(1, int(seconds * 1000)), loop.quit)
    loop.run()


def wait_for(predicate, what):
    """The predicate's first true value; Stop after STEP_TIMEOUT. An object
    that is not there yet (GLib.Error) counts as not yet."""
    deadline = time.monotonic() + STEP_TIMEOUT
    while time.monotonic() < deadline:
        try:
            value = predicate()
        except GLib.Error:
            value = None
        if value:
            return value
        pump(0.05)
    raise Stop(f"timed out waiting for {what}")


def children(node):
    return [node.get_child_at_index(i) for i in range(node.get_child_count())]


def related(node, kind):
    for relation in node.get_relation_set():
        if relation.get_relation_type() == kind:
            return [relation.get_target(i) for i in range(relation.get_n_targets())]
    return []


def text_of(node):
    return Atspi.Text.get_text(node, 0, -1) if "Text" in node.get_interfaces() else None


def focused(node):
    return node.get_state_set().contains(Atspi.StateType.FOCUSED)


class Events:
    """What the program announces, as (type, source role, source name, data)."""

    KINDS = (
        "object:property-change:accessible-name",
        "object:property-change:accessible-description",
        "object:text-changed:insert",
        "window:activate",
    )

    def __init__(self):
        self.seen = []
        # Registered before the program starts: Qt sends only what someone listens to.
        self._listener = Atspi.EventListener.new(self._record)
        for kind in self.KINDS:
            self._listener.register(kind)

    def _record(self, event):
        try:
            source = event.source
            self.seen.append((event.type, source.get_role(), source.get_name(), event.any_data))
        except GLib.Error:
            pass  # the source went away meanwhile

    def of(self, kind):
        return [seen for seen in self.seen if seen[0] == kind]


class Program:
    """The program under test, its node on the accessibility bus and its X window."""

    def __init__(self, path, send_close, log, env=None):
        self._send_close = send_close
        self.process = subprocess.Popen([path], stderr=log, env=env)
        self.window_id = None
        self.app = self.window = None

    def find(self):
        """Waits for the program on the accessibility bus and for its window."""
        desktop = Atspi.get_desktop(0)
        self.app = wait_for(
            lambda: next(
                (a for a in children(desktop) if a and a.get_process_id() == self.process.pid and a.get_child_count()),
                None,
            ),
            "the program on the accessibility bus",
        )
        # Ask the program each time instead of trusting values cached from events.
        self.app.set_cache_mask(Atspi.Cache.NONE)
        self.window = self.app.get_child_at_index(0)
        found = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid)],
            capture_output=True,
            text=True,
            timeout=STEP_TIMEOUT,
        ).stdout.split()
        if not found:
            raise Stop("the program's window is not on the X server")
        self.window_id = found[0]

    def focus(self, entry):
        """Gives the window the keyboard focus (there is no window manager)
        and waits for it in the entry."""

        def focus_arrived():
            subprocess.run(["xdotool", "windowfocus", "--sync", self.window_id], timeout=STEP_TIMEOUT)
            pump(0.1)
            return focused(entry)

        wait_for(focus_arrived, f"the focus in {entry.get_name()!r}")

    def press(self, *keys):
        subprocess.run(["xdotool", "key", "--delay", "30", *keys], timeout=STEP_TIMEOUT)

    def close(self):
        """Closes the window as a window manager does, so that a sanitizer
        build checks for leaks (SIGTERM ends the program with _exit); the exit
        status, or None when it had to be killed."""
        if self.window_id:
            # Repeated: under load Qt's X connection can sit on the request.
            for _ in range(20):
                subprocess.run([self._send_close, self.window_id], timeout=STEP_TIMEOUT)
                try:
                    return self.process.wait(1)
                except subprocess.TimeoutExpired:
                    pass
        self.process.kill()
        self.process.wait()
        return None


def describe(node):
    """One line for a node: role, name, description, value and relations."""
    parts = [node.get_role_name(), repr(node.get_name())]
    if node.get_description():
        parts.append(f"description={node.get_description()!r}")
    if node.get_role() == Atspi.Role.TEXT:
        parts.append(f"value={text_of(node)!r}")
    for kind, word in ((Atspi.RelationType.LABELLED_BY, "labelled-by"), (Atspi.RelationType.LABEL_FOR, "label-for")):
        targets = related(node, kind)
        if targets:
            parts.append(f"{word}=" + ",".join(repr(t.get_name()) for t in targets))
    return "  ".join(parts)


def dump(node, depth=0):
    print("  " * depth + describe(node))
    for child in children(node):
        dump(child, depth + 1)


def labels_by_description(window):
    return {
        label.get_description(): label
        for label in children(window)
        if label.get_role() == Atspi.Role.LABEL and label.get_description()
    }


def entries_by_name(window):
    return {entry.get_name(): entry for entry in children(window) if entry.get_role() == Atspi.Role.TEXT}


def chart_of(window):
    images = [image for image in children(window) if image.get_role() == Atspi.Role.IMAGE]
    return images[0] if len(images) == 1 else None


def calculate(program):
    """Enter in the area entry; waits for the twelve results and the chart."""
    program.focus(entries_by_name(program.window)[AREA_ENTRY])
    program.press("Return")
    results = labels_by_description(program.window)
    chart = chart_of(program.window)
    wait_for(lambda: all(results[d].get_name() == text for d, text in RESULTS.items()), "the twelve results")
    wait_for(lambda: FIRST_CURVE in chart.get_description(), "the chart's new description")


def check_before_enter(window, check):
    check(window.get_role() == Atspi.Role.FRAME, f"window role {window.get_role_name()}")
    check(window.get_name() == WINDOW_NAME, f"window name {window.get_name()!r}")

    labels = [node for node in children(window) if node.get_role() == Atspi.Role.LABEL]
    check(len(labels) == LABEL_COUNT, f"{len(labels)} labels")
    for label in labels:
        check(label.get_name() and text_of(label) == label.get_name(), f"label {describe(label)}")

    entries = entries_by_name(window)
    if not check(set(entries) == set(ENTRIES), f"entry names {sorted(entries)}"):
        raise Stop("the entries are not named")
    for name, (caption, value) in ENTRIES.items():
        entry = entries[name]
        by = related(entry, Atspi.RelationType.LABELLED_BY)
        check([label.get_name() for label in by] == [caption], f"{name!r} labelled by {describe(entry)}")
        for label in by:
            named = [target.get_name() for target in related(label, Atspi.RelationType.LABEL_FOR)]
            check(named == [name], f"{caption!r} is the label for {named}")
        check(text_of(entry) == value, f"{name!r} value {text_of(entry)!r}")

    chart = chart_of(window)
    if check(chart is not None, "exactly one image"):
        check(chart.get_name() == CHART_NAME, f"chart name {chart.get_name()!r}")
        check(chart.get_description() == EMPTY_CHART, f"empty chart says {chart.get_description()!r}")

    results = labels_by_description(window)
    check(set(results) == set(RESULTS), f"result label descriptions {sorted(results)}")
    check(all(label.get_name() == "-" for label in results.values()), "a result label before Enter is not '-'")


def check_enter(program, events, check):
    events.seen.clear()
    calculate(program)
    results = labels_by_description(program.window)
    for description, text in RESULTS.items():
        check(results[description].get_name() == text, f"{description}: {results[description].get_name()!r}")
        check(text_of(results[description]) == text, f"{description}: text {text_of(results[description])!r}")

    def announced():
        names = {name for _, _, name, _ in events.of("object:property-change:accessible-name")}
        inserted = {data for _, _, _, data in events.of("object:text-changed:insert")}
        return set(RESULTS.values()) <= names and set(RESULTS.values()) <= inserted

    wait_for(announced, "name-changed and text-changed events for the twelve results")
    described = "object:property-change:accessible-description"
    wait_for(lambda: any(role == Atspi.Role.IMAGE for _, role, _, _ in events.of(described)),
             "the chart's description-changed event")


def check_error_box(program, events, check):
    events.seen.clear()
    program.press("ctrl+a", "x", "Return")
    alert = wait_for(
        lambda: next((node for node in children(program.app) if node.get_role() == Atspi.Role.ALERT), None),
        "the alert",
    )
    texts = [node.get_name() for node in children(alert) if node.get_role() == Atspi.Role.LABEL]
    check(CONVERSION_ERROR in texts, f"alert texts {texts}")
    wait_for(
        lambda: any(role == Atspi.Role.ALERT for _, role, _, _ in events.of("window:activate")),
        "the alert's window:activate, on which screen readers speak it",
    )
    program.press("Return")
    wait_for(lambda: not any(node.get_role() == Atspi.Role.ALERT for node in children(program.app)), "the alert to go")
    area = entries_by_name(program.window)[AREA_ENTRY]
    wait_for(lambda: focused(area), "the focus back in the area entry")


def check_run(program, events, check):
    check_before_enter(program.window, check)
    check_enter(program, events, check)
    check_error_box(program, events, check)


def dump_run(program):
    print("== before Enter")
    dump(program.app)
    calculate(program)
    print("== after Enter")
    dump(program.app)


def run_program(path, send_close, check, steps, env=None, what=""):
    """Starts the program, waits for it, takes the steps and closes it; a step
    that fails, the exit status and any sanitizer report are checked. `what`
    begins each failure's line."""
    with tempfile.TemporaryFile("w+") as log:
        program = Program(path, send_close, log, env)
        try:
            program.find()
            steps(program)
        except (Stop, subprocess.TimeoutExpired) as stop:
            check(False, f"{what}{stop}")
        finally:
            status = program.close()
            check(status == 0, f"{what}exit status {status} (None: did not end when its window was closed)")
        log.seek(0)
        report = log.read()
        check("Sanitizer" not in report, f"{what}sanitizer report:\n" + report[-4000:])


def main(argv):
    dump_mode = argv[1:2] == ["--dump"]
    arguments = argv[2:] if dump_mode else argv[1:]
    if len(arguments) != 2:
        print(__doc__)
        return 2
    path, send_close = arguments

    started = time.monotonic()
    check = Checks()
    Atspi.init()  # asks the session bus for the accessibility bus, which starts it: Qt only looks for it
    events = Events()
    run_program(path, send_close, check, dump_run if dump_mode else lambda program: check_run(program, events, check))
    if not dump_mode:
        print(f"{check.passed} passed, {len(check.failures)} failed in {time.monotonic() - started:.1f} s")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
