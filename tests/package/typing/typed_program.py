"""A PyQt6 program typed against quoril's stubs: mypy must find nothing wrong with it."""

from PyQt6.QtCore import QPoint, QRect
from PyQt6.QtWidgets import QApplication, QCompleter, QWidget

from quoril import TagEdit


def report(text: str, reason: TagEdit.RejectReason) -> None:
    print(f"{text!r} refused: {reason.name}")


def topics(parent: QWidget) -> TagEdit:
    edit = TagEdit(parent)
    edit.setPlaceholderText("Add a topic")
    edit.setTags(["qt", "python"])
    edit.setDelimiters(TagEdit.Delimiter.Comma | TagEdit.Delimiter.Semicolon)
    edit.setMaximumTagLength(24)
    edit.setCompleter(QCompleter(["PyQt", "PySide"], edit))
    edit.tagRejected.connect(report)
    edit.tagsChanged.connect(lambda tags: print(", ".join(tags)))
    return edit


def remove_by_its_mark(edit: TagEdit, index: int) -> QPoint:
    mark: QRect = edit.removeMarkRect(index)
    box: QRect = edit.tagRect(index)
    assert box.contains(mark)
    return mark.center()


def main() -> list[str]:
    app = QApplication([])
    window = QWidget()
    edit = topics(window)
    added: bool = edit.addTag("mypy")
    selected: list[int] = edit.selectedIndexes()
    print(added, selected, remove_by_its_mark(edit, 0), app.applicationName())
    return edit.tags()
