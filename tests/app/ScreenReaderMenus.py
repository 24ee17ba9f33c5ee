#!/usr/bin/python3
"""The entry's context menu of the real program as a screen reader reads it,
in the user's language, over AT-SPI; and a letter with its marks read as one
character.

    ScreenReaderMenus.py PROGRAM SEND-WINDOW-CLOSE    exit 1 on a failure, 77 without AT-SPI

Starts the program once for each language setting below, opens the menu of
the area entry with the right button, steps into it with Down and reads the
names of its items: Qt's words
from Qt's catalogue for the language (on X11 Redo's key is Ctrl+Shift+Z),
English where there is none. Runs inside scripts/accessibility-session.sh.
"""
import os
import subprocess
import sys
import time
import warnings

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ScreenReader import (  # noqa: E402
    AREA_ENTRY, STEP_TIMEOUT, Atspi, Checks, GLib, children, entries_by_name, pump, run_program, wait_for)

ENGLISH = ["Undo\tCtrl+Z", "Redo\tCtrl+Shift+Z", "Cut\tCtrl+X", "Copy\tCtrl+C", "Paste\tCtrl+V", "Delete",
           "Select All\tCtrl+A"]
# The environment's language settings and the names read.
LANGUAGES = [
    ({"LANGUAGE": "de", "LANG": "de_DE.UTF-8"},
     ["Rückgängig\tStrg+Z", "Wiederherstellen\tStrg+Umschalt+Z", "Ausschneiden\tStrg+X", "Kopieren\tStrg+C",
      "Einfügen\tStrg+V", "Löschen", "Alles auswählen\tStrg+A"]),
    ({"LANGUAGE": "", "LANG": "fr_FR.UTF-8"},
     ["Annuler\tCtrl+Z", "Rétablir\tCtrl+Maj+Z", "Couper\tCtrl+X", "Copier\tCtrl+C", "Coller\tCtrl+V", "Supprimer",
      "Tout sélectionner\tCtrl+A"]),
    ({"LANGUAGE": "sv:es", "LANG": "sv_SE.UTF-8"},
     ["Deshacer\tControl+Z", "Rehacer\tControl+Mayúsculas+Z", "Cortar\tControl+X", "Copiar\tControl+C",
      "Pegar\tControl+V", "Borrar", "Seleccionar todo\tControl+A"]),
    ({"LANGUAGE": "en", "LANG": "de_DE.UTF-8"}, ENGLISH),
    ({"LANGUAGE": "sv", "LANG": "sv_SE.UTF-8"}, ENGLISH),
]
# Qt's bridge answers only the older of AT-SPI's calls for a piece of text.
warnings.filterwarnings("ignore", "Atspi.Text.get_text_at_offset is deprecated", DeprecationWarning)
# e with acute and dot below, then x: the first character is all three.
MARKED = "e\u0301\u0323x"


class FocusedItems:
    """Menu items as they take the focus: a screen reader speaks each then.
    A popup menu is no child of the application on the bus; its items are
    reached from such an event."""

    def __init__(self):
        self.items = []
        self._listener = Atspi.EventListener.new(self._record)
        self._listener.register("object:state-changed:focused")

    def _record(self, event):
        try:
            if event.detail1 and event.source.get_role() == Atspi.Role.MENU_ITEM:
                self.items.append(event.source)
        except GLib.Error:
            pass  # gone meanwhile


def open_menu_items(program, focused):
    """Right-clicks the area entry and steps into its menu; the names of the
    menu's items, as the first one to take the focus finds them."""
    entry = entries_by_name(program.window)[AREA_ENTRY]
    program.focus(entry)
    extents = entry.get_extents(Atspi.CoordType.WINDOW)
    x, y = extents.x + extents.width // 2, extents.y + extents.height // 2
    focused.items.clear()
    subprocess.run(["xdotool", "mousemove", "--window", program.window_id, str(x), str(y), "click", "3"],
                   timeout=STEP_TIMEOUT)
    pump(0.5)
    program.press("Down")
    item = wait_for(lambda: focused.items and focused.items[0], "a menu item taking the focus")
    menu = item.get_parent()
    return [node.get_name() for node in children(menu) if node.get_role() == Atspi.Role.MENU_ITEM]


def run(path, send_close, settings, expected, check, focused, read_marks):
    env = {k: v for k, v in os.environ.items() if not k.startswith("LC_")}
    env.update(settings)

    def steps(program):
        items = open_menu_items(program, focused)
        check(items == expected, f"{what}menu {items!r}")
        program.press("Escape")
        if read_marks:
            entry = entries_by_name(program.window)[AREA_ENTRY]
            Atspi.EditableText.set_text_contents(entry, MARKED)
            wait_for(lambda: Atspi.Text.get_text(entry, 0, -1) == MARKED, "the marked text in the entry")
            for offset in (0, 1, 2):
                read = Atspi.Text.get_text_at_offset(entry, offset, Atspi.TextBoundaryType.CHAR)
                check((read.content, read.start_offset, read.end_offset) == (MARKED[:3], 0, 3),
                      f"character at {offset}: {read.content!r} {read.start_offset}-{read.end_offset}")

    what = " ".join(f"{k}={v}" for k, v in settings.items()) + ": "
    run_program(path, send_close, check, steps, env, what)


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    started = time.monotonic()
    check = Checks()
    Atspi.init()
    focused = FocusedItems()  # before the program starts: Qt sends only what someone listens to
    for index, (settings, expected) in enumerate(LANGUAGES):
        run(argv[1], argv[2], settings, expected, check, focused, read_marks=index == 0)
    print(f"{check.passed} passed, {len(check.failures)} failed in {time.monotonic() - started:.1f} s")
    return 1 if check.failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
