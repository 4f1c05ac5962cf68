"""Quoril's tag-entry widget for PyQt6.

    from quoril import TagEdit

TagEdit is the C++ widget quoril::TagEdit (libquoril-qt6) with its properties, signals, slots
and enums: TagEdit.Delimiter (a flag) and TagEdit.RejectReason.
"""

import os as _os

# PyQt6 first: the bindings stand on its QtWidgets module and its sip module.
from PyQt6 import QtWidgets as _QtWidgets  # noqa: F401

from ._widgets import quoril

TagEdit = quoril.TagEdit

__all__ = ["TagEdit"]

# Forms name the widget and its enums by their C++ scope (quoril::TagEdit,
# quoril::TagEdit::Comma); PyQt6's uic finds them through the widget plugin beside this file.
# A system install puts the same plugin into PyQt6's own folder, which uic reads without this.
_plugin_dir = _os.path.join(_os.path.dirname(__file__), "widget-plugins")
try:
    from PyQt6.uic import objcreator as _objcreator
except ImportError:  # uic is a separate package (Debian: pyqt6-dev-tools)
    pass
else:
    if _plugin_dir not in _objcreator.widgetPluginPath:
        _objcreator.widgetPluginPath.append(_plugin_dir)
