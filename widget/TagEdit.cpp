#include "quoril/TagEdit.h"

#include "TagEditPrivate.h"

#include "engine/BlockMove.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMetaMethod>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <utility>

namespace quoril {

// ---- Construction ------------------------------------------------------------------------------

TagEditPrivate::TagEditPrivate(TagEdit* owner) : q(owner) {
    // The editor is a helper, as a combo box's line edit is: the widget owns the focus and hands
    // it the keys, the input method's text and the focus changes.
    editor = new QLineEdit(q);
    editor->setObjectName(QStringLiteral("qt_tagedit_editor"));
    editor->setFrame(false);
    editor->setFocusProxy(q);
    editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    // Its menu is the field's, whose undo reaches the tags too (TagEdit::contextMenuEvent).
    editor->setContextMenuPolicy(Qt::NoContextMenu);
    editor->hide();
    FollowLayoutDirection();

    vbar = new QScrollBar(Qt::Vertical, q);
    vbar->hide();
    QObject::connect(vbar, &QScrollBar::valueChanged, q, [this](int value) { ScrollTo(value); });

    list.SetOnChange([this] { ListChanged(); });
    entry.SetJudge([this](std::u16string& text) { return Judge(text); });
    QObject::connect(editor, &QLineEdit::textEdited, q, [this] { UpdateCompletion(); });
    // The editor at a tag's place grows and shrinks with its text; the rows flow around it.
    QObject::connect(editor, &QLineEdit::textChanged, q, [this](const QString& text) {
        emit q->editTextChanged(text);
        NoteCurrentTags();
        if (!inPlaceOpen) return;
        Relayout();
        NoteContentHeight();
        ScrollEditorIntoView();  // a single row's editor growing past the client's edge
        q->update();
    });

    q->setFocusPolicy(Qt::StrongFocus);
    q->setAttribute(Qt::WA_InputMethodEnabled);
    q->setAttribute(Qt::WA_KeyCompression, false);
    q->setMouseTracking(true);
    q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    q->setCursor(Qt::IBeamCursor);
    InstallAccessibleTagList(&TagEditPrivate::SourceOf);
    SetUpAnnouncements();
    FontChanged();
    ColorsChanged();
}

TagEditPrivate::~TagEditPrivate() {
    list.SetOnChange({});
    // The completer outlives the widget that showed its popup: the popup is put back.
    ReleasePopup();
}

// ---- The list ----------------------------------------------------------------------------------

std::u16string TagEditPrivate::Offered(const QString& tag) const { return entry.Offered(FromQString(tag)); }

QString TagEditPrivate::tagText(int index) const {
    return index >= 0 && index < list.Count() ? ToQString(list.View(index)) : QString();
}

void TagEditPrivate::ListChanged() {
    // An update that changed nothing (a paste whose every piece the model refused) tells nothing.
    if (list.Revision() == mirrorRevision) return;
    FollowInPlace();
    AnnounceListChange();
    FollowAskedTags();
    FollowUsedTags();
    UpdatePlaceholder();
    Relayout();
    q->update();
    NotifyAccessible();
    // The mark follows the change before the program hears of it. A tag that keeps it only
    // moves in the list; when it goes to another tag, that is a change of the mark.
    const FollowedMark followed = FollowMark(marked, markRevision, list);
    if (followed.SameTag) {
        marked = followed.Index;
        markRevision = list.Revision();
    } else {
        MarkTag(followed.Index);
    }

    SelectionFollowsList();

    const ListChange& change = list.LastChange();
    const bool replay = change.Revision == mirrorRevision + 1 && !replacing;
    mirrorRevision = list.Revision();  // first: a slot may change the list again
    const auto index = static_cast<qsizetype>(change.Index);
    if (replay && change.kind == ListChange::Kind::Added) {
        const QString tag = ToQString(list.View(change.Index));
        mirror.insert(index, tag);
        emit q->tagAdded(tag);
    } else if (replay && change.kind == ListChange::Kind::Deleted && index < mirror.size()) {
        emit q->tagRemoved(mirror.takeAt(index));
    } else if (replay && change.kind == ListChange::Kind::Moved) {
        mirror.move(index, change.To);
        emit q->tagMoved(change.Index, change.To);
    } else if (replay && change.kind == ListChange::Kind::Renamed && index < mirror.size()) {
        // One tag's text: the others stay.
        const QString current = ToQString(list.View(change.Index));
        const QString previous = std::exchange(mirror[index], current);
        emit q->tagTextChanged(change.Index, previous, current);
    } else if (!(replay && change.kind == ListChange::Kind::Replaced && TellMany())) {
        ReplaceMirror();
    }
    if (programmatic == 0) emit q->tagsEdited();
    emit q->tagsChanged(mirror);
    NoteCurrentTags();
    NoteContentHeight();
    TellHistory();  // the program's change cleared it; a user's is told once its action ends
    if (std::exchange(modelReadPending, false)) ReadModel();
}

void TagEditPrivate::ReplaceMirror() {
    const auto count = static_cast<qsizetype>(list.Count());
    const bool tell = q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::tagRemoved)) ||
                      q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::tagAdded)) ||
                      q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::tagMoved));
    QStringList before = tell ? std::move(mirror) : QStringList();
    if (replacing) {
        mirror = *replacing;
    } else {
        QStringList fresh;
        fresh.reserve(count);
        for (int32_t i = 0; i < count; ++i) fresh.append(ToQString(list.View(i)));
        mirror = std::move(fresh);
    }
    if (tell) TellReplaced(before);
}

void TagEditPrivate::TellReplaced(const QStringList& before) {
    // The common start and end stay; between them, a block moved as a whole (a model's rows
    // sorted or moved, told as its layout changed) is told as moves, anything else as the old
    // tags removed and the new ones added.
    const QStringList after = mirror;  // a slot may change the list, and the mirror, again
    const qsizetype common = std::min(before.size(), after.size());
    qsizetype head = 0;
    while (head < common && before[head] == after[head]) ++head;
    qsizetype tail = 0;
    while (tail < common - head && before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) ++tail;
    const qsizetype oldEnd = before.size() - tail, newEnd = after.size() - tail;
    if (const std::optional<std::pair<qsizetype, qsizetype>> turn = Rotation(before, after, head, oldEnd, newEnd)) {
        // The first `r` tags of the middle went after the others: the smaller part is the one moved.
        const auto [r, n] = *turn;
        std::vector<int32_t> rows;
        int32_t to = 0;
        const qsizetype first = r <= n - r ? head : head + r;
        const qsizetype moved = r <= n - r ? r : n - r;
        for (qsizetype k = 0; k < moved; ++k) rows.push_back(static_cast<int32_t>(first + k));
        to = static_cast<int32_t>(r <= n - r ? head + n - r : head);
        for (const SingleMove& step : BlockMoveSteps(rows, to)) emit q->tagMoved(step.From, step.To);
        return;
    }
    for (qsizetype i = head; i < oldEnd; ++i) emit q->tagRemoved(before[i]);
    for (qsizetype i = head; i < newEnd; ++i) emit q->tagAdded(after[i]);
}

std::optional<std::pair<qsizetype, qsizetype>> TagEditPrivate::Rotation(const QStringList& before,
                                                                         const QStringList& after, qsizetype head,
                                                                         qsizetype oldEnd, qsizetype newEnd) {
    const qsizetype n = oldEnd - head;
    if (n < 2 || newEnd != oldEnd) return std::nullopt;
    // Tried only at the first few places the new middle's first tag stands: a middle of many
    // equal texts is told as removed and added rather than searched.
    int tries = 0;
    for (qsizetype r = 1; r < n && tries < 8; ++r) {
        if (before[head + r] != after[head]) continue;
        ++tries;
        qsizetype k = 0;
        while (k < n && after[head + k] == before[head + (k + r) % n]) ++k;
        if (k == n) return std::pair{r, n};
    }
    return std::nullopt;
}

void TagEditPrivate::NotifyAccessible() {
    const ListChange& change = list.LastChange();
    const bool one = change.Revision == accessibleRevision + 1;
    accessibleRevision = list.Revision();
    if (one && change.kind == ListChange::Kind::Added) {
        NotifyAccessibleTagChange(q, AccessibleTagChange::Added, change.Index);
    } else if (one && change.kind == ListChange::Kind::Deleted) {
        NotifyAccessibleTagChange(q, AccessibleTagChange::Removed, change.Index);
    } else if (one && change.kind == ListChange::Kind::Renamed) {
        NotifyAccessibleTagChange(q, AccessibleTagChange::Renamed, change.Index);
    } else {
        NotifyAccessibleTagChange(q, AccessibleTagChange::Reordered);
    }
}

// ---- Look --------------------------------------------------------------------------------------

QColor TagEditPrivate::PaletteColor(ColorSlot slot, QPalette::ColorGroup group) const {
    const QPalette& palette = q->palette();
    switch (slot) {
        case Background:
        case Editor: return palette.color(group, QPalette::Base);
        case Border: return palette.color(group, QPalette::Mid);
        case Tag: return palette.color(group, QPalette::Highlight);
        case TagBorder: return palette.color(group, QPalette::Highlight).darker(125);
        case TagText: return palette.color(group, QPalette::HighlightedText);
        case kColorSlots: break;
    }
    return {};
}

void TagEditPrivate::SetExplicitColor(ColorSlot slot, const QColor& color) {
    if (explicitColor[slot] == color) return;
    explicitColor[slot] = color;
    ColorsChanged();
    if (slot == Border) LineChanged();  // a plain border in place of the style's frame
    q->update();
}

void TagEditPrivate::ColorsChanged() {
    using Changed = void (TagEdit::*)(const QColor&);
    static constexpr std::array<Changed, kColorSlots> kSignals = {
        &TagEdit::backgroundColorChanged, &TagEdit::borderColorChanged, &TagEdit::tagColorChanged,
        &TagEdit::tagBorderColorChanged,  &TagEdit::tagTextColorChanged, &TagEdit::editorColorChanged};
    QPalette palette = editor->palette();
    palette.setColor(QPalette::Base, Color(Editor));
    editor->setPalette(palette);
    // The editor paints its own background only where it differs from the field's.
    editor->setAutoFillBackground(Color(Editor) != Color(Background));
    for (int slot = 0; slot < kColorSlots; ++slot) {
        const QColor now = Color(static_cast<ColorSlot>(slot));
        if (now == shownColor[slot]) continue;
        shownColor[slot] = now;
        emit(q->*kSignals[slot])(now);
    }
}

void TagEditPrivate::FontChanged() {
    measure = std::make_unique<FontTextMeasure>(CaptionFont(q->font()));
    editor->setFont(q->font());
    LineChanged();
}

void TagEditPrivate::LineChanged() {
    viewportKept.valid = false;
    MeasureLine();
    NoteTagHeight();
    Relayout();
    NoteContentHeight();
    q->updateGeometry();
}

void TagEditPrivate::NoteTagHeight() {
    const int height = EffectiveTagHeight();
    if (height == shownTagHeight) return;
    shownTagHeight = height;
    emit q->tagHeightChanged(height);
}

void TagEditPrivate::FollowLayoutDirection() {
    // A line edit aligns its text by the text's own direction; typing starts at the editor's
    // leading edge whatever the script, as the tags run from there.
    const Qt::Alignment leading = RightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    editor->setAlignment(leading | Qt::AlignAbsolute | Qt::AlignVCenter);
}

void TagEditPrivate::ApplyDelimiters() {
    entry.Options().SpaceAccepts = delimiters.testFlag(TagEdit::Space);
    entry.Options().CommaAccepts = delimiters.testFlag(TagEdit::Comma);
    entry.Options().SemicolonAccepts = delimiters.testFlag(TagEdit::Semicolon);
}

int TagEditPrivate::EffectiveTagHeight() const {
    // By default a box and its row's margins fill a line edit's line.
    return tagHeight > 0 ? tagHeight : std::max(1, lineMeasures.line - 2 * kRowMargin);
}

int TagEditPrivate::FrameWidth() const {
    if (explicitColor[Border].isValid()) return 1;
    QStyleOptionFrame option;
    option.initFrom(q);
    return q->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, q);
}

void TagEditPrivate::Beep() { QApplication::beep(); }

AccessibleTagSource* TagEditPrivate::SourceOf(QObject* object) {
    auto* edit = qobject_cast<TagEdit*>(object);
    return edit ? edit->d.get() : nullptr;
}

// ---- TagEdit -----------------------------------------------------------------------------------

// d is set once made: the events that making it sends (its children added) find none yet.
TagEdit::TagEdit(QWidget* parent) : QWidget(parent) { d = std::make_unique<TagEditPrivate>(this); }

TagEdit::~TagEdit() {
    // The children go in QWidget's destructor, after d: a model or a completer the program made
    // the widget's child must not reach d with the signals it sends as it goes.
    for (QObject* child : children()) QObject::disconnect(child, nullptr, this, nullptr);
}

QStringList TagEdit::tags() const { return d->mirror; }

void TagEdit::setTags(const QStringList& tags) {
    if (tags == d->mirror) return;
    TagEditPrivate::ProgramCall call(*d);
    d->ReplaceList(tags);
}

void TagEditPrivate::ReplaceList(const QStringList& tags) {
    StringColumn texts;
    texts.AppendEach(static_cast<size_t>(tags.size()), [&tags](size_t i) {
        const QString& tag = tags[static_cast<qsizetype>(i)];
        return std::u16string_view(reinterpret_cast<const char16_t*>(tag.constData()), static_cast<size_t>(tag.size()));
    });
    replacing = &tags;
    try {
        list.Replace(std::move(texts));
    } catch (...) {
        replacing = nullptr;
        throw;
    }
    replacing = nullptr;
}

int TagEdit::count() const { return static_cast<int>(d->mirror.size()); }

QString TagEdit::placeholderText() const { return d->placeholder; }

void TagEdit::setPlaceholderText(const QString& text) {
    if (text == d->placeholder) return;
    d->placeholder = text;
    d->UpdatePlaceholder();
    d->NameEditor();
    update();
    emit placeholderTextChanged(text);
}

bool TagEdit::isReadOnly() const { return d->readOnly; }

void TagEdit::setReadOnly(bool readOnly) {
    if (readOnly == d->readOnly) return;
    if (readOnly) {
        // What the user typed ends as when the focus leaves, as the user's change (one step to
        // undo): a tag being edited keeps its text when refused; a typed text refused stays in
        // the editor for its next opening.
        {
            TagEditPrivate::UserAction action(*d);
            d->FinishInPlace(TagEditPrivate::InPlaceEnd::Leaving);
            const QString typed = d->editor->text();
            if (d->editing && !typed.isEmpty() && !d->Accept()) d->editor->setText(typed);
            d->readOnly = true;  // before the action ends: the keys find no editor to open
        }
        d->editing = false;
        d->editor->hide();
    }
    d->readOnly = readOnly;
    d->KeysToEditor();
    d->TellHistory();  // read-only: nothing to undo or redo
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    d->LineChanged();  // the marks come and go, and a style sheet may pad a read-only field otherwise
    update();
    emit readOnlyChanged(readOnly);
}

int TagEdit::maximumTagCount() const { return d->entry.Options().MaxTagCount; }

void TagEdit::setMaximumTagCount(int count) {
    count = std::max(0, count);
    if (count == maximumTagCount()) return;
    d->entry.Options().MaxTagCount = count;
    emit maximumTagCountChanged(count);
}

bool TagEdit::confirmRemoval() const { return d->confirmRemoval; }

void TagEdit::setConfirmRemoval(bool confirm) {
    if (confirm == d->confirmRemoval) return;
    d->confirmRemoval = confirm;
    emit confirmRemovalChanged(confirm);
}

bool TagEdit::keyboardNavigation() const { return d->keyboardNavigation; }

void TagEdit::setKeyboardNavigation(bool enabled) {
    if (enabled == d->keyboardNavigation) return;
    d->keyboardNavigation = enabled;
    if (!enabled) d->MarkTag(-1);
    d->KeysToEditor();
    emit keyboardNavigationChanged(enabled);
}

bool TagEdit::isMultiLine() const { return d->multiLine; }

void TagEdit::setMultiLine(bool multiLine) {
    if (multiLine == d->multiLine) return;
    d->multiLine = multiLine;
    d->scrollX = 0;
    d->Relayout();
    d->lastContentHeight = -1;
    updateGeometry();
    update();
    emit multiLineChanged(multiLine);
}

bool TagEdit::autoHeight() const { return d->autoHeight; }

void TagEdit::setAutoHeight(bool autoHeight) {
    if (autoHeight == d->autoHeight) return;
    d->autoHeight = autoHeight;
    updateGeometry();
    emit autoHeightChanged(autoHeight);
}

int TagEdit::maximumAutoHeight() const { return d->maximumAutoHeight; }

void TagEdit::setMaximumAutoHeight(int height) {
    height = std::max(0, height);
    if (height == d->maximumAutoHeight) return;
    d->maximumAutoHeight = height;
    updateGeometry();
    emit maximumAutoHeightChanged(height);
}

bool TagEdit::duplicatesEnabled() const { return d->entry.Options().AllowDuplicates; }

void TagEdit::setDuplicatesEnabled(bool enabled) {
    if (enabled == duplicatesEnabled()) return;
    d->entry.Options().AllowDuplicates = enabled;
    emit duplicatesEnabledChanged(enabled);
}

bool TagEdit::trimInput() const { return d->entry.Options().TrimInput; }

void TagEdit::setTrimInput(bool trim) {
    if (trim == trimInput()) return;
    d->entry.Options().TrimInput = trim;
    emit trimInputChanged(trim);
}

bool TagEdit::leadingSpaceIgnored() const { return d->entry.Options().NoLeadingSpaceInput; }

void TagEdit::setLeadingSpaceIgnored(bool ignored) {
    if (ignored == leadingSpaceIgnored()) return;
    d->entry.Options().NoLeadingSpaceInput = ignored;
    emit leadingSpaceIgnoredChanged(ignored);
}

TagEdit::Delimiters TagEdit::delimiters() const { return d->delimiters; }

void TagEdit::setDelimiters(Delimiters delimiters) {
    delimiters &= AllDelimiters;
    if (delimiters == d->delimiters) return;
    d->delimiters = delimiters;
    d->ApplyDelimiters();
    emit delimitersChanged(delimiters);
}

int TagEdit::tagHeight() const { return d->EffectiveTagHeight(); }

void TagEdit::setTagHeight(int height) {
    height = std::max(1, height);
    const int before = tagHeight();
    d->tagHeight = height;
    if (height == before) return;
    d->Relayout();
    d->NoteContentHeight();
    updateGeometry();
    update();
    d->NoteTagHeight();
}

void TagEdit::resetTagHeight() {
    const int before = tagHeight();
    d->tagHeight = 0;
    if (tagHeight() == before) return;
    d->Relayout();
    d->NoteContentHeight();
    updateGeometry();
    update();
    d->NoteTagHeight();
}

int TagEdit::spacing() const { return d->spacing; }

void TagEdit::setSpacing(int spacing) {
    spacing = std::max(0, spacing);
    if (spacing == d->spacing) return;
    d->spacing = spacing;
    d->Relayout();
    d->NoteContentHeight();
    updateGeometry();
    update();
    emit spacingChanged(spacing);
}

QColor TagEdit::backgroundColor() const { return d->Color(Background); }
void TagEdit::setBackgroundColor(const QColor& color) { d->SetExplicitColor(Background, color); }
void TagEdit::resetBackgroundColor() { d->SetExplicitColor(Background, QColor()); }
QColor TagEdit::borderColor() const { return d->Color(Border); }
void TagEdit::setBorderColor(const QColor& color) { d->SetExplicitColor(Border, color); }
void TagEdit::resetBorderColor() { d->SetExplicitColor(Border, QColor()); }
QColor TagEdit::tagColor() const { return d->Color(Tag); }
void TagEdit::setTagColor(const QColor& color) { d->SetExplicitColor(Tag, color); }
void TagEdit::resetTagColor() { d->SetExplicitColor(Tag, QColor()); }
QColor TagEdit::tagBorderColor() const { return d->Color(TagBorder); }
void TagEdit::setTagBorderColor(const QColor& color) { d->SetExplicitColor(TagBorder, color); }
void TagEdit::resetTagBorderColor() { d->SetExplicitColor(TagBorder, QColor()); }
QColor TagEdit::tagTextColor() const { return d->Color(TagText); }
void TagEdit::setTagTextColor(const QColor& color) { d->SetExplicitColor(TagText, color); }
void TagEdit::resetTagTextColor() { d->SetExplicitColor(TagText, QColor()); }
QColor TagEdit::editorColor() const { return d->Color(Editor); }
void TagEdit::setEditorColor(const QColor& color) { d->SetExplicitColor(Editor, color); }
void TagEdit::resetEditorColor() { d->SetExplicitColor(Editor, QColor()); }

bool TagEdit::addTag(const QString& tag) { return insertTag(count(), tag); }

bool TagEdit::insertTag(int index, const QString& tag) {
    if (index < 0 || index > count()) return false;
    TagEditPrivate::ProgramTerms terms(*d);
    std::u16string offered = d->Offered(tag);
    if (d->entry.Check(offered) != AcceptResult::Added) return false;
    TagEditPrivate::ProgramCall call(*d);
    const uint64_t before = d->list.Revision();
    d->list.Insert(index, offered);
    return d->list.Revision() != before;  // a model may refuse the row
}

void TagEdit::removeTag(int index) {
    if (index < 0 || index >= count()) return;
    TagEditPrivate::ProgramCall call(*d);
    d->list.Delete(index);
}

void TagEdit::moveTag(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count()) return;
    TagEditPrivate::ProgramCall call(*d);
    d->list.Move(from, to);
}

void TagEdit::clear() {
    TagEditPrivate::ProgramCall call(*d);
    d->list.Clear();
}

void TagEdit::cut() {
    if (d->readOnly) return;
    TagEditPrivate::UserAction action(*d);
    // The text is taken before the tags go, and put on the clipboard only if they went: a cut
    // the model refuses removed nothing and copies nothing, as a read-only line edit's.
    const QString text = d->SelectedOrAllText();
    const uint64_t before = d->list.Revision();
    if (d->selection.Empty()) {
        d->list.Clear();
    } else {
        d->DeleteSelected();
    }
    if (d->list.Revision() != before) QGuiApplication::clipboard()->setText(text);
}

void TagEdit::copy() { QGuiApplication::clipboard()->setText(d->SelectedOrAllText()); }

void TagEdit::paste() {
    if (d->readOnly) return;
    TagEditPrivate::UserAction action(*d);
    const QString text = QGuiApplication::clipboard()->text();
    if (text.isNull()) return;
    if (!d->editing) {
        d->PasteAsTags(text);
    } else if (!d->PasteIntoEditor()) {
        d->editor->paste();
    }
}

int TagEdit::tagAt(const QPoint& point) const {
    if (!d->ClientRect().contains(point)) return -1;
    const uint32_t index = HitIndex(d->HitAt(point));
    return index < static_cast<uint32_t>(count()) ? static_cast<int>(index) : -1;
}

QRect TagEdit::tagRect(int index) const {
    if (index < 0 || index >= count() || static_cast<size_t>(index) >= d->LaidOutCount()) return {};
    return d->TagBox(static_cast<size_t>(index));
}

QRect TagEdit::removeMarkRect(int index) const {
    if (tagRect(index).isEmpty() || !d->Geometry().ShowsMarks() || !d->TagAllows(index, Qt::ItemIsEnabled)) return {};
    if (d->inPlaceOpen && !d->inPlace.Adding() && d->inPlace.Index() == index) return {};  // the editor stands there
    return d->MarkBox(static_cast<size_t>(index));
}

QSize TagEdit::sizeHint() const {
    ensurePolished();
    const QSize chrome = d->lineMeasures.chrome;
    const int width = d->HintContentWidth() + chrome.width();
    // One row is as tall as a line edit in the same style and font.
    int height = d->FieldHeight(d->OneRowHeight());
    if (d->multiLine) {
        // The rows the tags take at that width, so that a layout that asks no height for width
        // (a splitter, a stacked layout) opens showing them whole.
        height = d->FieldHeight(std::max(d->ContentHeightAt(width - chrome.width()), d->OneRowHeight()));
        if (d->maximumAutoHeight > 0)
            height = std::min(height, std::max(d->maximumAutoHeight, d->FieldHeight(d->OneRowHeight())));
    }
    return {width, height};
}

QSize TagEdit::minimumSizeHint() const {
    ensurePolished();
    const int width = 2 * d->EffectiveTagHeight() + 2 * spacing() + d->lineMeasures.chrome.width();
    return {width, d->FieldHeight(d->OneRowHeight())};
}

bool TagEdit::hasHeightForWidth() const { return d->autoHeight && d->multiLine; }

int TagEdit::heightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    const int content = d->ContentHeightAt(std::max(0, width - d->lineMeasures.chrome.width()));
    int height = d->FieldHeight(std::max(content, d->OneRowHeight()));
    if (d->maximumAutoHeight > 0) height = std::min(height, d->maximumAutoHeight);
    return height;
}

}  // namespace quoril
