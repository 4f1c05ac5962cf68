#!/usr/bin/python3
"""Korean typed through a real input method (IBus with its Hangul engine) into a tag control
that has the focus with its editor closed: the syllable being composed shows in the editor that
opens for it, and the keys of 한글 then Enter make the one tag 한글. Tags and the editor are read
over AT-SPI, the composition's picture from the screen.

    ime-session.sh /usr/bin/python3 ime_test.py PROGRAM [--edit-box]

With --edit-box (quorilTest: its edit box mirrors the list as delimited text), an edit box must
read 한글 too.
"""

import collections
import os
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accessibility"))

import gi  # noqa: E402

gi.require_version("Gdk", "3.0")
from gi.repository import Gdk  # noqa: E402

import pyatspi  # noqa: E402
from atspi_test import STUCK_AFTER_SECONDS, application, edit_box_showing, first, stop, tag_names, text_of  # noqa: E402

# Columns of the editor that show ink besides its background: a caret alone inks one or two,
# a composed Hangul syllable with its underline many more.
MIN_INKED_COLUMNS = 6

# What a top-level Qt window shows as, depending on its kind.
WINDOW_ROLES = (pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER, pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)


def settle(what, probe, accept):
    """Asks probe until accept takes its answer; fails with the last answer seen."""
    deadline = time.monotonic() + STUCK_AFTER_SECONDS
    seen = None
    while time.monotonic() < deadline:
        seen = probe()
        if accept(seen):
            return seen
        time.sleep(0.1)
    raise AssertionError(f"{what}: not within {STUCK_AFTER_SECONDS} s; last seen {seen!r}")


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def inked_columns(component):
    """How many pixel columns of component, as the screen shows it, differ clearly from its
    most common colour (its background)."""
    x, y, width, height = component.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    if width <= 2 or height <= 2:
        return 0
    pixbuf = Gdk.pixbuf_get_from_window(Gdk.get_default_root_window(), x + 1, y + 1, width - 2, height - 2)
    if pixbuf is None:
        return 0
    pixels, stride, channels = pixbuf.get_pixels(), pixbuf.get_rowstride(), pixbuf.get_n_channels()
    w, h = pixbuf.get_width(), pixbuf.get_height()

    def colour(col, row):
        at = row * stride + col * channels
        return tuple(pixels[at:at + 3])

    background = collections.Counter(colour(c, r) for r in range(h) for c in range(w)).most_common(1)[0][0]
    return sum(1 for c in range(w)
               if any(max(abs(a - b) for a, b in zip(colour(c, r), background)) > 96 for r in range(h)))


def state_of(node):
    states = node.getState()
    return {"showing": states.contains(pyatspi.STATE_SHOWING), "focused": states.contains(pyatspi.STATE_FOCUSED)}


def main(program, *options):
    edit_box = "--edit-box" in options
    Gdk.init([])
    process = subprocess.Popen([program])
    try:
        name = os.path.basename(program)
        app = settle(f"{name} on the accessibility bus", lambda: application(name), lambda a: a is not None)
        window = settle("its window", lambda: first(app, lambda n: n.getRole() in WINDOW_ROLES),
                        lambda w: w is not None)
        tag_list = settle("the tag list", lambda: first(window, lambda n: n.getRole() == pyatspi.ROLE_LIST),
                          lambda t: t is not None)
        # The control keeps its editor among its items; the Qt widget holds the list and its
        # editor side by side, and takes the focus itself.
        is_text = lambda n: "Text" in pyatspi.listInterfaces(n)
        editor = settle("the inline editor",
                        lambda: first(tag_list, is_text) or first(tag_list.parent, is_text),
                        lambda e: e is not None)
        field = tag_list if first(tag_list, is_text) is not None else tag_list.parent

        # No window manager gives the window the keyboard: it is given by hand.
        found = subprocess.run(["xdotool", "search", "--sync", "--name", f"^{window.name}$"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)

        # Where the issue starts: the control itself has the focus, its editor closed.
        settle("the control focused with its editor closed",
               lambda: (state_of(field)["focused"], state_of(editor)["showing"]), lambda s: s == (True, False))

        # g k: the input method composes 하 and commits nothing yet. The editor opens, takes the
        # focus and shows the composition, while its text is still empty.
        keys("g", "k")
        seen = settle("the composition 하 shown in the open, focused editor",
                      lambda: (state_of(editor), text_of(editor), inked_columns(editor)),
                      lambda s: s[0] == {"showing": True, "focused": True} and s[1] == ""
                      and s[2] >= MIN_INKED_COLUMNS)
        print(f"composing: the editor is open and focused, its text empty, {seen[2]} columns inked")

        # s r m f Enter: 한 is committed when r starts the next syllable, 글 on Enter, which then
        # accepts the tag.
        keys("s", "r", "m", "f", "Return")
        settle("the one tag 한글", lambda: tag_names(tag_list), lambda names: names == ["한글"])
        print("tags read over AT-SPI:", tag_names(tag_list))
        if edit_box:
            edit_box_showing(app, "한글")
            print("the edit box reads over AT-SPI: 한글")
        return 0
    finally:
        stop(process)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
