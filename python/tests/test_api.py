"""The widget's API from Python: properties by Qt's property system and by their accessors,
their notify signals, the methods and slots, and Python subclasses overriding its handlers."""

import gc

import pytest
from PyQt6.QtCore import QPoint, Qt
from PyQt6.QtGui import QColor, QRegularExpressionValidator
from PyQt6.QtCore import QRegularExpression
from PyQt6.QtWidgets import QApplication, QCompleter, QPushButton, QVBoxLayout, QWidget

from quoril import TagEdit

D = TagEdit.Delimiter

# name, a value other than the default, getter, setter, notify signal
PROPERTIES = [
    ("placeholderText", "Add a topic", "placeholderText", "setPlaceholderText", "placeholderTextChanged"),
    ("readOnly", True, "isReadOnly", "setReadOnly", "readOnlyChanged"),
    ("maximumTagCount", 5, "maximumTagCount", "setMaximumTagCount", "maximumTagCountChanged"),
    ("confirmRemoval", True, "confirmRemoval", "setConfirmRemoval", "confirmRemovalChanged"),
    ("keyboardNavigation", False, "keyboardNavigation", "setKeyboardNavigation", "keyboardNavigationChanged"),
    ("multiLine", False, "isMultiLine", "setMultiLine", "multiLineChanged"),
    ("autoHeight", False, "autoHeight", "setAutoHeight", "autoHeightChanged"),
    ("maximumAutoHeight", 120, "maximumAutoHeight", "setMaximumAutoHeight", "maximumAutoHeightChanged"),
    ("duplicatesEnabled", True, "duplicatesEnabled", "setDuplicatesEnabled", "duplicatesEnabledChanged"),
    ("trimInput", False, "trimInput", "setTrimInput", "trimInputChanged"),
    ("leadingSpaceIgnored", False, "leadingSpaceIgnored", "setLeadingSpaceIgnored", "leadingSpaceIgnoredChanged"),
    ("delimiters", D.Comma | D.Semicolon, "delimiters", "setDelimiters", "delimitersChanged"),
    ("maximumTagLength", 12, "maximumTagLength", "setMaximumTagLength", "maximumTagLengthChanged"),
    ("completionsOnly", True, "completionsOnly", "setCompletionsOnly", "completionsOnlyChanged"),
    ("tagHeight", 31, "tagHeight", "setTagHeight", "tagHeightChanged"),
    ("spacing", 9, "spacing", "setSpacing", "spacingChanged"),
    ("backgroundColor", QColor(1, 2, 3), "backgroundColor", "setBackgroundColor", "backgroundColorChanged"),
    ("borderColor", QColor(4, 5, 6), "borderColor", "setBorderColor", "borderColorChanged"),
    ("tagColor", QColor(7, 8, 9), "tagColor", "setTagColor", "tagColorChanged"),
    ("tagBorderColor", QColor(10, 11, 12), "tagBorderColor", "setTagBorderColor", "tagBorderColorChanged"),
    ("tagTextColor", QColor(13, 14, 15), "tagTextColor", "setTagTextColor", "tagTextColorChanged"),
    ("editorColor", QColor(16, 17, 18), "editorColor", "setEditorColor", "editorColorChanged"),
]
IDS = [p[0] for p in PROPERTIES]


@pytest.mark.parametrize("name, value, getter, setter, notify", PROPERTIES, ids=IDS)
def test_a_property_set_by_its_setter_reads_back_everywhere(qtbot, name, value, getter, setter, notify):
    edit = TagEdit()
    qtbot.addWidget(edit)
    assert getattr(edit, getter)() != value
    with qtbot.waitSignal(getattr(edit, notify)) as changed:
        getattr(edit, setter)(value)
    assert changed.args == [value]
    assert getattr(edit, getter)() == value
    assert edit.property(name) == value


@pytest.mark.parametrize("name, value, getter, setter, notify", PROPERTIES, ids=IDS)
def test_a_property_set_through_qt_reaches_the_widget(qtbot, name, value, getter, setter, notify):
    edit = TagEdit()
    qtbot.addWidget(edit)
    assert edit.setProperty(name, value)
    assert getattr(edit, getter)() == value
    # PyQt6 sets properties given to the constructor by keyword, as uic's forms do.
    built = TagEdit(**{name: value})
    qtbot.addWidget(built)
    assert getattr(built, getter)() == value


@pytest.mark.parametrize("colour", ["backgroundColor", "borderColor", "tagColor", "tagBorderColor",
                                    "tagTextColor", "editorColor"])
def test_a_colour_reset_returns_to_the_palette(qtbot, colour):
    edit = TagEdit()
    qtbot.addWidget(edit)
    from_palette = edit.property(colour)
    setter = "set" + colour[0].upper() + colour[1:]
    getattr(edit, setter)(QColor(200, 100, 50))
    getattr(edit, "reset" + colour[0].upper() + colour[1:])()
    assert edit.property(colour) == from_palette


def test_tag_height_reset_follows_the_font_again(qtbot):
    edit = TagEdit()
    qtbot.addWidget(edit)
    natural = edit.tagHeight()
    edit.setTagHeight(natural + 20)
    edit.resetTagHeight()
    assert edit.tagHeight() == natural


def test_the_user_property_is_the_value_with_the_typed_tag(qtbot):
    edit = TagEdit()
    qtbot.addWidget(edit)
    meta = edit.metaObject()
    assert meta.className() == "quoril::TagEdit"
    assert meta.userProperty().name() == "currentTags"
    with qtbot.waitSignal(edit.tagsChanged) as changed:
        edit.setProperty("tags", ["x", "y"])
    assert changed.args == [["x", "y"]]
    assert edit.tags() == ["x", "y"]
    edit.setEditText("z")
    assert edit.property("currentTags") == ["x", "y", "z"]
    edit.setProperty("currentTags", ["a"])
    assert edit.tags() == ["a"] and edit.editText() == ""


def test_program_changes_signal_but_are_not_user_edits(qtbot):
    edit = TagEdit()
    qtbot.addWidget(edit)
    with qtbot.assertNotEmitted(edit.tagsEdited):
        with qtbot.waitSignal(edit.tagAdded) as added:
            assert edit.addTag("  b  ")
        assert added.args == ["b"]  # trimmed, as typing trims
        assert edit.insertTag(0, "a")
        assert not edit.addTag("B"), "a duplicate, ignoring case"
        assert edit.tags() == ["a", "b"]
        with qtbot.waitSignal(edit.tagMoved) as moved:
            edit.moveTag(0, 1)
        assert moved.args == [0, 1]
        assert edit.tags() == ["b", "a"]
        with qtbot.waitSignal(edit.tagRemoved) as removed:
            edit.removeTag(0)
        assert removed.args == ["b"]
        edit.removeTag(7)  # outside the list: nothing
        assert edit.tags() == ["a"]


def test_tag_geometry_answers_in_widget_coordinates(qtbot):
    edit = TagEdit()
    qtbot.addWidget(edit)
    edit.resize(400, 100)
    edit.setTags(["one", "two", "three"])
    for index in range(3):
        box = edit.tagRect(index)
        assert not box.isEmpty()
        assert edit.tagAt(box.center()) == index
    assert edit.tagRect(3).isEmpty()
    assert edit.tagAt(QPoint(-5, -5)) == -1
    assert edit.hasHeightForWidth()
    assert edit.heightForWidth(60) > edit.heightForWidth(400), "narrower: more rows"
    assert edit.sizeHint().isValid() and edit.minimumSizeHint().isValid()


def test_slots_connect_to_buttons_and_share_the_clipboard(qtbot):
    window = QWidget()
    qtbot.addWidget(window)
    layout = QVBoxLayout(window)
    source, target = TagEdit(), TagEdit()
    copy, paste, clear = QPushButton("Copy"), QPushButton("Paste"), QPushButton("Clear")
    for widget in (source, target, copy, paste, clear):
        layout.addWidget(widget)
    copy.clicked.connect(source.copy)
    paste.clicked.connect(target.paste)
    clear.clicked.connect(source.clear)
    source.setTags(["red fox", "b,c"])

    copy.click()
    assert QApplication.clipboard().text() == '"red fox","b,c"'
    paste.click()
    assert target.tags() == ["red fox", "b,c"]
    clear.click()
    assert source.tags() == []
    target.cut()
    assert target.tags() == []
    assert QApplication.clipboard().text() == '"red fox","b,c"'


def test_completer_and_validator_live_while_the_widget_uses_them(qtbot):
    edit = TagEdit()
    qtbot.addWidget(edit)
    # No Python reference but the widget's: without it both would be collected and the widget
    # left with dangling pointers.
    edit.setCompleter(QCompleter(["Python", "Perl"]))
    edit.setValidator(QRegularExpressionValidator(QRegularExpression("[A-Za-z]+")))
    gc.collect()
    assert edit.completer().model().rowCount() == 2
    assert edit.validator().regularExpression().pattern() == "[A-Za-z]+"
    # Neither is the widget's: it leaves them without a parent, for Python to own.
    assert edit.completer().parent() is None
    edit.setCompleter(None)
    edit.setValidator(None)
    assert edit.completer() is None and edit.validator() is None


class CountingEdit(TagEdit):
    """A Python subclass: its handlers run for the C++ widget's events."""

    def __init__(self):
        super().__init__()
        self.keys = []

    def keyPressEvent(self, event):
        self.keys.append(event.key())
        if event.key() != Qt.Key.Key_X:  # swallows x, hands the rest to the widget
            super().keyPressEvent(event)


def test_a_subclass_overrides_the_key_handler(qtbot):
    edit = CountingEdit()
    qtbot.addWidget(edit)
    edit.show()
    qtbot.keyClicks(edit, "axb")
    qtbot.keyClick(edit, Qt.Key.Key_Return)
    assert edit.keys == [Qt.Key.Key_A, Qt.Key.Key_X, Qt.Key.Key_B, Qt.Key.Key_Return]
    assert edit.tags() == ["ab"]


def test_found_through_qt_it_is_a_tag_edit(qtbot):
    window = QWidget()
    qtbot.addWidget(window)
    edit = TagEdit(window)
    edit.setObjectName("topics")
    del edit
    found = window.findChild(QWidget, "topics")
    assert type(found) is TagEdit
    assert found.tags() == []
