#!/usr/bin/python3
"""The test program as a screen reader meets it, over AT-SPI: the tag list in the window's
accessible tree, its tags by name, one removed through the "Remove" action, the question box
answered Yes through AT-SPI too, and the edit box, read through AT-SPI as well, showing the list
without that tag.

    a11y-session.sh /usr/bin/python3 atspi_test.py PATH/TO/quorilTest
"""

import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

# How long to wait for the program to answer before calling it stuck. Waiting ends as soon as
# what is waited for shows; the limit only keeps a stuck program from hanging the test run.
STUCK_AFTER_SECONDS = 60


def wait_for(what, find):
    deadline = time.monotonic() + STUCK_AFTER_SECONDS
    while time.monotonic() < deadline:
        try:
            found = find()
        except GLib.GError:
            # An object went while the tree was walked (a closing dialog, an item removed): the
            # tree is still settling, so look again.
            found = None
        if found is not None:
            return found
        time.sleep(0.1)
    raise AssertionError(f"no {what} within {STUCK_AFTER_SECONDS} s")


def descendants(node):
    """Every node below node, depth first (hidden ones included)."""
    stack = [node]
    while stack:
        current = stack.pop()
        for i in reversed(range(current.childCount)):
            child = current.getChildAtIndex(i)
            if child is not None:
                yield child
                stack.append(child)


def first(node, predicate):
    return next((d for d in descendants(node) if predicate(d)), None)


def application(name):
    desktop = pyatspi.Registry.getDesktop(0)
    return next((app for app in desktop if app is not None and app.name == name), None)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def do_action(node, name):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    assert name in names, f"{node.name!r} offers {names}, not {name!r}"
    actions.doAction(names.index(name))


def tag_names(tag_list):
    items = [tag_list.getChildAtIndex(i) for i in range(tag_list.childCount)]
    return [item.name for item in items if item.getRole() == pyatspi.ROLE_LIST_ITEM]


def edit_box_showing(app, text):
    def find():
        box = first(app, lambda n: n.getRole() == pyatspi.ROLE_TEXT and "Text" in pyatspi.listInterfaces(n)
                    and text_of(n) == text)
        return box
    return wait_for(f"edit box showing {text!r}", find)


def stop(process):
    """Ends a program this script started, by its process."""
    process.terminate()
    try:
        process.wait(timeout=10)
    except subprocess.TimeoutExpired:
        process.kill()


def main(program):
    process = subprocess.Popen([program])
    try:
        app = wait_for("quorilTest on the accessibility bus", lambda: application("quorilTest"))
        window = wait_for("the test window", lambda: first(
            app, lambda n: n.name == "Quoril Test Project" and n.getRole() in (pyatspi.ROLE_FRAME, pyatspi.ROLE_FILLER,
                                                                               pyatspi.ROLE_WINDOW, pyatspi.ROLE_DIALOG)))
        tag_list = wait_for("the tag list", lambda: first(window, lambda n: n.getRole() == pyatspi.ROLE_LIST))
        assert tag_names(tag_list) == [], tag_names(tag_list)

        # Tags typed as a user types them: the control has the focus when the window opens,
        # and a blank ends a tag.
        subprocess.run(["xdotool", "type", "--delay", "30", "red green blue "], check=True)
        wait_for("three tags", lambda: tag_list if tag_names(tag_list) == ["red", "green", "blue"] else None)
        edit_box_showing(app, "red,green,blue")
        print("tags read over AT-SPI:", tag_names(tag_list))

        green = next(tag_list.getChildAtIndex(i) for i in range(tag_list.childCount)
                     if tag_list.getChildAtIndex(i).name == "green")
        description = green.description
        assert description == "2 of 3", description
        do_action(green, "Remove")

        # The program asks first; the question is answered as a screen reader user would.
        question = wait_for("the question box", lambda: first(
            app, lambda n: n.getRole() == pyatspi.ROLE_LABEL and n.name == 'Remove tag "green"?'))
        print("asked:", question.name)
        box = question
        while box.parent is not None and box.getRole() not in (pyatspi.ROLE_DIALOG, pyatspi.ROLE_ALERT):
            box = box.parent
        yes = wait_for("its Yes button", lambda: first(
            box, lambda n: n.getRole() == pyatspi.ROLE_PUSH_BUTTON and n.name.replace("&", "") == "Yes"))
        do_action(yes, actions_press_name(yes))

        edit_box_showing(app, "red,blue")
        assert tag_names(tag_list) == ["red", "blue"], tag_names(tag_list)
        print("after Remove and Yes, the edit box reads over AT-SPI: red,blue")
        return 0
    finally:
        stop(process)


def actions_press_name(node):
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    for name in ("press", "Press", "click", "Click"):
        if name in names:
            return name
    raise AssertionError(f"{node.name!r} offers no press: {names}")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
