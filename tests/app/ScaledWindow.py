"""Checks a screenshot of the window at a display scale against one at scale 1.

The screenshot at scale 1 is the reference: its chart is the ideal drawing in
logical pixels. At scale r the window must be r times as large, its controls
where the scaled form puts them, the result labels clipped at their scaled
40 pixels, and the chart the same drawing at device resolution: every device
pixel near where the reference scaled by r has its colour, and
not the reference merely blown up.

    ScaledWindow.py REFERENCE.png SHOT.png RATIO [--live-change]

With --live-change the scale changed while the window ran: what was drawn
before is the stretched earlier drawing, so a curve drawn after the change
exactly over an earlier one may leave a thin fringe of it beside it. Ink is
then only required to lie near ink of the scaled drawing, of any colour.
"""
import collections
import fractions
import math
import subprocess
import sys

from FormGeometry import CHART, ENTRIES, NEXT_COLUMN, RESULT_LEFT, RESULT_ROWS, RESULT_WIDTH, WINDOW


class Image:
    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True, text=True)
        self.width, self.height = map(int, size.stdout.split())
        raw = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout
        self.rows = [[tuple(raw[(y * self.width + x) * 3:(y * self.width + x) * 3 + 3]) for x in range(self.width)]
                     for y in range(self.height)]

    def at(self, x, y):
        return self.rows[y][x]

    def valid(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height


failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
    return condition


def chart_origin(shot, ratio, background):
    """The device pixel where the white chart starts, searched near its scaled place."""
    want_x, want_y = CHART[0] * ratio, CHART[1] * ratio
    best = None
    for y in range(int(want_y) - 2, int(want_y) + 3):
        for x in range(int(want_x) - 2, int(want_x) + 3):
            inside = shot.at(x + 3, y + 3) == (255, 255, 255) or shot.at(x + 3, y + 3) != background
            if (shot.at(x, y) != background and shot.at(x - 1, y) == background and shot.at(x, y - 1) == background
                    and inside):
                best = (x, y)
                break
        if best:
            break
    return best


def main():
    reference, shot, ratio = Image(sys.argv[1]), Image(sys.argv[2]), float(sys.argv[3])
    live_change = sys.argv[4:] == ["--live-change"]
    background = reference.at(5, 5)

    check((reference.width, reference.height) == WINDOW, f"reference window {reference.width}x{reference.height}")
    check(abs(shot.width - WINDOW[0] * ratio) < 1 and abs(shot.height - WINDOW[1] * ratio) < 1,
          f"window {shot.width}x{shot.height} is not {WINDOW[0]}x{WINDOW[1]} scaled by {ratio}")

    # Entries: white inside their right end, background just outside it.
    for left, top, width, height in ENTRIES:
        middle = int((top + height / 2) * ratio)
        check(shot.at(int((left + width - 4) * ratio), middle) == (255, 255, 255),
              f"entry at {left},{top} is not white at its scaled right end")
        check(shot.at(int((left + width + 3) * ratio), middle) == background,
              f"entry at {left},{top} reaches beyond its scaled right edge")
        check(shot.at(int((left - 3) * ratio), middle) == background,
              f"entry at {left},{top} starts before its scaled left edge")

    # Result labels: text within the scaled 40 pixels, nothing after them.
    for top in RESULT_ROWS:
        rows = range(int(top * ratio), int((top + 13) * ratio))
        inked = [(x, y) for y in rows for x in range(int(RESULT_LEFT * ratio), int((RESULT_LEFT + RESULT_WIDTH) * ratio))
                 if shot.at(x, y) != background]
        check(inked, f"result label at row {top} shows no text")
        after = [(x, y) for y in rows
                 for x in range(int((RESULT_LEFT + RESULT_WIDTH) * ratio) + 1, int(NEXT_COLUMN * ratio) - 1)
                 if shot.at(x, y) != background]
        check(not after, f"result label at row {top} draws beyond its scaled 40 pixels, at {after[:3]}")

    origin = chart_origin(shot, ratio, background)
    if not check(origin, f"no chart near {CHART[0] * ratio},{CHART[1] * ratio}"):
        return report()
    ox, oy = origin
    width, height = round(CHART[2] * ratio), round(CHART[3] * ratio)
    logical = [[reference.at(CHART[0] + x, CHART[1] + y) for x in range(CHART[2])] for y in range(CHART[3])]

    def scaled(x, y):  # the reference chart stretched by nearest pixels
        return logical[min(CHART[3] - 1, int((y + 0.5) / ratio))][min(CHART[2] - 1, int((x + 0.5) / ratio))]

    # The grid below the curves: nine verticals equally wide, each where the
    # stretched drawing has it.
    row = int(237.5 * ratio)
    runs, start = [], None
    for x in range(width + 1):
        black = x < width and shot.at(ox + x, oy + row) == (0, 0, 0)
        if black and start is None:
            start = x
        if not black and start is not None:
            runs.append((start, x - start))
            start = None
    pen = max(1, math.floor(ratio + 0.5))
    check(len(runs) == 9 and all(w == pen for _, w in runs), f"grid lines at row {row}: {runs}, not nine {pen} wide")
    check(all(abs(x - grid * ratio) <= 1 for (x, _), grid in zip(runs, range(40, 400, 40))),
          f"grid lines at {[x for x, _ in runs]}, not at 40, 80, ... 360 scaled")

    # A sloping line may differ from the stretched one by the logical line's
    # rounding of half a logical pixel, the device line's own rounding and
    # its round tip.
    reach = range(-(math.ceil(ratio) + 1), math.ceil(ratio) + 2)
    # Ink of each colour lies near ink of that colour in the stretched drawing,
    # and ink of the stretched drawing near ink on the screen (where two lines
    # merge at 1x, white may show between them at device resolution).
    white, black = (255, 255, 255), (0, 0, 0)
    far, missing, differing = [], [], 0
    for y in range(height):
        for x in range(width):
            colour, ideal = shot.at(ox + x, oy + y), scaled(x, y)
            differing += colour != ideal
            if colour == ideal:
                continue
            around = [(x + dx, y + dy) for dy in reach for dx in reach if 0 <= x + dx < width and 0 <= y + dy < height]
            # Black crosses are drawn last; at 1x they may hide a curve that
            # shows beside the thinner-looking cross at device resolution.
            if colour != white and not any(scaled(ax, ay) in (colour, black) for ax, ay in around):
                if not (live_change and any(scaled(ax, ay) != white for ax, ay in around)):
                    far.append((x, y, colour))
            if ideal != white and all(shot.at(ox + ax, oy + ay) == white for ax, ay in around):
                missing.append((x, y, ideal))
    check(not far, f"{len(far)} chart pixels are not where the scaled drawing has their colour, e.g. {far[:3]}")
    check(not missing, f"{len(missing)} pixels of the scaled drawing have no ink near them, e.g. {missing[:3]}")
    check(shot.at(ox + width, oy + height // 2) == background and shot.at(ox + width - 1, oy + height // 2) != background,
          "the chart is not exactly the scaled 400 pixels wide")
    # Sharp, not blown up: the edges of the curves fall between the scaled logical pixels.
    check(differing > 200, f"the chart is the logical bitmap blown up ({differing} pixels differ)")
    # Where a chart pixel of the stretched drawing ends, a blown-up drawing has
    # its edges only: at a ratio p/q on q of every p device columns and rows.
    # At device resolution edges fall on all of them.
    p = fractions.Fraction(ratio).limit_denominator(8).numerator
    residues = collections.Counter()
    for y in range(1, height):
        for x in range(1, width):
            here = shot.at(ox + x, oy + y)
            residues[("column", x % p)] += here != shot.at(ox + x - 1, oy + y)
            residues[("row", y % p)] += here != shot.at(ox + x, oy + y - 1)
    rare = [key for key in [(axis, r) for axis in ("column", "row") for r in range(p)] if residues[key] < 20]
    check(not rare, f"edges never or seldom fall on device {rare} modulo {p}: {dict(residues)}")
    if ratio == int(ratio):
        r = int(ratio)
        mixed = sum(1 for by in range(0, height, r) for bx in range(0, width, r)
                    if len({shot.at(ox + bx + dx, oy + by + dy) for dy in range(r) for dx in range(r)}) > 1)
        check(mixed > 100, f"only {mixed} aligned {r}x{r} blocks are mixed")
    return report()


def report():
    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
