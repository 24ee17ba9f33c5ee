"""The toplevel windows in sway's tree (swaymsg -t get_tree on standard input),
one line each: pid, app_id, focused, x, y, width, height of the content in
layout coordinates, and the title.

    swaymsg -t get_tree | SwayWindows.py
"""
import json
import sys


def windows(node):
    for child in node.get("nodes", []) + node.get("floating_nodes", []):
        if child.get("pid"):
            yield child
        yield from windows(child)


for window in windows(json.load(sys.stdin)):
    rect, content = window["rect"], window["window_rect"]
    print(window["pid"], window.get("app_id") or "-", str(window["focused"]).lower(), rect["x"] + content["x"],
          rect["y"] + content["y"], content["width"], content["height"], window.get("name") or "")
