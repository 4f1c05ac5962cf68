// TagFieldView: construction and the properties, each a setter that returns early when nothing
// changes.
#include "TagFieldView.h"

#include "qtgui/QtTerms.h"

#include <QQmlInfo>

#include <algorithm>

namespace quoril {

namespace {

/// Sets slot to value; whether that changed it (the setters tell only a change).
template <typename T>
bool Assign(T& slot, const T& value) {
    if (slot == value) return false;
    slot = value;
    return true;
}

}  // namespace

TagFieldView::TagFieldView(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setActiveFocusOnTab(false);  // the editor takes the focus on Tab; the item only for the mark
    measure_ = std::make_unique<FontTextMeasure>(CaptionFont(font_));
    list_.SetOnChange([this] { ListChanged(); });
    InstallTagFieldAccessible();
}

TagFieldView::~TagFieldView() {
    destroying_ = true;  // no more questions from assistive technology about the tags
    if (editor_) editor_->removeEventFilter(this);
}

void TagFieldView::setTags(const QStringList& tags) {
    if (tags == mirror_) return;
    StringColumn texts;
    try {
        for (const QString& tag : tags) texts.Append(FromQString(tag));
        list_.Replace(std::move(texts));
    } catch (const ListError& error) {
        // More text than the list can address: the list stays as it was, and the program is told.
        qmlWarning(this) << "TagField: tags not set: " << error.what();
    }
}

int TagFieldView::count() const { return list_.Count(); }

void TagFieldView::setReadOnly(bool readOnly) {
    if (readOnly_ == readOnly) return;
    readOnly_ = readOnly;
    if (readOnly_) drag_.Cancel();
    Relayout();  // read-only tags are laid out without their marks
    emit readOnlyChanged();
}

int TagFieldView::maximumTagCount() const { return entry_.Options().MaxTagCount; }

void TagFieldView::setMaximumTagCount(int count) {
    if (Assign(entry_.Options().MaxTagCount, std::max(0, count))) emit maximumTagCountChanged();
}

int TagFieldView::maximumTagLength() const { return entry_.Options().MaxTagLength; }

void TagFieldView::setMaximumTagLength(int length) {
    if (Assign(entry_.Options().MaxTagLength, std::max(0, length))) emit maximumTagLengthChanged();
}

bool TagFieldView::duplicatesEnabled() const { return entry_.Options().AllowDuplicates; }

void TagFieldView::setDuplicatesEnabled(bool enabled) {
    if (Assign(entry_.Options().AllowDuplicates, enabled)) emit duplicatesEnabledChanged();
}

bool TagFieldView::trimInput() const { return entry_.Options().TrimInput; }

void TagFieldView::setTrimInput(bool trim) {
    if (Assign(entry_.Options().TrimInput, trim)) emit trimInputChanged();
}

void TagFieldView::setDelimiters(Delimiters delimiters) {
    if (delimiters_ == delimiters) return;
    delimiters_ = delimiters;
    TagEntryOptions& options = entry_.Options();
    options.SpaceAccepts = delimiters.testFlag(Space);
    options.CommaAccepts = delimiters.testFlag(Comma);
    options.SemicolonAccepts = delimiters.testFlag(Semicolon);
    emit delimitersChanged();
}

void TagFieldView::setEditor(QQuickItem* editor) {
    if (editor_ == editor) return;
    if (editor_) editor_->removeEventFilter(this);
    editor_ = editor;
    // The item sees the editor's keys before it does, as the widget sees its line edit's.
    if (editor_) editor_->installEventFilter(this);
    PlaceEditor();
    emit editorChanged();
}

void TagFieldView::setMirrored(bool mirrored) {
    if (mirrored_ == mirrored) return;
    mirrored_ = mirrored;
    PlaceEditor();
    update();
    emit mirroredChanged();
}

void TagFieldView::setFont(const QFont& font) {
    if (font_ == font) return;
    font_ = font;
    // A new measure has a new stamp: every width kept under the old font is measured again.
    measure_ = std::make_unique<FontTextMeasure>(CaptionFont(font_));
    Relayout();
    emit fontChanged();
}

void TagFieldView::setSpacing(int spacing) {
    if (!Assign(spacing_, std::max(0, spacing))) return;
    Relayout();
    emit spacingChanged();
}

void TagFieldView::setTagHeight(int height) {
    if (!Assign(tagHeight_, std::max(0, height))) return;
    Relayout();
    emit tagHeightChanged();
}

void TagFieldView::setTagColor(const QColor& color) { SetColor(tagColor_, color); }
void TagFieldView::setTagBorderColor(const QColor& color) { SetColor(tagBorderColor_, color); }
void TagFieldView::setTagTextColor(const QColor& color) { SetColor(tagTextColor_, color); }
void TagFieldView::setMarkColor(const QColor& color) { SetColor(markColor_, color); }

void TagFieldView::SetColor(QColor& slot, const QColor& color) {
    if (!Assign(slot, color)) return;
    update();
    emit colorsChanged();
}

}  // namespace quoril
