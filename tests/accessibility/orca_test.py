#!/usr/bin/python3
"""What Orca itself says while a user works TagEdits from the keyboard: keys are sent to the
window with xdotool, and after each step the phrases Orca spoke are looked for among the SPEECH
OUTPUT lines of its debug log: those that must be heard (in order, where the order matters),
those heard once only, those that must not be heard.

    orca-session.sh [--ime ENGINE] /usr/bin/python3 orca_test.py [--steps NAME] PATH/TO/tagedit_speech_window

Step tables (--steps):
  keyboard  (the default) typing, refusals, removals, the mark, the selection, the focus moving
            in and out, suggestions opening and closing mid-word, and a model's disabled row
  ime       (under IBus with the Hangul engine: orca-session.sh --ime hangul) a tag typed
            through the input method, then the same tag again: the refusal is said, and not the
            refused text's selection being deleted

Waiting goes by what Orca and the program do, not by the clock: a step waits for what it
expects for as long as Orca works (its debug log grows), and ends once Orca has been idle for a
moment after it. When Orca falls idle without having said it, the program is asked whether it
has handled the keys (a ping it answers once every event sent before is handled, and what they
set going); once it has, and Orca stays idle after the answer, the step is over and fails with
what Orca said instead. A step during which Orca stays idle and the program does not answer is
stuck; it fails with what was heard, whether Orca saw the keys, whether Orca and the program
still run, and what Orca logged last.
"""

import argparse
import glob
import os
import re
import signal
import subprocess
import sys
import threading
import time

# How long Orca may stay idle (its log not growing) while a step still waits for what it
# expects, before the step counts as stuck. Idle, not in all: a busy machine slows Orca down,
# and a step waits as long as Orca works on it.
STUCK_AFTER_SECONDS = float(os.environ.get("ORCA_TEST_STUCK_AFTER", "90"))
# A step is over once Orca has logged nothing for this long after what was expected, so that
# what it says late is not heard as the next step's speech.
QUIET_SECONDS = 1.5
# Once the program has handled the keys, how long Orca stays idle before a step missing a phrase
# is over: what the program told is on its way through the accessibility bus meanwhile. A step
# that passes never waits for it.
FINISHED_AFTER_SECONDS = 10

HINT = "Type a tag, then Enter"
EDITOR_ROLE = ("text", "entry")  # how Orca names a line edit's role


class Said:
    """A phrase that must be a whole utterance (ignoring case and blanks): a key's echo, "c ",
    is no part of another utterance."""

    def __init__(self, text):
        self.text = text.strip().lower()

    def __repr__(self):
        return f"Said({self.text!r})"


def typed(text):
    """What Orca echoes of typed characters, in order."""
    return [Said(c) for c in text]


class Step:
    """Keys, and what Orca must and must not say after them.

    keys: ("key", XDOTOOL KEY NAME) or ("type", TEXT); each is sent once Orca has done with the
    one before. hear: phrases (a substring of an utterance, ignoring case; a tuple: any one of
    them; Said: a whole utterance); in_order: they must come in that order. once: phrases said
    exactly once. never: phrases that must not be heard. moves_focus: the keys move the
    keyboard's focus (no other step may). shows: lines the program prints meanwhile, in order."""

    def __init__(self, name, keys, hear=(), in_order=False, once=(), never=(), moves_focus=False, shows=()):
        self.name = name
        self.keys = keys
        self.hear = list(hear)
        self.in_order = in_order
        self.once = list(once)
        self.never = list(never)
        self.moves_focus = moves_focus
        self.shows = list(shows)


def key(*names):
    return [("key", n) for n in names]


def text(string):
    return [("type", string)]


KEYBOARD = [
    Step("Tab from the name field", key("Tab"), ["Tags", EDITOR_ROLE, HINT], moves_focus=True),
    Step("alpha Return", text("alpha") + key("Return"), ["alpha added, 1 tag"], never=["Tag form"]),
    Step("beta Return", text("beta") + key("Return"), ["beta added, 2 tags"], never=["Tag form"]),
    Step("gamma Return", text("gamma") + key("Return"), ["gamma added, 3 tags"], never=["Tag form"]),
    Step("alpha Return again", text("alpha") + key("Return"), ["alpha is already a tag"],
         never=["alpha added", "Tag form"]),
    Step("BackSpace over the refused text", key("BackSpace"), [], never=["removed"]),
    # Orca speaks where the mark goes, Shift or not: the words say what was selected.
    Step("Shift+Left selects the last tag", key("shift+Left"), ["gamma selected", "gamma"], in_order=True),
    Step("Shift+Left again", key("shift+Left"), ["beta selected", "beta"], in_order=True,
         never=["gamma selected"]),
    Step("Shift+Right takes it back", key("shift+Right"), ["beta not selected", "gamma"], in_order=True),
    Step("Ctrl+A selects every tag", key("ctrl+a"), ["3 tags selected"]),
    Step("Escape clears the selection", key("Escape"), ["Selection cleared"]),
    Step("End back to the editor", key("End"), ["Tags", HINT]),
    Step("Left marks the last tag", key("Left"), ["gamma"], never=["selected"]),
    Step("Left again", key("Left"), ["beta"]),
    # The removal first, then the tag the mark went to.
    Step("Delete the marked tag", key("Delete"), ["beta removed", "gamma"], in_order=True),
    Step("Escape back to the editor", key("Escape"), ["Tags", EDITOR_ROLE, HINT]),
    Step("BackSpace in the empty editor", key("BackSpace"), ["gamma removed"]),
    Step("Left then End", key("Left", "End"), ["alpha", "Tags", HINT]),
    Step("Shift+Tab to the name field", key("shift+Tab"), ["Name"], moves_focus=True),
    Step("the label's shortcut", key("alt+t"), ["Tags", EDITOR_ROLE, HINT], moves_focus=True),
    Step("Left marks the tag", key("Left"), ["alpha"]),
    Step("Shift+Tab away from it", key("shift+Tab"), ["Name"], moves_focus=True),
    Step("Tab back to the marked tag", key("Tab"), ["alpha"], never=[HINT], moves_focus=True),
    Step("End to the editor", key("End"), ["Tags", HINT]),
    # The suggestions' popup opens at e (echo, epsilon, eta) and closes at x: the field is not
    # announced again, and every key is echoed.
    Step("typing while suggestions open and close", text("exit"), typed("exit"), in_order=True,
         never=["Tags text", HINT, "Tags panel"], shows=["popup: shown", "popup: hidden"]),
    Step("the word typed past them", key("Return"), ["exit added, 2 tags"], never=["Tags text", HINT]),
    # A model's row without Qt::ItemIsEnabled: read as unavailable, not removed, said so.
    Step("the colours' shortcut", key("alt+c"), ["Colours", EDITOR_ROLE], moves_focus=True),
    Step("Left onto the disabled tag", key("Left"), ["blue", "unavailable"], in_order=True),
    Step("Delete on it", key("Delete"), ["blue cannot be removed"], never=["refused", "blue removed"]),
    Step("Where Am I on it", key("KP_Enter"), ["blue", "2 of 2", "unavailable"], once=["2 of 2"]),
    Step("Left to the enabled tag", key("Left"), ["red"], never=["unavailable"]),
    Step("Where Am I", key("KP_Enter"), ["red", "1 of 2"], once=["1 of 2"], never=["unavailable"]),
]

# Under IBus with the Hangul engine: g k s r m f composes 한글, and Return commits it and is
# passed on.
HANGUL = "gksrmf"
IME = [
    Step("Tab from the name field", key("Tab"), ["Tags", EDITOR_ROLE, HINT], moves_focus=True),
    Step("한글 through the input method", text(HANGUL) + key("Return"), ["한글 added, 1 tag"]),
    # The refused text stays, selected for the user to correct, and is not written again: Orca,
    # reading the selection before the commit's events, would hear that as its deletion.
    Step("한글 again", text(HANGUL) + key("Return"), ["한글 is already a tag"],
         never=["Selection deleted", "한글 added"]),
    Step("BackSpace over the refused text", key("BackSpace"), [], never=["removed"]),
]

STEPS = {"keyboard": KEYBOARD, "ime": IME}

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s*[{\[]|\s*$)")
KEY_EVENT = re.compile(r"KEYBOARD_EVENT:\s+type=ATSPI_KEY_(PRESSED|RELEASED)_EVENT")


class Log:
    """Orca's debug log, read as it grows: what it spoke, the keys it saw, and when it last
    logged anything."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.spoken = []
        self.keys = 0  # key events Orca saw
        self.tail = []  # the last lines of any kind, for a diagnosis
        self.active = time.monotonic()

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        # Only whole lines: the rest is read again next time.
        end = chunk.rfind("\n") + 1
        if not end:
            return
        self.offset += len(chunk[:end].encode("utf-8"))
        self.active = time.monotonic()
        for line in chunk[:end].splitlines():
            self.tail = (self.tail + [line])[-15:]
            match = SPEECH.search(line)
            if match:
                self.spoken.append(match.group(1))
            if KEY_EVENT.search(line):
                self.keys += 1

    def idle(self):
        return time.monotonic() - self.active


def matches(phrase, line):
    if isinstance(phrase, Said):
        return line.strip().lower() == phrase.text
    options = phrase if isinstance(phrase, tuple) else (phrase,)
    return any(option.lower() in line.lower() for option in options)


def heard(phrase, spoken):
    return any(matches(phrase, line) for line in spoken)


def missing(step, spoken):
    """The phrases of step not heard in spoken (in order, when the step asks for it)."""
    if not step.in_order:
        return [p for p in step.hear if not heard(p, spoken)]
    at = 0
    for i, phrase in enumerate(step.hear):
        found = next((j for j in range(at, len(spoken)) if matches(phrase, spoken[j])), None)
        if found is None:
            return step.hear[i:]
        at = found + 1
    return []


def times_said(phrase, spoken):
    return sum(line.lower().count(phrase.lower()) for line in spoken)


class Stuck(AssertionError):
    pass


class Output:
    """What the program prints, read as it comes: its focus changes, its popup, its answers."""

    def __init__(self, stream):
        self.focus = []
        self.popup = []
        self.pongs = {}  # ping number -> when the answer came
        threading.Thread(target=self._read, args=(stream,), daemon=True).start()

    def _read(self, stream):
        for line in stream:
            line = line.strip()
            if line.startswith("pong "):
                self.pongs[line[5:]] = time.monotonic()
            elif line.startswith("popup:"):
                self.popup.append(line)
            else:
                self.focus.append(line)


class Session:
    """The program and Orca, and what a stuck step is told with."""

    def __init__(self, app, orca, log, output):
        self.app = app
        self.orca = orca
        self.log = log
        self.output = output
        self.pings = 0

    def ping(self):
        """Asks the program to answer once it has handled what was sent to it; the ping's name."""
        self.pings += 1
        self.app.stdin.write(f"ping {self.pings}\n")
        self.app.stdin.flush()
        return str(self.pings)

    def diagnosis(self, keys_before=None, tail=True):
        said = [f"Orca {'runs' if self.orca.poll() is None else f'ended ({self.orca.returncode})'}",
                f"the program {'runs' if self.app.poll() is None else f'ended ({self.app.returncode})'}",
                f"Orca idle for {self.log.idle():.0f} s"]
        if keys_before is not None:
            said.append(f"Orca saw {self.log.keys - keys_before} key events of the step")
        said.append(f"the last focus changes {self.output.focus[-3:]}")
        if not tail:
            return "; ".join(said)
        return "; ".join(said) + "\n       Orca's log ended with:\n         " + "\n         ".join(self.log.tail)

    def gone(self):
        return self.orca.poll() is not None or self.app.poll() is not None

    def wait(self, what, done):
        """Until done(), for as long as Orca works; Stuck once it idles STUCK_AFTER_SECONDS."""
        while True:
            self.log.read()
            if done():
                return
            if self.log.idle() >= STUCK_AFTER_SECONDS or self.gone():
                raise Stuck(f"{what}: stuck; {self.diagnosis()}")
            time.sleep(0.1)

    def settle(self):
        """Until Orca has logged nothing for QUIET_SECONDS."""
        self.wait("Orca falling quiet", lambda: self.log.idle() >= QUIET_SECONDS)

    def finish(self, what, done, keys_before):
        """Until done(), or until the program has handled the keys and Orca has stayed idle
        FINISHED_AFTER_SECONDS since (the step is over without it: False). Stuck when Orca
        idles STUCK_AFTER_SECONDS and the program has not answered."""
        ping = None
        while True:
            self.log.read()
            if done():
                return True
            if self.gone():
                raise Stuck(f"{what}: stuck; {self.diagnosis(keys_before)}")
            answered = self.output.pongs.get(ping) if ping else None
            if answered is not None and self.log.active > answered:
                answered = ping = None  # Orca worked after the answer: asked again once quiet
            if ping is None and self.log.idle() >= QUIET_SECONDS:
                ping = self.ping()
            if answered is not None and time.monotonic() - answered >= FINISHED_AFTER_SECONDS:
                return False
            if self.log.idle() >= STUCK_AFTER_SECONDS and answered is None:
                raise Stuck(f"{what}: stuck, the program does not answer; {self.diagnosis(keys_before)}")
            time.sleep(0.1)


def send(action, argument):
    # Through the X server's keyboard (XTEST), as a user's keys go: to the window with the input
    # focus, or to a popup that grabbed the keyboard, and through an input method. (Keys sent to
    # a window itself would pass a grab by.)
    if action == "type":
        subprocess.run(["xdotool", "type", "--delay", "40", argument], check=True)
    else:
        subprocess.run(["xdotool", "key", "--delay", "40", argument], check=True)


def start_orca(logpath, outpath):
    """Orca with its debug log, once it speaks. Orca refuses to start while another Orca of the
    same user runs anywhere on the machine (another test run, say): then it is started again
    once that one has gone."""
    while True:
        with open(outpath, "w") as out:
            orca = subprocess.Popen(["orca", "-u", os.environ["ORCA_PREFS_DIR"], "--debug-file", logpath],
                                    stdout=out, stderr=subprocess.STDOUT)
        log = Log(logpath)
        started = time.monotonic()
        while orca.poll() is None and (log.idle() < STUCK_AFTER_SECONDS or time.monotonic() - started < 5):
            log.read()
            if heard("Screen reader on", log.spoken):
                return orca, log
            time.sleep(0.1)
        stop(orca)
        with open(outpath) as out:
            said = out.read()
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
        if orca.returncode is None or not others.stdout.split():
            raise AssertionError(f"Orca did not start speaking: {said.strip()!r}; its log said {log.tail}")
        print(f"another Orca runs ({' '.join(others.stdout.split())}); waiting for it to end")
        time.sleep(1)


def stop_speech_dispatcher():
    """The speech-dispatcher Orca started, which outlives it for a while otherwise."""
    for pidfile in glob.glob(os.path.join(os.environ["XDG_RUNTIME_DIR"], "speech-dispatcher", "pid", "*.pid")):
        try:
            with open(pidfile) as f:
                os.kill(int(f.read().split()[0]), signal.SIGTERM)
        except (OSError, ValueError, IndexError):
            pass


def forward_errors(stream):
    """The program's error output, without Qt's notes that Orca answered a key late (Qt then
    handles the key itself, as it should)."""
    for line in stream:
        if "keyEventError" not in line and "notifyKeyboardListenerCallback" not in line:
            sys.stderr.write(line)


def stop(process):
    if process.poll() is None:
        process.terminate()
        try:
            process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def find_window(session):
    found = []

    def search():
        found[:] = subprocess.run(["xdotool", "search", "--name", "^Tag form$"], capture_output=True,
                                  text=True).stdout.split()
        return bool(found)

    session.wait("the window named Tag form", search)
    return found[0]


def run_step(session, step):
    """The step's keys, then what Orca said against what the step asks; the failures."""
    log, output = session.log, session.output
    start = len(log.spoken)
    keys_before = log.keys
    focus_before = len(output.focus)
    popup_before = len(output.popup)
    failures = []
    try:
        for i, (action, argument) in enumerate(step.keys):
            # Qt hands each key to Orca first and waits a moment for its answer; one that
            # answers late can have the next key handled out of turn. So a step's keys go one
            # by one, each once Orca has done with the one before.
            if i:
                session.settle()
            send(action, argument)
        if not session.finish(f"{step.name}: {step.hear}", lambda: not missing(step, log.spoken[start:]), keys_before):
            failures.append("the program handled the keys and Orca fell idle without all it should have said; "
                            + session.diagnosis(keys_before, tail=False))
        session.settle()
    except Stuck as stuck:
        failures.append(str(stuck))
    said = log.spoken[start:]
    if missing(step, said):
        failures.append(f"missing {missing(step, said)}{' in this order' if step.in_order else ''}")
    wrong = [p for p in step.never if heard(p, said)]
    if wrong:
        failures.append(f"should not have heard {wrong}")
    repeated = [p for p in step.once if times_said(p, said) != 1]
    if repeated:
        failures.append(f"should have heard once: {[(p, times_said(p, said)) for p in repeated]}")
    # Only Tab, Shift+Tab and the shortcuts move the keyboard's focus.
    moved = output.focus[focus_before:]
    if moved and not step.moves_focus:
        failures.append(f"focus moved: {moved}")
    popup = output.popup[popup_before:]
    shown = iter(popup)
    if not all(line in shown for line in step.shows):  # in order: the iterator moves on
        failures.append(f"the program should have printed {step.shows}, printed {popup}")
    print(f"{'FAIL' if failures else 'ok  '} {step.name}: heard {said}{f' ({popup})' if popup else ''}", flush=True)
    return failures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--steps", choices=sorted(STEPS), default="keyboard")
    parser.add_argument("program")
    args = parser.parse_args()
    failures = []
    logdir = os.path.dirname(os.environ["ORCA_PREFS_DIR"])  # the session removes it
    logpath = os.path.join(logdir, "orca.log")
    app = subprocess.Popen([args.program], stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                           text=True)
    output = Output(app.stdout)
    threading.Thread(target=forward_errors, args=(app.stderr,), daemon=True).start()
    orca = None
    try:
        orca, log = start_orca(logpath, os.path.join(logdir, "orca.out"))
        session = Session(app, orca, log, output)
        window = find_window(session)
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        session.wait("the name field spoken", lambda: heard("Name", log.spoken))
        session.settle()
        for step in STEPS[args.steps]:
            step_failures = run_step(session, step)
            for failure in step_failures:
                print(f"       {failure}", flush=True)
                failures.append(f"{step.name}: {failure}")
            if orca.poll() is not None or app.poll() is not None:
                failures.append("Orca or the program ended; the steps after it were not run")
                break
    finally:
        if orca:
            stop(orca)
        stop(app)
        stop_speech_dispatcher()
        keep = os.environ.get("ORCA_TEST_KEEP_LOG")
        if keep and os.path.exists(logpath):
            subprocess.run(["cp", logpath, keep], check=False)
    if failures:
        print(f"{len(failures)} failures", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
