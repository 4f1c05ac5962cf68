"""Who deletes the C++ widget, by PyQt's rules: a parent (given to the constructor, through a
layout, or by setParent) deletes it with itself; without one, Python does when it lets go. The
Python object of a deleted widget reports it and raises instead of touching freed memory."""

import ctypes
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


class mallinfo2(ctypes.Structure):
    _fields_ = [(name, ctypes.c_size_t) for name in (
        "arena", "ordblks", "smblks", "hblks", "hblkhd", "usmblks", "fsmblks", "uordblks", "fordblks",
        "keepcost")]


def allocated_bytes():
    """The C heap in use: AddressSanitizer's count under it, else glibc's."""
    process = ctypes.CDLL(None)
    try:
        count = process.__sanitizer_get_current_allocated_bytes
    except AttributeError:
        process.mallinfo2.restype = mallinfo2
        info = process.mallinfo2()
        return info.uordblks + info.hblkhd
    count.restype = ctypes.c_size_t
    return count()


def heap_growth_per_cycle(cycle, cycles=200):
    for _ in range(30):  # Qt's and Python's caches fill on the first widgets
        cycle()
    gc.collect()
    before = allocated_bytes()
    for _ in range(cycles):
        cycle()
    gc.collect()
    return (allocated_bytes() - before) / cycles


def parented_and_orphan():
    parent = QWidget()
    TagEdit(parent).setTags(["one", "two", "three"])
    QVBoxLayout(parent).addWidget(TagEdit(tags=["four"]))
    orphan = TagEdit()
    orphan.addTag("five")
    sip.delete(parent)


def leaking():
    """As parented_and_orphan, but the orphan handed to C++ with no owner: it is never freed."""
    parented_and_orphan()
    lost = TagEdit()
    lost.addTag("five")
    sip.transferto(lost, None)


def test_created_parented_and_deleted_widgets_leave_no_memory_behind():
    assert heap_growth_per_cycle(parented_and_orphan) < 256
    # The measure sees a lost widget: without this the first figure could be blind.
    assert heap_growth_per_cycle(leaking) > 2048
