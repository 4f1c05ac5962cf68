// The context menus: a tag's (remove it, copy it; on a selected tag, the selection's) and the
// field's, for its empty area and its editor (undo, redo, the clipboard, delete, select all), as a
// line edit's standard menu has them. Items that would do nothing are disabled; a read-only field
// offers no change.
#include "TagEditPrivate.h"

#include "engine/DelimitedText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>

#include <algorithm>

namespace quoril {

namespace {

/// A menu that goes once closed, in place of the one before it.
QMenu* FreshMenu(QPointer<QMenu>& slot, QWidget* owner) {
    if (slot) slot->deleteLater();
    slot = new QMenu(owner);
    slot->setAttribute(Qt::WA_DeleteOnClose);
    return slot;
}

/// An item's text with its key, as a line edit's menu shows it.
QString WithKey(const QString& text, QKeySequence::StandardKey key) {
    const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
    return shortcut.isEmpty() ? text : text + u'\t' + shortcut;
}

}  // namespace

void TagEditPrivate::OpenTagMenu(int index, const QPoint& widgetPoint) {
    // A right click elsewhere than on the selection leaves it, as in a file manager: the menu
    // is the one tag's.
    if (!TagSelected(index)) ChangeSelection([this] { selection.Clear(); });
    QMenu* tagMenu = FreshMenu(menu, q);
    const bool many = selection.Count() > 1;
    menuTag.Start(index, list);
    QAction* remove = tagMenu->addAction(many ? TagEdit::tr("Delete %n tags", nullptr, selection.Count())
                                              : TagEdit::tr("Delete tag \"%1\"").arg(tagText(index)));
    // A model's row the user may not remove (or edit) offers the item greyed out, as a view does.
    const std::vector<int32_t> removed = many ? selection.Indexes() : std::vector<int32_t>{index};
    remove->setEnabled(std::all_of(removed.begin(), removed.end(), [this](int32_t tag) { return TagAllows(tag); }));
    QObject::connect(remove, &QAction::triggered, q, [this, many] {
        UserAction action(*this);
        if (many) {
            DeleteSelected();
        } else if (!readOnly && menuTag.Index >= 0 && menuTag.Index < list.Count()) {
            // The tag the menu opened for, wherever it now stands; none when it has gone.
            list.Delete(menuTag.Index);
        }
    });
    if (!many && !readOnly) {
        // F2 does the same on the marked tag; the menu names the key as menus name shortcuts.
        const QString f2 = QKeySequence(Qt::Key_F2).toString(QKeySequence::NativeText);
        QAction* edit = tagMenu->addAction(TagEdit::tr("&Edit") + u'\t' + f2);
        edit->setEnabled(TagAllows(index, Qt::ItemIsEditable));
        QObject::connect(edit, &QAction::triggered, q, [this] {
            if (menuTag.Index >= 0 && menuTag.Index < list.Count()) q->editTag(menuTag.Index);
        });
    }
    QAction* copy = tagMenu->addAction(WithKey(TagEdit::tr("&Copy"), QKeySequence::Copy));
    QObject::connect(copy, &QAction::triggered, q, [this, many] {
        if (many) {
            QGuiApplication::clipboard()->setText(SelectedOrAllText());
        } else if (menuTag.Index >= 0 && menuTag.Index < list.Count()) {
            StringColumn one;
            one.Append(list.View(menuTag.Index));
            QGuiApplication::clipboard()->setText(ToQString(JoinDelimited(one)));
        }
    });
    tagMenu->popup(q->mapToGlobal(widgetPoint));
}

void TagEditPrivate::OpenFieldMenu(const QPoint& widgetPoint) {
    QMenu* field = FreshMenu(fieldMenu, q);
    // With text in the editor the clipboard's items are the editor's; else the tags'.
    const bool text = editing && !editor->text().isEmpty();
    const bool someTags = list.Count() > 0;
    const auto add = [&](const QString& label, QKeySequence::StandardKey key, bool enabled, auto&& act) {
        QAction* action = field->addAction(WithKey(label, key));
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, q, act);
        return action;
    };
    if (!readOnly) {
        add(TagEdit::tr("&Undo"), QKeySequence::Undo, EditorUndoes() || UndoAvailable(), [this] { Undo(); });
        add(TagEdit::tr("&Redo"), QKeySequence::Redo, EditorRedoes() || RedoAvailable(), [this] { Redo(); });
        field->addSeparator();
        add(TagEdit::tr("Cu&t"), QKeySequence::Cut, text ? editor->hasSelectedText() : someTags, [this, text] {
            UserAction action(*this);
            if (text) {
                editor->cut();
            } else {
                q->cut();
            }
        });
    }
    add(TagEdit::tr("&Copy"), QKeySequence::Copy, text ? editor->hasSelectedText() : someTags, [this, text] {
        if (text) {
            editor->copy();
        } else {
            q->copy();
        }
    });
    if (!readOnly) {
        add(TagEdit::tr("&Paste"), QKeySequence::Paste, !QGuiApplication::clipboard()->text().isEmpty(), [this] {
            UserAction action(*this);
            q->paste();
        });
        add(TagEdit::tr("Delete"), QKeySequence::UnknownKey, text ? editor->hasSelectedText() : !selection.Empty(),
            [this, text] {
                UserAction action(*this);
                if (text) {
                    editor->del();
                } else {
                    DeleteSelected();
                }
            });
    }
    field->addSeparator();
    add(TagEdit::tr("Select All"), QKeySequence::SelectAll, text || someTags, [this, text] {
        if (text) {
            editor->selectAll();
        } else {
            q->selectAll();
        }
    });
    field->popup(q->mapToGlobal(widgetPoint));
}

}  // namespace quoril
