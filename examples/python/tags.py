#!/usr/bin/env python3
"""A window with a label, a TagEdit and a button that prints the tags, on PyQt6.

    python3 tags.py           the window
    python3 tags.py --print   types "mango" and Return into the widget, presses the button and
                              exits: prints the tags, one per line

Against a quoril installed outside Python's own folders, set PYTHONPATH first, e.g.
    PYTHONPATH=<prefix>/lib/python3.11/dist-packages python3 tags.py
"""

import sys

from PyQt6.QtCore import Qt
from PyQt6.QtWidgets import QApplication, QLabel, QPushButton, QVBoxLayout, QWidget

from quoril import TagEdit


class Window(QWidget):
    def __init__(self):
        super().__init__()
        self.setWindowTitle("Fruit")
        label = QLabel("&Fruit:")
        self.tags = TagEdit(placeholderText="Add a fruit", tags=["kiwi", "papaya"])
        label.setBuddy(self.tags)
        self.button = QPushButton("&Print")
        self.button.clicked.connect(self.print_tags)
        layout = QVBoxLayout(self)  # the window owns the layout and, through it, the widgets
        layout.addWidget(label)
        layout.addWidget(self.tags)
        layout.addWidget(self.button)

    def print_tags(self):
        for tag in self.tags.tags():
            print(tag)
        sys.stdout.flush()


def main():
    app = QApplication(sys.argv)
    window = Window()
    if "--print" in sys.argv[1:]:
        from PyQt6.QtTest import QTest

        window.tags.setFocus()
        QTest.keyClicks(window.tags, "mango")
        QTest.keyClick(window.tags, Qt.Key.Key_Return)
        window.button.click()
        return 0
    window.show()
    return app.exec()


if __name__ == "__main__":
    sys.exit(main())
