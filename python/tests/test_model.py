"""Tags as the rows of a Python item model: the model is the list, a typed tag becomes a row,
a refused row is told by its reason, and the model kept alive by the widget while it is set."""

import gc

from PyQt6.QtCore import QStringListModel, Qt

from quoril import TagEdit


class RefusingModel(QStringListModel):
    """A list model that takes no new rows."""

    def insertRows(self, row, count, parent=None):
        return False


def test_the_rows_are_the_tags_and_a_typed_tag_becomes_a_row(qtbot, edit):
    model = QStringListModel(["red", "green"])
    edit.setModel(model)
    assert edit.model() is model
    assert edit.tags() == ["red", "green"]
    qtbot.keyClicks(edit, "blue")
    qtbot.keyClick(edit, Qt.Key.Key_Return)
    assert model.stringList() == ["red", "green", "blue"]
    model.setStringList(["one"])
    assert edit.tags() == ["one"]


def test_a_refused_row_is_told_and_the_text_stays(qtbot, edit):
    edit.setModel(RefusingModel(["red"]))  # no other reference: the widget keeps it
    gc.collect()
    assert edit.tags() == ["red"]
    with qtbot.waitSignal(edit.tagRejected) as rejected:
        qtbot.keyClicks(edit, "blue")
        qtbot.keyClick(edit, Qt.Key.Key_Return)
    assert rejected.args == ["blue", TagEdit.RejectReason.RefusedByModel]
    assert edit.tags() == ["red"]
    assert edit.model().stringList() == ["red"]
