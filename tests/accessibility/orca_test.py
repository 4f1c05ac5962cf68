#!/usr/bin/python3
"""What Orca itself says while a user works a TagEdit from the keyboard: keys are sent to the
window with xdotool, and after each step the phrases Orca must have spoken are looked for among
the SPEECH OUTPUT lines of its debug log.

    orca-session.sh /usr/bin/python3 orca_test.py PATH/TO/tagedit_speech_window
"""

import glob
import os
import re
import signal
import subprocess
import sys
import threading
import time

# Each step waits for what it expects; this only keeps a stuck Orca from hanging the run.
STUCK_AFTER_SECONDS = float(os.environ.get("ORCA_TEST_STUCK_AFTER", "90"))
# A step is over once Orca has said what was expected and then nothing for this long, so that
# what it says late is not heard as the next step's speech. It waits no longer than that.
QUIET_SECONDS = 1.5

HINT = "Type a tag, then Enter"
EDITOR_ROLE = ("text", "entry")  # how Orca names a line edit's role

# key sequence (xdotool arguments) -> phrases that must be heard after it (a tuple: any one of
# them), phrases that must not be. Text to type is given as ("type", TEXT).
STEPS = [
    ("Tab from the name field", [("key", "Tab")], ["Tags", EDITOR_ROLE, HINT], []),
    ("alpha Return", [("type", "alpha"), ("key", "Return")], ["alpha added, 1 tag"], ["Tag form"]),
    ("beta Return", [("type", "beta"), ("key", "Return")], ["beta added, 2 tags"], ["Tag form"]),
    ("gamma Return", [("type", "gamma"), ("key", "Return")], ["gamma added, 3 tags"], ["Tag form"]),
    ("alpha Return again", [("type", "alpha"), ("key", "Return")], ["alpha is already a tag"],
     ["alpha added", "Tag form"]),
    ("BackSpace over the refused text", [("key", "BackSpace")], [], ["removed"]),
    ("Left marks the last tag", [("key", "Left")], ["gamma"], []),
    ("Left again", [("key", "Left")], ["beta"], []),
    ("Delete the marked tag", [("key", "Delete")], ["beta removed"], []),
    ("Escape back to the editor", [("key", "Escape")], ["Tags", EDITOR_ROLE, HINT], []),
    ("BackSpace in the empty editor", [("key", "BackSpace")], ["gamma removed"], []),
    ("Left then End", [("key", "Left"), ("key", "End")], ["alpha", "Tags", HINT], []),
    ("Shift+Tab to the name field", [("key", "shift+Tab")], ["Name"], []),
    ("the label's shortcut", [("key", "alt+t")], ["Tags", EDITOR_ROLE, HINT], []),
    ("Left marks the tag", [("key", "Left")], ["alpha"], []),
    ("Shift+Tab away from it", [("key", "shift+Tab")], ["Name"], []),
    ("Tab back to the marked tag", [("key", "Tab")], ["alpha"], [HINT]),
]

SPEECH = re.compile(r"SPEECH OUTPUT: '(.*?)'(?=\s*[{\[]|\s*$)")


class Log:
    """Orca's debug log, read as it grows."""

    def __init__(self, path):
        self.path = path
        self.offset = 0
        self.spoken = []
        self.changed = time.monotonic()

    def read(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as f:
                f.seek(self.offset)
                chunk = f.read()
        except FileNotFoundError:
            return
        # Only whole lines: the rest is read again next time.
        end = chunk.rfind("\n") + 1
        self.offset += len(chunk[:end].encode("utf-8"))
        for line in chunk[:end].splitlines():
            match = SPEECH.search(line)
            if match:
                self.spoken.append(match.group(1))
                self.changed = time.monotonic()


def heard(phrase, spoken):
    options = phrase if isinstance(phrase, tuple) else (phrase,)
    return any(option.lower() in line.lower() for line in spoken for option in options)


def wait(log, what, done):
    deadline = time.monotonic() + STUCK_AFTER_SECONDS
    while time.monotonic() < deadline:
        log.read()
        if done():
            return
        time.sleep(0.1)
    raise AssertionError(f"{what}: not within {STUCK_AFTER_SECONDS} s; Orca said {log.spoken[-20:]}")


def settle(log):
    """Until Orca has said nothing for QUIET_SECONDS."""
    wait(log, "Orca falling quiet", lambda: time.monotonic() - log.changed >= QUIET_SECONDS)


def send(window, action, argument):
    if action == "type":
        subprocess.run(["xdotool", "type", "--window", window, "--delay", "40", argument], check=True)
    else:
        subprocess.run(["xdotool", "key", "--window", window, "--delay", "40", argument], check=True)


def start_orca(logpath, outpath):
    """Orca with its debug log, once it speaks. Orca refuses to start while another Orca of the
    same user runs anywhere on the machine (another test run, say): then it is started again
    once that one has gone."""
    deadline = time.monotonic() + STUCK_AFTER_SECONDS
    while True:
        with open(outpath, "w") as out:
            orca = subprocess.Popen(["orca", "-u", os.environ["ORCA_PREFS_DIR"], "--debug-file", logpath],
                                    stdout=out, stderr=subprocess.STDOUT)
        log = Log(logpath)
        while time.monotonic() < deadline and orca.poll() is None:
            log.read()
            if heard("Screen reader on", log.spoken):
                return orca, log
            time.sleep(0.1)
        stop(orca)
        with open(outpath) as out:
            said = out.read()
        others = subprocess.run(["pgrep", "-u", str(os.getuid()), "-x", "orca"], capture_output=True, text=True)
        if time.monotonic() >= deadline or not others.stdout.split():
            raise AssertionError(f"Orca did not start speaking: {said.strip()!r}; its log said {log.spoken[-20:]}")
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


def main(program):
    failures = []
    logdir = os.path.dirname(os.environ["ORCA_PREFS_DIR"])  # the session removes it
    logpath = os.path.join(logdir, "orca.log")
    focus_lines = []
    app = subprocess.Popen([program], stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    threading.Thread(target=lambda: focus_lines.extend(line.strip() for line in app.stdout), daemon=True).start()
    threading.Thread(target=forward_errors, args=(app.stderr,), daemon=True).start()
    orca = None
    try:
        orca, log = start_orca(logpath, os.path.join(logdir, "orca.out"))
        window = ""
        deadline = time.monotonic() + STUCK_AFTER_SECONDS
        while not window and time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "^Tag form$"], capture_output=True, text=True)
            window = found.stdout.split()[0] if found.stdout.split() else ""
            time.sleep(0.1)
        if not window:
            raise AssertionError("no window named Tag form")
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        wait(log, "the name field spoken", lambda: heard("Name", log.spoken))
        settle(log)
        for name, keys, expected, unexpected in STEPS:
            start = len(log.spoken)
            focus_before = len(focus_lines)
            for i, (action, argument) in enumerate(keys):
                # Qt hands each key to Orca first and waits a moment for its answer; one that
                # answers late can have the next key handled out of turn. So a step's keys go
                # one by one, each once Orca has done with the one before.
                if i:
                    settle(log)
                send(window, action, argument)
            missing = lambda: [p for p in expected if not heard(p, log.spoken[start:])]
            try:
                wait(log, f"{name}: {expected}", lambda: not missing())
            except AssertionError:
                pass  # told below with what was heard instead
            settle(log)
            said = log.spoken[start:]
            wrong = [p for p in unexpected if heard(p, said)]
            step_failures = []
            if missing():
                step_failures.append(f"missing {missing()}")
            if wrong:
                step_failures.append(f"should not have heard {wrong}")
            # Only Tab, Shift+Tab and the label's shortcut move the keyboard's focus.
            moved = focus_lines[focus_before:]
            if moved and not any(k in ("Tab", "shift+Tab", "alt+t") for _, k in keys):
                step_failures.append(f"focus moved: {moved}")
            print(f"{'FAIL' if step_failures else 'ok  '} {name}: heard {said}")
            for failure in step_failures:
                print(f"       {failure}")
                failures.append(f"{name}: {failure}")
    finally:
        if orca:
            stop(orca)
        stop(app)
        stop_speech_dispatcher()
    if failures:
        print(f"{len(failures)} failed steps", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
