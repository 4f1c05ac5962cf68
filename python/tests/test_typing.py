"""The user's input as PyQt6 programs deliver it: keys through qtbot, the widget's signals with
their arguments converted to Python (lists, strings, the RejectReason enum)."""

import pytest
from PyQt6.QtCore import QPoint, Qt
from PyQt6.QtGui import QIntValidator
from PyQt6.QtWidgets import QApplication, QCompleter

from quoril import TagEdit

D = TagEdit.Delimiter
R = TagEdit.RejectReason


def type_tag(qtbot, edit, text):
    qtbot.keyClicks(edit, text)
    qtbot.keyClick(edit, Qt.Key.Key_Return)


def test_typed_text_and_return_add_a_tag(qtbot, edit):
    with qtbot.waitSignal(edit.tagsChanged) as changed, qtbot.waitSignal(edit.tagsEdited):
        with qtbot.waitSignal(edit.tagAdded) as added:
            type_tag(qtbot, edit, "kiwi")
    assert changed.args == [["kiwi"]]
    assert added.args == ["kiwi"]
    assert edit.tags() == ["kiwi"]
    type_tag(qtbot, edit, "mango")
    assert edit.tags() == ["kiwi", "mango"]
    assert edit.count() == 2


@pytest.mark.parametrize(
    "delimiters, typed, tags",
    [
        (D.AllDelimiters, "a,b c;d", ["a", "b", "c"]),  # d is still in the editor
        (D.Comma, "red fox,blue", ["red fox"]),
        (D.Comma | D.Semicolon, "x;y,z ", ["x", "y"]),
        (D.NoDelimiter, "a,b;c d", []),
    ],
)
def test_delimiter_keys_end_a_tag(qtbot, edit, delimiters, typed, tags):
    edit.setDelimiters(delimiters)
    qtbot.keyClicks(edit, typed)
    assert edit.tags() == tags


def test_typed_tags_do_not_signal_until_one_ends(qtbot, edit):
    with qtbot.assertNotEmitted(edit.tagsChanged):
        qtbot.keyClicks(edit, "unfinished")
    assert edit.tags() == []


def with_duplicate(edit):
    edit.setTags(["Kiwi"])
    return "KIWI"


def with_limit(edit):
    edit.setTags(["one"])
    edit.setMaximumTagCount(1)
    return "two"


def with_validator(edit):
    validator = QIntValidator(10, 99)
    edit.setValidator(validator)  # kept alive by the widget's reference, not by this function
    return "5"  # Intermediate: may be typed, cannot become a tag


def with_completions_only(edit):
    edit.setCompleter(QCompleter(["Python", "Perl"]))
    edit.setCompletionsOnly(True)
    return "Cobra"


def with_blank(edit):
    edit.setDelimiters(TagEdit.Delimiter.NoDelimiter)
    edit.setLeadingSpaceIgnored(False)
    return "   "


@pytest.mark.parametrize(
    "prepare, reason",
    [
        (with_duplicate, R.DuplicateTag),
        (with_limit, R.TagLimitReached),
        (with_validator, R.InvalidTag),
        (with_completions_only, R.UnknownTag),
        (with_blank, R.EmptyTag),
    ],
)
def test_refused_input_reports_its_reason(qtbot, edit, prepare, reason):
    typed = prepare(edit)
    before = edit.tags()
    qtbot.keyClicks(edit, typed)
    with qtbot.waitSignal(edit.tagRejected) as rejected, qtbot.assertNotEmitted(edit.tagsChanged):
        qtbot.keyClick(edit, Qt.Key.Key_Return)
    text, got = rejected.args
    assert got is reason
    assert isinstance(got, TagEdit.RejectReason)
    assert text.strip() == typed.strip()
    assert edit.tags() == before


def test_a_known_completion_is_accepted(qtbot, edit):
    edit.setCompleter(QCompleter(["Python", "Perl"]))
    edit.setCompletionsOnly(True)
    edit.completer().popup().hide()
    type_tag(qtbot, edit, "Perl")
    assert edit.tags() == ["Perl"]


def test_read_only_widget_ignores_typing(qtbot, edit):
    edit.setTags(["fixed"])
    edit.setReadOnly(True)
    type_tag(qtbot, edit, "new")
    assert edit.tags() == ["fixed"]


def test_backspace_in_the_empty_editor_removes_the_last_tag(qtbot, edit):
    edit.setTags(["a", "b"])
    qtbot.keyClick(edit, Qt.Key.Key_End)  # into the editor
    with qtbot.waitSignal(edit.tagRemoved) as removed:
        qtbot.keyClick(edit, Qt.Key.Key_Backspace)
    assert removed.args == ["b"]
    assert edit.tags() == ["a"]


def test_a_click_on_a_tag_reports_it(qtbot, edit):
    edit.setTags(["left", "right"])
    box = edit.tagRect(1)
    body = QPoint(box.left() + 4, box.center().y())  # the caption's start, clear of the remove mark
    assert edit.tagAt(body) == 1
    with qtbot.waitSignal(edit.tagClicked) as clicked:
        qtbot.mouseClick(edit, Qt.MouseButton.LeftButton, pos=body)
    assert clicked.args == [1, "right"]


@pytest.mark.parametrize("direction", [Qt.LayoutDirection.LeftToRight, Qt.LayoutDirection.RightToLeft])
def test_a_click_on_a_tags_remove_mark_removes_it(qtbot, edit, direction):
    edit.setLayoutDirection(direction)
    edit.setTags(["left", "middle", "right"])
    mark = edit.removeMarkRect(1)
    assert not mark.isEmpty() and edit.tagRect(1).contains(mark)
    with qtbot.waitSignal(edit.tagRemoved) as removed:
        qtbot.mouseClick(edit, Qt.MouseButton.LeftButton, pos=mark.center())
    assert removed.args == ["middle"]
    assert edit.tags() == ["left", "right"]
    assert edit.removeMarkRect(2).isEmpty(), "past the last tag"
    edit.setReadOnly(True)
    assert edit.removeMarkRect(0).isEmpty(), "no marks while read-only"


def test_typing_stops_at_the_length_limit_and_a_long_pasted_piece_is_refused(qtbot, edit):
    edit.setMaximumTagLength(4)
    type_tag(qtbot, edit, "kiwifruit")
    assert edit.tags() == ["kiwi"], "the keys past the limit type nothing"
    QApplication.clipboard().setText("fig, pineapple")
    with qtbot.waitSignal(edit.tagRejected) as rejected:
        edit.paste()
    assert rejected.args == ["pineapple", R.TagTooLong]
    assert edit.tags() == ["kiwi", "fig"]


def test_undo_redo_selection_and_edit_in_place(qtbot, edit):
    """What a user does to the tags already there reaches Python with its signals: undo and redo
    of a typed tag, the selection, and a tag edited where it stands."""
    type_tag(qtbot, edit, "kiwi")
    type_tag(qtbot, edit, "mango")
    assert edit.isUndoAvailable() and not edit.isRedoAvailable()
    with qtbot.waitSignal(edit.redoAvailable) as redo:
        qtbot.keyClick(edit, Qt.Key.Key_Z, Qt.KeyboardModifier.ControlModifier)
    assert redo.args == [True]
    assert edit.tags() == ["kiwi"]
    edit.redo()
    assert edit.tags() == ["kiwi", "mango"]

    with qtbot.waitSignal(edit.selectionChanged):
        edit.setSelectedIndexes([1])
    assert edit.selectedIndexes() == [1]
    edit.selectAll()
    assert edit.selectedIndexes() == [0, 1]

    with qtbot.waitSignal(edit.tagTextChanged) as renamed:
        edit.editTag(0)
        qtbot.keyClicks(edit, "lime")
        qtbot.keyClick(edit, Qt.Key.Key_Return)
    assert renamed.args == [0, "kiwi", "lime"]
    assert edit.tags() == ["lime", "mango"]


def test_the_first_keys_after_set_focus_act_on_the_editor(qtbot):
    """The first test a PyQt6 programmer writes: tags set, the focus given, Backspace."""
    widget = TagEdit(tags=["a", "b", "c"])
    qtbot.addWidget(widget)
    widget.show()
    widget.setFocus()
    qtbot.keyClick(widget, Qt.Key.Key_Backspace)
    assert widget.tags() == ["a", "b"]
    qtbot.keyClick(widget, Qt.Key.Key_Delete)
    assert widget.tags() == ["a", "b"], "Delete in the empty editor removes nothing"


def test_the_typed_text_is_part_of_the_value(qtbot, edit):
    edit.setTags(["one"])
    with qtbot.waitSignal(edit.editTextChanged) as text:
        qtbot.keyClicks(edit, "t")
    assert text.args == ["t"]
    qtbot.keyClicks(edit, "wo")
    assert edit.editText() == "two"
    assert edit.tags() == ["one"]
    assert edit.currentTags() == ["one", "two"]
    assert edit.property("currentTags") == ["one", "two"]
    assert edit.metaObject().userProperty().name() == "currentTags"
    with qtbot.waitSignal(edit.tagsEdited):
        assert edit.commitEditText() is True
    assert edit.tags() == ["one", "two"]
    qtbot.keyClicks(edit, "ONE")
    assert edit.commitEditText() is False
    assert edit.editText() == "ONE"
