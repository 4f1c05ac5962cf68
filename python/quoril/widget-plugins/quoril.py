# PyQt6 uic widget plugin for Quoril's TagEdit. uic executes this file when it builds or
# compiles a form; an ImportError makes it skip the plugin.
#
# A form from Designer names the widget quoril::TagEdit and a flag value quoril::TagEdit::Comma.
# uic looks both up by their first scope, "quoril", and then attribute by attribute: the plugin
# names that scope, found as the attribute "quoril" (the C++ namespace) of the package quoril.
# (Naming "quoril.TagEdit" itself would make uic import a module quoril.quoril.) The enum names
# gain the enum's own scope, as uic's EnumMap does for Qt's.

import quoril as _quoril
from PyQt6.uic.enum_map import EnumMap as _EnumMap

for _enum in (_quoril.TagEdit.Delimiter, _quoril.TagEdit.RejectReason):
    for _name in _enum.__members__:  # every name, the combined flags' too
        _EnumMap["quoril::TagEdit::" + _name] = "quoril::TagEdit::%s::%s" % (_enum.__name__, _name)

pluginType = MODULE  # noqa: F821 (given by uic's plugin loader)


def moduleInformation():
    return "quoril", ("quoril",)
