"""Random input on the running program's window, then its close button.

    RandomEvents.py WINDOW PID RATIO EVENTS SEED SEND-WINDOW-CLOSE

Keys (digits, decimal marks and exponents, so that very large and very small
numbers reach the calculation, Enter, Tab, editing and clipboard keys), clicks,
drags, context menus, pastes of short texts and of texts longer than an entry
keeps as a plain line edit, and the error boxes that all of this opens,
answered as they come. The same seed gives the same events. The window is
handled in logical pixels scaled by RATIO.

Exit status 0 when the program was alive after the last event and then took
the close request; 1 with the events that led there when it ended early.
"""
import collections
import random
import subprocess
import sys
import time

from FormGeometry import CHART, ENTRIES, WINDOW

EVENTS_PER_CALL = 4  # then boxes are answered and menus closed
LONG_TEXT = 4096  # longer pastes are kept by the entry itself, not the line edit

KEYSYMS = {",": "comma", ".": "period", "-": "minus", "+": "plus", " ": "space"}
EDIT_KEYS = ["Tab", "shift+Tab", "BackSpace", "Delete", "Left", "Right", "Home", "End", "shift+Left", "shift+Right",
             "shift+Home", "shift+End", "ctrl+Left", "ctrl+shift+Right", "ctrl+a", "ctrl+c", "ctrl+x", "ctrl+v",
             "shift+Insert", "ctrl+z", "ctrl+y", "ctrl+shift+z", "Escape", "Up", "Down", "Menu"]
ENTER_KEYS = ["Return", "Return", "Return", "KP_Enter", "shift+Return"]


class Program:
    """The program under test, its window and what was done to it so far."""

    def __init__(self, window, pid, ratio):
        self.window, self.pid, self.ratio = window, pid, ratio
        self.log = []
        self.pending = []
        self.answered = collections.Counter()  # error boxes and menus, as found open
        self.clipboard = None  # the xclip serving our last paste

    def state(self):
        """The main thread's state: S while it waits for events, Z or None once it has ended."""
        # The script that started it reaps it at once: the entry can go
        # between opening and reading it.
        try:
            with open(f"/proc/{self.pid}/stat") as stat:
                return stat.read().rsplit(")", 1)[1].split()[0]
        except (FileNotFoundError, ProcessLookupError):
            return None

    def alive(self):
        return self.state() not in ("Z", None)

    def settle(self):
        """Sends what is queued and waits until the program has handled it:
        whether a key reaches the window, a box or a menu then depends on the
        events before it, not on how busy the machine is."""
        self.flush()
        waiting = 0
        deadline = time.monotonic() + 20
        while waiting < 3 and time.monotonic() < deadline:
            time.sleep(0.03)
            state = self.state()
            if state in ("Z", None):
                return
            waiting = waiting + 1 if state == "S" else 0

    def xdotool(self, *args):
        self.log.append(" ".join(args))
        subprocess.run(["xdotool", *args], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)

    def queue(self, commands):
        """Events wait to go out chained in one xdotool call: starting a
        process costs more than most events."""
        self.pending += commands

    def flush(self):
        if self.pending:
            self.xdotool(*self.pending)
            self.pending = []

    def point(self, x, y):
        """Device pixels of a logical point of the window."""
        return str(int(x * self.ratio)), str(int(y * self.ratio))

    def others(self):
        """The program's visible windows besides the main one: error boxes and menus."""
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.pid)], capture_output=True,
                               text=True, timeout=30).stdout.split()
        return [window for window in found if window != self.window]

    def offer(self, text):
        """Makes the text the clipboard's, served by xclip until someone else takes it."""
        if self.clipboard:
            self.clipboard.kill()
            self.clipboard.wait()
        self.log.append(f"clipboard: {len(text)} characters, {text[:40]!r}...")
        self.clipboard = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"],
                                          stdin=subprocess.PIPE, stdout=subprocess.DEVNULL,
                                          stderr=subprocess.DEVNULL)
        self.clipboard.stdin.write(text.encode())
        self.clipboard.stdin.close()
        for _ in range(50):
            served = subprocess.run(["xclip", "-o", "-selection", "clipboard"], capture_output=True, timeout=30)
            if served.stdout[:64] == text.encode()[:64]:
                return
            time.sleep(0.02)

    def answer(self, rng):
        """Answers the open error boxes and closes open menus, as a user would.
        Its own random choices come from `rng`, apart from the events', so the
        events stay the same however many boxes open."""
        answered = False
        for _ in range(50):
            others = self.others()
            if not others:
                break
            answered = True
            for window in others:
                # A box is a dialog; a menu is a plain window that the window manager never sees.
                box = "_DIALOG" in subprocess.run(["xprop", "-id", window, "_NET_WM_WINDOW_TYPE"],
                                                  capture_output=True, text=True, timeout=30).stdout
                self.answered["boxes" if box else "menus"] += 1
                if box:  # it takes the keys once it has the focus; a menu has them already
                    self.xdotool("windowfocus", "--sync", window)
                self.xdotool("key", rng.choice(["Return", "Escape", "space", "KP_Enter"]) if box else "Escape")
            self.settle()
        # No window manager gives the focus back.
        if answered:
            self.xdotool("windowfocus", "--sync", self.window)

    def end(self):
        if self.clipboard:
            self.clipboard.kill()
            self.clipboard.wait()


def number_text(rng):
    """A number as a user might type it: plain, with an exponent from tiny to
    beyond the double range, negative, zero, or not a number at all."""
    if rng.random() < 0.08:
        return rng.choice(["x", "1,2,3", "e5", "-", "1e", "0", "0,0", "--1", "1e+", " 5", "1.5"])
    text = "-" if rng.random() < 0.15 else ""
    text += str(rng.choice([0, 1, 2, 3, 5, 8, 9, 11, 15, 50, 120, 3696, rng.randrange(100000)]))
    if rng.random() < 0.4:
        text += "," + str(rng.randrange(1000))
    if rng.random() < 0.6:
        exponent = rng.choice([rng.randrange(10), rng.randrange(10, 61), rng.randrange(280, 420)])
        text += rng.choice(["e", "E"]) + ("-" if rng.random() < 0.3 else "") + str(exponent)
    return text


def long_text(rng):
    """A paste longer than a plain line edit keeps: numbers of every size,
    written with thousands of digits, or a long text that is no number."""
    length = rng.randrange(LONG_TEXT + 1, 40000)
    kind = rng.randrange(4)
    if kind == 0:  # about 10^k for any k, in many digits
        k = rng.choice([rng.randrange(-30, 30), rng.randrange(20, 60), rng.randrange(300, 400)])
        return "1" + "0" * length + "e" + str(k - length)
    if kind == 1:
        return "0," + "0" * length + "1"
    if kind == 2:
        return "".join(rng.choice("0123456789") for _ in range(length))
    return "".join(rng.choice("0123456789,e-x ä€") for _ in range(length))


def random_spot(rng):
    """A logical point of the window: mostly in an entry, else anywhere."""
    if rng.random() < 0.6:
        left, top, width, height = rng.choice(ENTRIES)
        return rng.uniform(left, left + width - 1), rng.uniform(top, top + height - 1)
    if rng.random() < 0.4:
        left, top, width, height = CHART
        return rng.uniform(left, left + width - 1), rng.uniform(top, top + height - 1)
    return rng.uniform(0, WINDOW[0] - 1), rng.uniform(0, WINDOW[1] - 1)


def one_event(program, rng):
    """The xdotool commands of one random event, to be chained with others."""
    w = program.window
    kind = rng.choices(["calculation", "number", "key", "enter", "click", "drag", "menu", "paste", "long paste",
                        "middle"], weights=[12, 16, 20, 10, 12, 5, 7, 6, 4, 4])[0]
    if kind == "number":
        keys = ["ctrl+a"] if rng.random() < 0.7 else []
        keys += [KEYSYMS.get(c, c) for c in number_text(rng)]
        if rng.random() < 0.5:
            keys.append(rng.choice(ENTER_KEYS))
        return ["key", "--delay", "4", *keys]
    if kind == "key":
        return ["key", rng.choice(EDIT_KEYS)]
    if kind == "enter":
        return ["key", rng.choice(ENTER_KEYS)]
    if kind == "click":
        return ["mousemove", "--window", w, *program.point(*random_spot(rng)), "click", "--repeat",
                str(rng.choice([1, 1, 1, 2, 3])), "1"]
    if kind == "drag":
        start, end = random_spot(rng), random_spot(rng)
        if rng.random() < 0.6:  # along the same entry
            end = (start[0] + rng.uniform(-60, 60), start[1])
        return ["mousemove", "--window", w, *program.point(*start), "mousedown", "1", "mousemove", "--window", w,
                *program.point(*end), "mouseup", "1"]
    if kind == "calculation":  # a new number into some of the entries, then Enter
        commands = []
        for left, top, width, height in rng.sample(ENTRIES, rng.randrange(1, len(ENTRIES) + 1)):
            commands += ["mousemove", "--window", w, *program.point(left + width / 2, top + height / 2), "click", "1",
                         "key", "--delay", "4", "ctrl+a", *[KEYSYMS.get(c, c) for c in number_text(rng)]]
        return commands + ["key", rng.choice(ENTER_KEYS)]
    if kind == "menu":
        # The menu must be open and hold the keyboard before the keys meant for it.
        program.queue(["mousemove", "--window", w, *program.point(*random_spot(rng)), "click", "3"])
        program.settle()
        choice = rng.randrange(3)
        if choice == 0:
            return ["key", "--delay", "20", *(["Down"] * rng.randrange(1, 9)), "Return"]
        if choice == 1:
            return ["key", "Escape"]
        return ["mousemove_relative", "--", str(rng.randrange(-20, 80)), str(rng.randrange(-20, 200)), "click", "1"]
    if kind in ("paste", "long paste"):
        # The clipboard must be ours before the keys go out.
        program.flush()
        program.offer(number_text(rng) if kind == "paste" else long_text(rng))
        keys = ["ctrl+a"] if rng.random() < 0.5 else []
        keys.append(rng.choice(["ctrl+v", "shift+Insert"]))
        if rng.random() < 0.5:
            keys.append(rng.choice(ENTER_KEYS))
        return ["key", "--delay", "20", *keys]
    # The selection pasted with the middle button.
    return ["mousemove", "--window", w, *program.point(*random_spot(rng)), "click", "2"]


def main():
    window, pid, ratio, events, seed, send_close = sys.argv[1:7]
    program = Program(window, int(pid), float(ratio))
    rng = random.Random(int(seed))
    answers = random.Random(-int(seed))
    try:
        for event in range(1, int(events) + 1):
            program.queue(one_event(program, rng))
            if event % EVENTS_PER_CALL and event != int(events):
                continue
            program.settle()
            if not program.alive():
                print(f"FAIL: the program ended by event {event} of seed {seed}; the last events:")
                print("\n".join(program.log[-8:]))
                return 1
            program.answer(answers)
        if not program.alive():
            print(f"FAIL: the program ended after the last event of seed {seed}")
            return 1
        # The close button, pressed again each second as a user would while a
        # late box or a busy program keeps the first press waiting.
        for _ in range(60):
            subprocess.run([send_close, window], timeout=30)
            for _ in range(20):
                if not program.alive():
                    print(f"{events} events of seed {seed}: {program.answered['boxes']} error boxes answered, "
                          f"{program.answered['menus']} menus found open and closed")
                    return 0
                time.sleep(0.05)
            program.answer(answers)
        print("FAIL: the program did not end on its close button")
        return 1
    finally:
        program.end()


if __name__ == "__main__":
    sys.exit(main())
