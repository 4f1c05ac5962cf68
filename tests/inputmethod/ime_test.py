#!/usr/bin/python3
"""A real input method (IBus) typing into a tag control that has the focus (the classic control
with its editor closed, the Qt widget with its editor open, as the focus arriving leaves it), the
keys sent with xdotool; tags and the editor read over AT-SPI, a composition's picture from the
screen.

    ime-session.sh [--engine ENGINE] /usr/bin/python3 ime_test.py PROGRAM [--edit-box] [--scenario NAME]

Scenarios:
  hangul       (engine hangul, the default) the syllable being composed shows in the editor that
               opens for it, and the keys of 한글 then Enter make the one tag 한글: the engine
               commits the syllable and passes the Enter on. With --edit-box (quorilTest: its edit
               box mirrors the list as delimited text), an edit box must read 한글 too.
  anthy        (engine anthy, tagedit_window) romaji n i h o n composes にほん, Space converts it,
               Enter confirms 日本: the Enter is the input method's, the editor holds 日本 and no
               tag is made; the next Enter makes the tag 日本.
  suggestions  (engine hangul, tagedit_window, started here with --suggest) the suggestions' popup
               follows the committed text: nothing for a composition, 한글 and 한국 once 한 is
               committed as the next syllable starts; the popup opening and filtering ends no
               composition: g k s r m f then Enter make the tag 한글, d k s s u d then Enter the
               tag 안녕 (offered meanwhile); a click on 한국 while ㄱ composes after 한 picks it,
               the ended ㄱ typing nothing; g k s then Down commits 한 and makes 한국어 current,
               Enter picks it.
  marked       (engine hangul, tagedit_window, started here with --tags 한글) Left marks the tag
               and the editor closes; a composition started there opens the editor and goes on
               in it whole: d k s s u d then Enter make the tag 안녕 after 한글.
"""

import collections
import os
import subprocess
import sys
import threading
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
# Columns a committed Hangul syllable inks at the least: with the composition after it, more.
SYLLABLE_INKED_COLUMNS = 9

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


def inked_for(text):
    """Columns a committed text inks at the least, besides the composition after it: a Hangul
    syllable inks about a dozen."""
    return SYLLABLE_INKED_COLUMNS * len(text)


def state_of(node):
    states = node.getState()
    return {"showing": states.contains(pyatspi.STATE_SHOWING), "focused": states.contains(pyatspi.STATE_FOCUSED)}


class Program:
    """The program under test, started here, with its standard output kept line by line."""

    def __init__(self, program, *arguments):
        self.name = os.path.basename(program)
        self.process = subprocess.Popen([program, *arguments], stdout=subprocess.PIPE, text=True, encoding="utf-8")
        self._lines = []
        self._lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for line in self.process.stdout:
            with self._lock:
                self._lines.append(line.rstrip("\n"))

    def lines(self):
        with self._lock:
            return list(self._lines)


class Field:
    """The tag control as AT-SPI shows it: the tag list and the inline editor."""

    def __init__(self, program):
        app = settle(f"{program.name} on the accessibility bus", lambda: application(program.name),
                     lambda a: a is not None)
        self.app = app
        window = settle("its window", lambda: first(app, lambda n: n.getRole() in WINDOW_ROLES),
                        lambda w: w is not None)
        self.tag_list = settle("the tag list", lambda: first(window, lambda n: n.getRole() == pyatspi.ROLE_LIST),
                               lambda t: t is not None)
        # The control keeps its editor among its items; the Qt widget holds the list and its
        # editor side by side, and takes the focus itself.
        is_text = lambda n: "Text" in pyatspi.listInterfaces(n)
        self.editor = settle("the inline editor",
                             lambda: first(self.tag_list, is_text) or first(self.tag_list.parent, is_text),
                             lambda e: e is not None)
        self.control = self.tag_list if first(self.tag_list, is_text) is not None else self.tag_list.parent

        # No window manager gives the window the keyboard: it is given by hand.
        found = subprocess.run(["xdotool", "search", "--sync", "--name", f"^{window.name}$"],
                               check=True, capture_output=True, text=True).stdout.split()
        subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True)

        if self.control is self.tag_list:
            # Where the classic control starts: it has the focus itself, its editor closed.
            settle("the control focused with its editor closed",
                   lambda: (state_of(self.control)["focused"], state_of(self.editor)["showing"]),
                   lambda s: s == (True, False))
        else:
            # The Qt widget: the focus arriving finds its editor open, as a line edit's caret.
            settle("the widget's editor open and focused", lambda: state_of(self.editor),
                   lambda s: s == OPEN_AND_FOCUSED)

    def tags(self):
        return tag_names(self.tag_list)

    def editor_state(self):
        """Whether the editor is open and focused, its text, its caret and the tags."""
        return (state_of(self.editor), text_of(self.editor), self.editor.queryText().caretOffset, self.tags())

    def composing(self, what, text="", tags=()):
        """Waits for a composition shown in the open, focused editor after the committed text
        (empty unless told), with the tags told and no other."""
        least = inked_for(text) + MIN_INKED_COLUMNS
        seen = settle(f"the composition {what} shown in the open, focused editor after {text!r}, the tags {list(tags)}",
                      lambda: (state_of(self.editor), text_of(self.editor), inked_columns(self.editor), self.tags()),
                      lambda s: s[0] == OPEN_AND_FOCUSED and s[1] == text and s[2] >= least
                      and s[3] == list(tags))
        print(f"composing {what}: the editor is open and focused, its text {text!r}, {seen[2]} columns inked")


OPEN_AND_FOCUSED = {"showing": True, "focused": True}


def hangul(field, program, edit_box):
    # g k: the input method composes 하 and commits nothing yet. The editor (opening for it in
    # the classic control) has the focus and shows the composition, while its text is still empty.
    keys("g", "k")
    field.composing("하")

    # s r m f Enter: 한 is committed when r starts the next syllable, 글 on Enter, which then
    # accepts the tag.
    keys("s", "r", "m", "f", "Return")
    settle("the one tag 한글", field.tags, lambda names: names == ["한글"])
    print("tags read over AT-SPI:", field.tags())
    if edit_box:
        edit_box_showing(field.app, "한글")
        print("the edit box reads over AT-SPI: 한글")


def anthy(field, program, edit_box):
    # Romaji: the input method composes にほん in the editor that opens for it.
    keys("n", "i", "h", "o", "n")
    field.composing("にほん")

    # Space converts the composition (to 日本), and the Enter after it confirms the conversion:
    # both are the input method's. The editor holds the committed 日本 (had the Space not been
    # the input method's, the Enter would have committed にほん), and no tag is made. Left then
    # moves the caret into it: once the caret has moved, the Enter before it has been dealt with
    # in full.
    keys("space", "Return", "Left")
    seen = settle("日本 confirmed into the editor, the caret moved into it, no tag",
                  field.editor_state, lambda s: s == (OPEN_AND_FOCUSED, "日本", 1, []))
    print(f"after Space, Enter and Left: the editor reads {seen[1]!r}, caret at {seen[2]}, tags {seen[3]}")

    # The next Enter is the control's: 日本 becomes the tag.
    keys("Return")
    settle("the one tag 日本 and the editor empty", lambda: (field.tags(), text_of(field.editor)),
           lambda s: s == (["日本"], ""))
    print("tags read over AT-SPI:", field.tags())


SUGGESTED = "한글,한국,한국어,안녕,日本,日本語"


def popup_told(program, start=0):
    """What the program told of the popup since line start: what it offers, or that it closed."""
    return [line for line in program.lines()[start:] if line.startswith("popup")]


def row_of(program, word):
    """Where on the screen the popup's row of word was last told to be."""
    told = [line for line in program.lines() if line.startswith(f"row {word} at ")]
    assert told, f"no row {word} told: {program.lines()}"
    x, y = told[-1].rsplit(" ", 1)[1].split(",")
    return x, y


def suggestions(field, program, edit_box):
    # A composition is no text yet: nothing is offered for it.
    keys("g", "k", "s")
    field.composing("한")
    assert popup_told(program) == [], program.lines()

    # r commits 한 and starts the next syllable: the popup offers what 한 begins.
    start = len(program.lines())
    keys("r")
    settle("the popup offering 한글, 한국 and 한국어", lambda: popup_told(program, start),
           lambda told: "popup: 한글,한국,한국어" in told)

    # m f: the syllable goes on composing in the editor while the popup stays open; the keyboard
    # never left the window, so nothing ended the composition (no 한ㄱ, no popup closing).
    keys("m", "f")
    field.composing("글", text="한")
    told = popup_told(program, start)
    assert told == ["popup: 한글,한국,한국어"], told
    print("after g k s r m f the program tells:", told)

    # Enter: the engine commits 글 and passes the Enter on, which ends the tag as typed (no
    # suggestion is current).
    keys("Return")
    settle("the one tag 한글, the editor empty, the popup closed",
           lambda: (field.tags(), text_of(field.editor), popup_told(program)[-1:]),
           lambda s: s == (["한글"], "", ["popup closed"]))
    print("tags read over AT-SPI:", field.tags())

    # 안녕: 안 is committed as ㄴ starts the next syllable, the popup offers 안녕, and 녕 composes
    # whole under it.
    start = len(program.lines())
    keys("d", "k", "s", "s", "u", "d")
    field.composing("녕", text="안", tags=["한글"])
    told = popup_told(program, start)
    assert told == ["popup: 안녕"], told
    keys("Return")
    settle("the tags 한글 and 안녕", field.tags, lambda names: names == ["한글", "안녕"])
    print("tags read over AT-SPI:", field.tags())

    # A click on 한국 while ㄱ composes after 한: the pick replaces the typed text, composition and
    # all. The engine, told to end the composition, commits ㄱ; that types nothing, and the next
    # keys compose afresh.
    start = len(program.lines())
    keys("g", "k", "s", "r")
    settle("the popup offering 한국 and 한국어", lambda: popup_told(program, start),
           lambda told: "popup: 한국,한국어" in told)
    field.composing("ㄱ", text="한", tags=["한글", "안녕"])
    subprocess.run(["xdotool", "mousemove", *row_of(program, "한국"), "click", "1"], check=True)
    settle("the tags 한글, 안녕 and the clicked 한국", field.tags, lambda names: names == ["한글", "안녕", "한국"])
    keys("d", "k")
    field.composing("아", tags=["한글", "안녕", "한국"])
    keys("BackSpace", "BackSpace")
    settle("the composition taken back, the editor empty", lambda: (text_of(field.editor), inked_columns(field.editor)),
           lambda s: s[0] == "" and s[1] < MIN_INKED_COLUMNS)

    # Down with 한 composed: the engine commits it and passes the Down on; the popup offers 한국어
    # alone (the others are tags already), Down makes it current and Enter picks it.
    keys("g", "k", "s")
    field.composing("한", tags=["한글", "안녕", "한국"])
    start = len(program.lines())
    keys("Down")
    settle("the popup offering 한국어", lambda: popup_told(program, start), lambda told: "popup: 한국어" in told)
    keys("Return")
    settle("the picked 한국어 after the others, the editor empty, the popup closed",
           lambda: (field.tags(), text_of(field.editor), popup_told(program)[-1:]),
           lambda s: s == (["한글", "안녕", "한국", "한국어"], "", ["popup closed"]))
    print("tags read over AT-SPI:", field.tags())


def marked(field, program, edit_box):
    # Left marks the tag: the keys are the tag's, and the editor closes.
    keys("Left")
    settle("the editor closed", lambda: state_of(field.editor)["showing"], lambda showing: not showing)

    # d k: the first key's composition opens the editor and goes on there, nothing committed.
    keys("d", "k")
    field.composing("아", tags=["한글"])

    # s s u d: 안 committed as ㄴ starts 녕; Enter commits 녕 and ends the tag.
    keys("s", "s", "u", "d")
    field.composing("녕", text="안", tags=["한글"])
    keys("Return")
    settle("the tags 한글 and 안녕", field.tags, lambda names: names == ["한글", "안녕"])
    print("tags read over AT-SPI:", field.tags())


# Each scenario and the arguments it starts the program with.
SCENARIOS = {"hangul": (hangul, []), "anthy": (anthy, []), "suggestions": (suggestions, ["--suggest", SUGGESTED]),
             "marked": (marked, ["--tags", "한글"])}


def main(program_path, *options):
    edit_box = "--edit-box" in options
    scenario = options[options.index("--scenario") + 1] if "--scenario" in options else "hangul"
    if scenario not in SCENARIOS:
        raise SystemExit(f"no scenario {scenario!r}: {', '.join(SCENARIOS)}")
    run, arguments = SCENARIOS[scenario]
    Gdk.init([])
    program = Program(program_path, *arguments)
    try:
        run(Field(program), program, edit_box)
        return 0
    finally:
        stop(program.process)


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
