#!/usr/bin/python3
"""Tags dragged with the real pointer (xdotool on an X server) out of a TagEdit: released over
another TagEdit, over a line edit in the same window or off the window, the tag stays where it
was, and the first field draws no drop place while the pointer is outside it; back over the
field before the release, the tag drops there.

    a11y-session.sh /usr/bin/python3 drag_test.py PROGRAM

PROGRAM is tagedit_drag_window (tests/pointer/DragWindow.cpp), which says where to point and
what its fields hold after each release. The first field's pictures are read from the screen.
"""

import os
import subprocess
import sys
import threading
import time

import gi

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))
from atspi_test import STUCK_AFTER_SECONDS, stop  # noqa: E402

UNMOVED = "a,b,c,d | x,y"


def settle(what, probe, accept):
    """Asks probe until accept takes its answer; fails with the last answer seen."""
    deadline = time.monotonic() + STUCK_AFTER_SECONDS
    seen = None
    while time.monotonic() < deadline:
        seen = probe()
        if accept(seen):
            return seen
        time.sleep(0.05)
    raise AssertionError(f"{what}: not within {STUCK_AFTER_SECONDS} s; last seen {seen!r}")


class Program:
    """The window, started here, with what it tells on its standard output."""

    def __init__(self, path):
        self.name = os.path.basename(path)
        self.process = subprocess.Popen([path], stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        found = subprocess.run(["xdotool", "search", "--sync", "--name", "^TagEdit drag window$"],
                               check=True, capture_output=True, text=True).stdout.split()
        # No window manager gives the window the keyboard: it is given by hand.
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)
        self.places = {}
        settle("the places to point at", lambda: self._with("area "), lambda lines: lines)
        for line in self.lines():
            words = line.split()
            if words[0] == "place":
                self.places[words[1]] = (int(words[2]), int(words[3]))
            elif words[0] == "area":
                self.area = tuple(int(w) for w in words[1:5])

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n"))

    def lines(self):
        with self._lock:
            return list(self._lines)

    def _with(self, start):
        return [line for line in self.lines() if line.startswith(start)]

    def wait_for(self, what, start, count):
        """Waits until the program has told `count` lines that begin with `start`; the last."""
        return settle(what, lambda: self._with(start), lambda lines: len(lines) >= count)[count - 1]

    def picture(self):
        """The first field as the screen shows it."""
        x, y, width, height = self.area
        pixbuf = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x, y, width, height)
        return bytes(pixbuf.get_pixels()) if pixbuf is not None else b""

    def pixels_changed(self, before):
        """How many pixels of the first field differ from the picture `before`."""
        now = self.picture()
        if len(now) != len(before):
            return -1
        return sum(1 for i in range(0, len(now), 3) if now[i:i + 3] != before[i:i + 3])

    def steady_picture(self):
        """The first field once two pictures a moment apart agree: nothing left to paint."""
        def twice():
            first = self.picture()
            time.sleep(0.2)
            return first, self.picture()
        return settle("the first field painted", twice, lambda pair: pair[0] and pair[0] == pair[1])[0]


class Pointer:
    """The real pointer, through the X server's test extension; each step waited for until the
    program has seen it."""

    def __init__(self, program):
        self.program = program
        self.presses = 0
        self.releases = 0
        # Away from the window first, so that the first move into it is one (a move to where the
        # pointer is already moves nothing, and xdotool would wait for it).
        x, y, width, height = program.area
        self.at = None
        self.move(x + width + 100, y + height + 300, seen=False)

    def move(self, x, y, seen=True):
        if (x, y) == self.at:
            return
        subprocess.run(["xdotool", "mousemove", "--sync", str(x), str(y)], check=True)
        self.at = (x, y)
        if seen:
            settle(f"the move to {x},{y} seen", self.program.lines, lambda lines: f"moved {x} {y}" in lines)

    def to(self, place, dx=0, dy=0):
        x, y = self.program.places[place]
        self.move(x + dx, y + dy)

    def press(self):
        subprocess.run(["xdotool", "mousedown", "1"], check=True)
        self.presses += 1
        self.program.wait_for("the press handled", "pressed", self.presses)

    def release(self):
        subprocess.run(["xdotool", "mouseup", "1"], check=True)
        self.releases += 1
        return self.program.wait_for("the release handled", "released ", self.releases)[len("released "):]


def off_the_window(program):
    x, y, width, height = program.area
    return x + width + 200, y + 400


def run(path, scenario):
    """Starts the window, lets `scenario` drag with the pointer, and ends the window."""
    program = Program(path)
    try:
        scenario(program, Pointer(program))
    finally:
        stop(program.process)


def released_over_the_other_fields(path):
    # d over the other TagEdit's first tag, where the first field's own first tag would be.
    for tag, target, name in (("first.tag3", "second.tag0", "another TagEdit"), ("first.tag0", "line", "a line edit")):
        def scenario(program, pointer, tag=tag, target=target):
            pointer.to(tag)
            pointer.press()
            pointer.to(tag, 1, 1)
            pointer.to(target)
            return pointer.release()
        lists = []
        run(path, lambda program, pointer: lists.append(scenario(program, pointer)))
        assert lists == [UNMOVED], f"released over {name}: {lists[0]!r}, expected {UNMOVED!r}"
        print(f"a tag released over {name}: the lists stay {lists[0]}")


def released_off_the_window(path):
    def scenario(program, pointer):
        pointer.to("first.tag1")
        pointer.press()
        pointer.to("first.tag1", 1, 1)
        pointer.move(*off_the_window(program))
        lists = pointer.release()
        assert lists == UNMOVED, f"released off the window: {lists!r}, expected {UNMOVED!r}"
        print(f"a tag released off the window: the lists stay {lists}")
    run(path, scenario)


def no_drop_place_outside(path):
    def scenario(program, pointer):
        pointer.to("first.tag0")
        pointer.press()
        before = program.steady_picture()
        # Inside: the drop place before d is drawn.
        pointer.to("first.before3")
        settle("a drop place drawn with the pointer over the field (pixels changed)",
               lambda: program.pixels_changed(before), lambda changed: changed > 0)
        # Outside, over the other widgets and off the window: none, the field as before the drag.
        for place in ("second.tag1", "line"):
            pointer.to(place)
            settle(f"no drop place with the pointer over {place} (pixels changed)",
                   lambda: program.pixels_changed(before), lambda changed: changed == 0)
        pointer.move(*off_the_window(program))
        settle("no drop place with the pointer off the window (pixels changed)",
               lambda: program.pixels_changed(before), lambda changed: changed == 0)
        print("no drop place drawn while the pointer is over the other widgets or off the window")
        # Back over the field: the tag drops where it is released.
        pointer.to("first.before3")
        settle("the drop place drawn again (pixels changed)", lambda: program.pixels_changed(before),
               lambda changed: changed > 0)
        lists = pointer.release()
        assert lists == "b,c,a,d | x,y", f"dropped before d after going out: {lists!r}"
        print(f"back over the field, a dropped before d: {lists}")
    run(path, scenario)


def main():
    path = sys.argv[1]
    released_over_the_other_fields(path)
    released_off_the_window(path)
    no_drop_place_outside(path)
    print("PASS")


if __name__ == "__main__":
    main()
