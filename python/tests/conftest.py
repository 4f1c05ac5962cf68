"""Shared set-up of the quoril tests: they run against an installed quoril (PYTHONPATH set to
the prefix's Python folder), offscreen, with pytest-qt's qapp and qtbot."""

import os
import pathlib

import pytest

SOURCE_ROOT = pathlib.Path(__file__).resolve().parents[2]
DESIGNER_FORM = SOURCE_ROOT / "examples" / "designer" / "TagForm.ui"


def pytest_configure(config):
    # The package test names the folder it installed into: a quoril found elsewhere (another
    # build, the source tree) would test the wrong copy.
    expected = os.environ.get("QUORIL_PYTHONDIR")
    if expected:
        import quoril

        found = pathlib.Path(quoril.__file__).resolve().parent
        want = pathlib.Path(expected).resolve() / "quoril"
        if found != want:
            raise pytest.UsageError(f"quoril imported from {found}, expected {want}")


@pytest.fixture
def edit(qtbot):
    """A shown TagEdit with the keyboard focus, empty."""
    from quoril import TagEdit

    widget = TagEdit()
    qtbot.addWidget(widget)
    widget.resize(300, 80)
    widget.show()
    qtbot.waitExposed(widget)
    widget.setFocus()
    return widget
