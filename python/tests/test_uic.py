"""The Designer example's form (examples/designer/TagForm.ui), unchanged, loaded by PyQt6's uic:
the custom widget quoril::TagEdit becomes a TagEdit with the form's properties (a flag value
by its C++ name among them) and connections."""

import os
import pathlib
import subprocess
import sys

import pytest
from PyQt6 import sip, uic
from PyQt6.QtWidgets import QWidget

from conftest import DESIGNER_FORM
from quoril import TagEdit

D = TagEdit.Delimiter


def check_form(form):
    edit = form.tagEdit
    assert type(edit) is TagEdit
    assert edit.tags() == ["qt", "designer", "widgets"]
    assert edit.placeholderText() == "Add a topic"
    assert edit.maximumTagCount() == 8
    assert edit.delimiters() == D.Comma | D.Semicolon
    assert form.topicsLabel.buddy() is edit
    return edit


def test_load_ui_creates_the_tag_edit(qtbot):
    form = uic.loadUi(str(DESIGNER_FORM))
    qtbot.addWidget(form)
    edit = check_form(form)
    assert edit.parent() is form
    form.clearButton.click()  # connected to the widget's clear() slot in the form
    assert edit.tags() == []


def test_load_ui_into_a_widget_of_the_program(qtbot):
    class TopicsForm(QWidget):
        def __init__(self):
            super().__init__()
            uic.loadUi(str(DESIGNER_FORM), self)

    form = TopicsForm()
    qtbot.addWidget(form)
    edit = check_form(form)
    sip.delete(form)
    assert sip.isdeleted(edit), "the form owns the widget uic made"


def test_the_widget_plugin_alone_lets_uic_find_the_widget():
    """As with a system install: the plugin in a folder uic searches, quoril not yet imported."""
    plugin_dir = pathlib.Path(sys.modules["quoril"].__file__).parent / "widget-plugins"
    script = f"""
import sys
from PyQt6.QtWidgets import QApplication
from PyQt6 import uic
from PyQt6.uic import objcreator
objcreator.widgetPluginPath[:] = [{str(plugin_dir)!r}]
app = QApplication([])
assert "quoril" not in sys.modules
form = uic.loadUi({str(DESIGNER_FORM)!r})
edit = form.tagEdit
print(type(edit).__module__, type(edit).__qualname__, ",".join(edit.tags()), edit.delimiters().value)
"""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.split() == ["quoril._widgets", "quoril.TagEdit", "qt,designer,widgets",
                                   str((D.Comma | D.Semicolon).value)]


def test_without_quoril_uic_still_refuses_the_form():
    """The plugin is what makes the difference: with no plugin and no import, uic fails."""
    script = f"""
from PyQt6.QtWidgets import QApplication
from PyQt6 import uic
from PyQt6.uic import objcreator
from PyQt6.uic.exceptions import NoSuchWidgetError
objcreator.widgetPluginPath[:] = []
app = QApplication([])
try:
    uic.loadUi({str(DESIGNER_FORM)!r})
except NoSuchWidgetError as error:
    print("refused", error)
"""
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    done = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True, text=True, timeout=120)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("refused") and "quoril.TagEdit" in done.stdout
