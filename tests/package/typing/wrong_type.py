"""A PyQt6 program with a type error in its use of quoril: mypy must report it."""

from quoril import TagEdit


def limit(edit: TagEdit) -> None:
    edit.setMaximumTagLength("twelve")
