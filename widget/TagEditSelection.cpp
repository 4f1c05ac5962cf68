// Selecting tags: Ctrl+A, Shift with the arrows or a click from the marked tag, Ctrl+click, and
// Escape or a plain click to clear; the selected tags copied, cut, removed in one change and
// dragged as one block. The rules are the engine's (TagSelection, SelectKeyStep,
// TagDrag::DropBlock); this file carries out what they answer.
#include "TagEditPrivate.h"

#include "engine/DelimitedText.h"

#include <QAccessible>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace quoril {

// ---- Telling of it -----------------------------------------------------------------------------

void TagEditPrivate::ChangeSelection(const std::function<void()>& change, bool told) {
    const uint64_t before = selection.Changes();
    // What was selected, for the words a screen reader says of the change: only while one listens.
    const std::vector<int32_t> selectedBefore =
        told && QAccessible::isActive() ? selection.Indexes() : std::vector<int32_t>{};
    change();
    if (selection.Changes() == before) return;
    SelectionChanged();
    if (told) AnnounceSelection(selectedBefore);
}

void TagEditPrivate::SelectionFollowsList() {
    // A block dragged together is the same tags at another place: still selected, nothing told.
    if (movedBlock.first >= 0) {
        const auto [first, last] = std::exchange(movedBlock, {-1, -1});
        if (last < list.Count()) {
            selection.SelectRange(first, last);
            shownSelection = selection.Changes();
        }
    }
    // Tags moving keep their selection; a selected tag that went, or a list replaced, changes it.
    if (selection.Changes() != shownSelection) SelectionChanged();
}

void TagEditPrivate::SelectionChanged() {
    shownSelection = selection.Changes();
    q->update();
    NotifyAccessibleTagChange(q, AccessibleTagChange::Selection);
    emit q->selectionChanged();
}

// ---- Keys and clicks ---------------------------------------------------------------------------

bool TagEditPrivate::KeyOfSelection(QKeyEvent* event) {
    // Text in the editor has its own selection and clipboard keys; the empty editor hands them
    // to the tags.
    if (editing && !editor->text().isEmpty()) return false;
    if (event->matches(QKeySequence::SelectAll)) {
        q->selectAll();
        return true;
    }
    if (event->matches(QKeySequence::Copy)) {
        q->copy();
        return true;
    }
    if (event->matches(QKeySequence::Cut)) {
        q->cut();
        return true;
    }
    if (PopupVisible()) return false;
    const SelectStep step = SelectKeyStep(MarkKeyOf(event, RightToLeft()), MarkModifiersOf(event), marked,
                                          list.Count(), selection.Count(), readOnly);
    // Extending moves the mark: only where the keyboard may mark tags.
    if (step.Command == SelectCommand::Extend && !keyboardNavigation) return false;
    return CarryOut(step);
}

bool TagEditPrivate::CarryOut(SelectStep step) {
    switch (step.Command) {
        case SelectCommand::None: return false;
        case SelectCommand::Swallow: return true;
        case SelectCommand::Extend: {
            // From the marked tag, or from the editor's place after the last tag.
            const int from = marked >= 0 ? marked : list.Count() - 1;
            ChangeSelection([&] { selection.ExtendFrom(from, step.Target); });
            CloseEditor();
            MarkTag(step.Target);
            return true;
        }
        case SelectCommand::Clear: ChangeSelection([this] { selection.Clear(); }); return true;
        case SelectCommand::Remove:
            RemoveSelected();
            if (list.Count() == 0) OpenEditor();  // no tag left to mark: typing goes on
            return true;
    }
    return false;
}

bool TagEditPrivate::ClickSelects(Qt::KeyboardModifiers modifiers, int tag) {
    const bool onTag = tag >= 0 && tag < list.Count();
    if (onTag && modifiers.testFlag(Qt::ControlModifier)) {
        ChangeSelection([&] { selection.Toggle(tag); });
        return true;
    }
    if (onTag && modifiers.testFlag(Qt::ShiftModifier)) {
        ChangeSelection([&] { selection.ExtendFrom(marked >= 0 ? marked : tag, tag); });
        return true;
    }
    ChangeSelection([this] { selection.Clear(); });
    return false;
}

// ---- What is done with the selected tags -------------------------------------------------------

void TagEditPrivate::RemoveSelected() {
    if (readOnly || selection.Empty()) return;
    if (confirmRemoval) {
        // One request a tag, from the last to the first: a program that removes each tag as it
        // is asked about removes exactly the selected ones, the indexes still to come unchanged.
        const std::vector<int32_t> indexes = selection.Indexes();
        for (auto index = indexes.rbegin(); index != indexes.rend(); ++index)
            if (*index < list.Count()) emit q->removeRequested(*index, tagText(*index));
        return;
    }
    DeleteSelected();
}

void TagEditPrivate::DeleteSelected() {
    if (readOnly || selection.Empty()) return;
    // Every tag selected: the list cleared, which costs nothing for each tag it held.
    if (selection.Count() == list.Count()) {
        list.Clear();
    } else {
        DeleteTags(selection.Indexes());
    }
}

QString TagEditPrivate::SelectedOrAllText() const {
    if (selection.Empty()) return ToQString(JoinDelimited(list.Texts()));
    StringColumn texts;
    for (const int32_t index : selection.Indexes()) texts.Append(list.View(index));
    return ToQString(JoinDelimited(texts));
}

bool TagEditPrivate::DropSelection(int to) {
    if (readOnly || selection.Count() < 2) return false;
    const size_t count = LaidOutCount();
    const std::vector<int32_t> block = selection.Indexes();
    if (!drag.PressedIn(block, count)) return false;
    if (const std::optional<int32_t> first = drag.DropBlock(to, count, block)) {
        movedBlock = {*first, *first + static_cast<int32_t>(block.size()) - 1};
        MoveTags(block, *first);
        movedBlock = {-1, -1};
    }
    return true;
}

// ---- TagEdit -----------------------------------------------------------------------------------

QList<int> TagEdit::selectedIndexes() const {
    const std::vector<int32_t> indexes = d->selection.Indexes();
    return QList<int>(indexes.begin(), indexes.end());
}

void TagEdit::setSelectedIndexes(const QList<int>& indexes) {
    std::vector<int32_t> wanted;
    wanted.reserve(static_cast<size_t>(indexes.size()));
    for (const int index : indexes)
        if (index >= 0 && index < count()) wanted.push_back(index);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    if (wanted == d->selection.Indexes()) return;  // else Clear and Toggle would tell of a change
    // The program's own choice: selectionChanged, but no words for the user.
    d->ChangeSelection(
        [&] {
            d->selection.Clear();
            for (const int32_t index : wanted) d->selection.Toggle(index);
        },
        false);
}

void TagEdit::selectAll() {
    d->ChangeSelection([this] { d->selection.SelectAll(); });
}

}  // namespace quoril
