"""Who deletes the C++ widget, by PyQt's rules: a parent (given to the constructor, through a
layout, or by setParent) deletes it with itself; without one, Python does when it lets go. The
Python object of a deleted widget reports it and raises instead of touching freed memory."""

import gc

import pytest
from PyQt6 import sip
from PyQt6.QtWidgets import QVBoxLayout, QWidget

from quoril import TagEdit

pytestmark = pytest.mark.usefixtures("qapp")


class Destroyed:
    """Counts the destroyed signals of the C++ objects it watches (the C++ destructor ran)."""

    def __init__(self):
        self.names = []

    def watch(self, widget, name):
        widget.destroyed.connect(lambda: self.names.append(name))
        return widget


def test_a_parent_deletes_its_tag_edit(qtbot):
    seen = Destroyed()
    parent = QWidget()
    edit = seen.watch(TagEdit(parent), "edit")
    assert not sip.ispyowned(edit), "the parent owns it"
    edit.setTags(["kept"])

    sip.delete(parent)
    assert seen.names == ["edit"]
    assert sip.isdeleted(edit)
    with pytest.raises(RuntimeError, match="has been deleted"):
        edit.tags()


def test_python_deletes_a_tag_edit_without_parent():
    seen = Destroyed()
    edit = seen.watch(TagEdit(), "edit")
    assert sip.ispyowned(edit)
    del edit
    gc.collect()
    assert seen.names == ["edit"], "the C++ widget went with its Python object"


def test_a_child_kept_by_its_parent_outlives_its_python_name():
    seen = Destroyed()
    parent = QWidget()
    seen.watch(TagEdit(parent), "edit").setObjectName("edit")
    gc.collect()
    assert seen.names == []
    survivor = parent.findChild(TagEdit, "edit")
    assert survivor is not None and not sip.isdeleted(survivor)
    del parent
    gc.collect()
    assert seen.names == ["edit"]
    assert sip.isdeleted(survivor)


@pytest.mark.parametrize("adopt", ["layout", "setParent"])
def test_ownership_moves_with_the_parent(adopt):
    seen = Destroyed()
    edit = seen.watch(TagEdit(), "edit")
    window = QWidget()
    if adopt == "layout":
        QVBoxLayout(window).addWidget(edit)
    else:
        edit.setParent(window)
    assert not sip.ispyowned(edit)
    del edit
    gc.collect()
    assert seen.names == [], "the window holds it"
    sip.delete(window)
    assert seen.names == ["edit"]


def test_set_parent_none_hands_the_widget_back_to_python():
    seen = Destroyed()
    window = QWidget()
    edit = seen.watch(TagEdit(window), "edit")
    edit.setParent(None)
    assert sip.ispyowned(edit)
    sip.delete(window)
    assert seen.names == [] and edit.tags() == []
    del edit
    gc.collect()
    assert seen.names == ["edit"]


def test_many_widgets_created_parented_and_deleted_are_all_destroyed():
    seen = Destroyed()
    for round_ in range(20):
        parent = QWidget()
        for i in range(5):
            seen.watch(TagEdit(parent), (round_, i)).setTags([str(i)] * 3)
        orphan = seen.watch(TagEdit(), (round_, "orphan"))
        orphan.addTag("x")
        del parent, orphan
    gc.collect()
    assert len(seen.names) == 20 * 6
