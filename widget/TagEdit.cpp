#include "quoril/TagEdit.h"

#include "control/Quoril.h"
#include "platform/Forms.h"
#include "platform/QtEmbed.h"

#include <QApplication>
#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <array>

namespace quoril {

namespace {

QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

UnicodeString FromQString(const QString& text) {
    return UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

TColor ToTColor(const QColor& color) {
    const QRgb rgb = color.rgb();
    return static_cast<TColor>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

/// The platform readies itself once, inside whatever Qt application the program made.
void EnsurePlatform() {
    static const bool ready = (Application->Initialize(), true);
    (void)ready;
}

// The colours, each either set by the program or taken from the palette.
enum ColorSlot { Background, Border, Tag, TagBorder, TagText, Editor, kColorSlots };

constexpr int kDefaultSpacing = 4;
constexpr int kTagHeightOverFont = 8;  // room above and below a line of the font in a tag box
constexpr int kHintWidthInCharacters = 17;  // as QLineEdit's size hint
constexpr int kHintWidthCap = 3;  // the tags widen the hint up to this many line edits

}  // namespace

class TagEditPrivate {
public:
    explicit TagEditPrivate(TagEdit* owner);
    ~TagEditPrivate();

    TagEdit* q;
    TQuoril* control = nullptr;

    // The tags as the program sees them, kept in step with the control's list change by change.
    QStringList mirror;
    uint64_t mirrorRevision = 0;
    const QStringList* replacing = nullptr;  // a list being set as a whole: the mirror's next value
    int programmatic = 0;                    // program calls under way: their changes are no edits
    int lastContentHeight = -1;

    QString placeholder;
    bool confirmRemoval = false;
    bool autoHeight = true;
    int maximumAutoHeight = 0;
    int tagHeight = 0;  // 0: from the font
    TagEdit::Delimiters delimiters = TagEdit::AllDelimiters;
    std::array<QColor, kColorSlots> explicitColor;  // invalid: from the palette
    std::array<QColor, kColorSlots> shownColor;     // what the control draws now

    void ListChanged();
    void ReplaceMirror();
    template <class Signal, class... Args>
    void EmitIfConnected(Signal signal, Args&&... args);

    QColor PaletteColor(ColorSlot slot) const;
    QColor Color(ColorSlot slot) const {
        return explicitColor[slot].isValid() ? explicitColor[slot] : PaletteColor(slot);
    }
    void SetExplicitColor(ColorSlot slot, const QColor& color);
    void ApplyColors();
    void ApplyFont();
    void ApplyDelimiters();
    /// The control mirrors itself in a right-to-left layout, as Qt's widgets do.
    void ApplyLayoutDirection();
    int EffectiveTagHeight() const;
    int FrameWidth() const;
    QRect ContentRect() const;
    void PlaceControl();
    int OneRowHeight() const;
    /// Asks the layout again when the height for the current width changed.
    void NoteContentHeight();
    /// The width sizeHint asks for inside the frame.
    int HintContentWidth() const;
    int lastHintWidth = -1;
    /// A tag the program adds, as typing would offer it (trimmed when trimInput is on).
    UnicodeString Offered(const QString& tag) const;

    /// Marks the calls of the program's own API: their list changes are no user edits.
    struct ProgramCall {
        explicit ProgramCall(TagEditPrivate& d) : d_(d) { ++d_.programmatic; }
        ~ProgramCall() { --d_.programmatic; }
        TagEditPrivate& d_;
    };
};

TagEditPrivate::TagEditPrivate(TagEdit* owner) : q(owner) {
    EnsurePlatform();
    control = new TQuoril(nullptr);
    EmbedInWidget(control, q);  // first: laying out needs the control's window
    control->SetBorderStyle(TBorderStyle::bsNone);
    control->SetMultiLine(true);
    control->SetSpacing(kDefaultSpacing);
    control->SetMaxHeight(INT32_MAX);
    control->SetKeyboardNavigation(true);
    control->SetPasteAsTyped(true);
    // The height asked for (heightForWidth, at the full width) and the layout drawn agree.
    control->SetHideNeedlessScrollBar(true);
    control->OnTagMenuCaption = [](TObject*, const UnicodeString& caption, UnicodeString& itemCaption) {
        itemCaption = FromQString(TagEdit::tr("Delete tag \"%1\"").arg(ToQString(caption)));
    };
    control->OnChange = [this](TObject*) { ListChanged(); };
    control->OnTagClick = [this](TObject*, int32_t index, const UnicodeString& caption) {
        emit q->tagClicked(index, ToQString(caption));
    };
    QWidget* inner = WidgetOf(control);
    q->setFocusProxy(inner);
    q->setFocusPolicy(Qt::StrongFocus);
    q->setAttribute(Qt::WA_InputMethodEnabled);
    q->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    QObject::connect(qApp, &QApplication::focusChanged, q, [this](QWidget* old, QWidget* now) {
        const auto mine = [this](QWidget* w) { return w && (w == q || q->isAncestorOf(w)); };
        if (mine(old) != mine(now)) q->update();  // the frame shows the focus
    });
    ApplyFont();
    ApplyColors();
    ApplyLayoutDirection();
    PlaceControl();
}

TagEditPrivate::~TagEditPrivate() {
    control->OnChange = {};
    control->OnTagClick = {};
    control->OnRemoveConfirm = {};
    control->OnTagMenuCaption = {};
    delete control;
}

// ---- The list ----------------------------------------------------------------------------------

template <class Signal, class... Args>
void TagEditPrivate::EmitIfConnected(Signal signal, Args&&... args) {
    if (q->isSignalConnected(QMetaMethod::fromSignal(signal))) (q->*signal)(std::forward<Args>(args)...);
}

void TagEditPrivate::ListChanged() {
    const TStringList& tags = *control->Tags();
    const TListChange& change = tags.LastChange();
    const bool replay = change.Revision == mirrorRevision + 1 && !replacing;
    mirrorRevision = tags.Revision();  // first: a slot may change the list again
    const auto index = static_cast<qsizetype>(change.Index);
    if (replay && change.kind == TListChange::Kind::Added) {
        const QString tag = ToQString(tags.View(change.Index));
        mirror.insert(index, tag);
        emit q->tagAdded(tag);
    } else if (replay && change.kind == TListChange::Kind::Deleted && index < mirror.size()) {
        emit q->tagRemoved(mirror.takeAt(index));
    } else if (replay && change.kind == TListChange::Kind::Moved) {
        mirror.move(index, change.To);
        emit q->tagMoved(change.Index, change.To);
    } else {
        ReplaceMirror();
    }
    if (programmatic == 0) emit q->tagsEdited();
    emit q->tagsChanged(mirror);
    NoteContentHeight();
}

void TagEditPrivate::ReplaceMirror() {
    const TStringList& tags = *control->Tags();
    const auto count = static_cast<qsizetype>(tags.Count());
    // The longest common start of the old and the new list stays; the rest is removed and added.
    const bool tell = q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::tagRemoved)) ||
                      q->isSignalConnected(QMetaMethod::fromSignal(&TagEdit::tagAdded));
    qsizetype kept = 0;
    if (tell) {
        const qsizetype common = std::min(count, mirror.size());
        while (kept < common && QStringView(mirror[kept]) == QStringView(ToQString(tags.View(static_cast<int>(kept)))))
            ++kept;
    }
    QStringList removed = tell ? mirror.mid(kept) : QStringList();
    if (replacing) {
        mirror = *replacing;
    } else {
        QStringList fresh;
        fresh.reserve(count);
        for (int i = 0; i < count; ++i) fresh.append(ToQString(tags.View(i)));
        mirror = std::move(fresh);
    }
    if (!tell) return;
    for (const QString& tag : removed) emit q->tagRemoved(tag);
    for (qsizetype i = kept; i < mirror.size(); ++i) emit q->tagAdded(mirror[i]);
}

UnicodeString TagEditPrivate::Offered(const QString& tag) const {
    return control->Entry().Offered(FromQString(tag));
}

// ---- Look --------------------------------------------------------------------------------------

QColor TagEditPrivate::PaletteColor(ColorSlot slot) const {
    const QPalette& palette = q->palette();
    const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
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
    ApplyColors();
    if (slot == Border) {
        PlaceControl();  // a plain border in place of the style's frame
        q->update();
    }
}

void TagEditPrivate::ApplyColors() {
    using Changed = void (TagEdit::*)(const QColor&);
    static constexpr std::array<Changed, kColorSlots> kSignals = {
        &TagEdit::backgroundColorChanged, &TagEdit::borderColorChanged, &TagEdit::tagColorChanged,
        &TagEdit::tagBorderColorChanged,  &TagEdit::tagTextColorChanged, &TagEdit::editorColorChanged};
    control->SetBgColor(ToTColor(Color(Background)));
    control->SetBorderColor(ToTColor(Color(Background)));  // the frame around it is the widget's
    control->SetTagBgColor(ToTColor(Color(Tag)));
    control->SetTagBorderColor(ToTColor(Color(TagBorder)));
    control->SetTextColor(ToTColor(Color(TagText)));
    control->SetEditorColor(ToTColor(Color(Editor)));
    control->InlineEditor()->SetColor(ToTColor(Color(Editor)));
    const QPalette::ColorGroup group = q->isEnabled() ? QPalette::Active : QPalette::Disabled;
    control->SetTextHintColor(ToTColor(q->palette().color(group, QPalette::PlaceholderText)));
    for (int slot = 0; slot < kColorSlots; ++slot) {
        const QColor now = Color(static_cast<ColorSlot>(slot));
        if (now == shownColor[slot]) continue;
        shownColor[slot] = now;
        emit(q->*kSignals[slot])(now);
    }
}

void TagEditPrivate::ApplyFont() {
    const QFont& font = q->font();
    TFont converted;
    converted.SetName(FromQString(QFontInfo(font).family()));
    converted.SetHeight(-std::max(1, QFontInfo(font).pixelSize()));
    TFontStyles style = 0;
    if (font.bold()) style |= fsBold;
    if (font.italic()) style |= fsItalic;
    if (font.underline()) style |= fsUnderline;
    if (font.strikeOut()) style |= fsStrikeOut;
    converted.SetStyle(style);
    converted.SetColor(control->Font().Color());
    control->Font().Assign(converted);
    // The layout measures in the canvas's font, which would otherwise take it at the next paint.
    control->Canvas().Font().Assign(control->Font());
    if (tagHeight == 0) {
        control->SetTagHeight(EffectiveTagHeight());
        emit q->tagHeightChanged(EffectiveTagHeight());
    }
    control->UpdateMetrics();
    NoteContentHeight();
}

void TagEditPrivate::ApplyDelimiters() {
    control->SetSpaceAccepts(delimiters.testFlag(TagEdit::Space));
    control->SetCommaAccepts(delimiters.testFlag(TagEdit::Comma));
    control->SetSemicolonAccepts(delimiters.testFlag(TagEdit::Semicolon));
}

void TagEditPrivate::ApplyLayoutDirection() {
    control->SetRightToLeftLayout(q->layoutDirection() == Qt::RightToLeft);
}

int TagEditPrivate::EffectiveTagHeight() const {
    return tagHeight > 0 ? tagHeight : QFontMetrics(q->font()).height() + kTagHeightOverFont;
}

int TagEditPrivate::FrameWidth() const {
    if (explicitColor[Border].isValid()) return 1;
    QStyleOptionFrame option;
    option.initFrom(q);
    return q->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, q);
}

QRect TagEditPrivate::ContentRect() const {
    const int frame = FrameWidth();
    return q->rect().adjusted(frame, frame, -frame, -frame);
}

void TagEditPrivate::PlaceControl() {
    const QRect content = ContentRect();
    control->SetBounds(content.x(), content.y(), std::max(0, content.width()), std::max(0, content.height()));
}

int TagEditPrivate::HintContentWidth() const {
    // A line edit's width for the editor, and beside it the tags the widget holds, up to a cap:
    // a form set up before it is shown opens wide enough for its first tags, and a long list
    // wraps onto rows instead of widening the window. Reads the tags until the cap only.
    const int editor = QFontMetrics(q->font()).horizontalAdvance(QLatin1Char('x')) * kHintWidthInCharacters +
                       2 * control->Spacing();
    const int64_t cap = int64_t{kHintWidthCap} * editor;
    const TagGeometry& g = control->LastLayout();
    const size_t laidOut = std::min(g.Count(), static_cast<size_t>(control->Tags()->Count()));
    int64_t width = editor;
    for (size_t i = 0; i < laidOut && width < cap; ++i) width += int64_t{g.Widths[i]} + control->Spacing();
    return static_cast<int>(std::min(width, cap));
}

int TagEditPrivate::OneRowHeight() const { return 2 * control->Spacing() + control->TagHeight(); }

void TagEditPrivate::NoteContentHeight() {
    const int hintWidth = HintContentWidth();
    if (hintWidth != lastHintWidth) {
        lastHintWidth = hintWidth;
        q->updateGeometry();
    }
    const int height = control->LastLayout().DesiredHeight;
    if (height == lastContentHeight) return;
    lastContentHeight = height;
    if (autoHeight && control->MultiLine()) q->updateGeometry();
}

// ---- TagEdit -----------------------------------------------------------------------------------

TagEdit::TagEdit(QWidget* parent) : QWidget(parent), d(std::make_unique<TagEditPrivate>(this)) {}

TagEdit::~TagEdit() = default;

QStringList TagEdit::tags() const { return d->mirror; }

void TagEdit::setTags(const QStringList& tags) {
    if (tags == d->mirror) return;
    TagEditPrivate::ProgramCall call(*d);
    TStringList list;
    for (const QString& tag : tags) list.Add(FromQString(tag));
    d->replacing = &tags;
    try {
        d->control->SetTags(&list);
    } catch (...) {
        d->replacing = nullptr;
        throw;
    }
    d->replacing = nullptr;
}

int TagEdit::count() const { return static_cast<int>(d->mirror.size()); }

QString TagEdit::placeholderText() const { return d->placeholder; }

void TagEdit::setPlaceholderText(const QString& text) {
    if (text == d->placeholder) return;
    d->placeholder = text;
    d->control->SetTextHint(FromQString(text));
    emit placeholderTextChanged(text);
}

bool TagEdit::isReadOnly() const { return d->control->ReadOnly(); }

void TagEdit::setReadOnly(bool readOnly) {
    if (readOnly == isReadOnly()) return;
    d->control->SetReadOnly(readOnly);
    d->NoteContentHeight();
    update();
    emit readOnlyChanged(readOnly);
}

int TagEdit::maximumTagCount() const { return d->control->MaxTagCount(); }

void TagEdit::setMaximumTagCount(int count) {
    count = std::max(0, count);
    if (count == maximumTagCount()) return;
    d->control->SetMaxTagCount(count);
    emit maximumTagCountChanged(count);
}

bool TagEdit::confirmRemoval() const { return d->confirmRemoval; }

void TagEdit::setConfirmRemoval(bool confirm) {
    if (confirm == d->confirmRemoval) return;
    d->confirmRemoval = confirm;
    if (confirm) {
        d->control->OnRemoveConfirm = [this](TObject*, int32_t index, const UnicodeString& caption, bool& canRemove) {
            canRemove = false;
            emit removeRequested(index, ToQString(caption));
        };
    } else {
        d->control->OnRemoveConfirm = {};
    }
    emit confirmRemovalChanged(confirm);
}

bool TagEdit::keyboardNavigation() const { return d->control->KeyboardNavigation(); }

void TagEdit::setKeyboardNavigation(bool enabled) {
    if (enabled == keyboardNavigation()) return;
    d->control->SetKeyboardNavigation(enabled);
    emit keyboardNavigationChanged(enabled);
}

bool TagEdit::isMultiLine() const { return d->control->MultiLine(); }

void TagEdit::setMultiLine(bool multiLine) {
    if (multiLine == isMultiLine()) return;
    d->control->SetMultiLine(multiLine);
    d->lastContentHeight = -1;
    updateGeometry();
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

bool TagEdit::duplicatesEnabled() const { return d->control->AllowDuplicates(); }

void TagEdit::setDuplicatesEnabled(bool enabled) {
    if (enabled == duplicatesEnabled()) return;
    d->control->SetAllowDuplicates(enabled);
    emit duplicatesEnabledChanged(enabled);
}

bool TagEdit::trimInput() const { return d->control->TrimInput(); }

void TagEdit::setTrimInput(bool trim) {
    if (trim == trimInput()) return;
    d->control->SetTrimInput(trim);
    emit trimInputChanged(trim);
}

bool TagEdit::leadingSpaceIgnored() const { return d->control->NoLeadingSpaceInput(); }

void TagEdit::setLeadingSpaceIgnored(bool ignored) {
    if (ignored == leadingSpaceIgnored()) return;
    d->control->SetNoLeadingSpaceInput(ignored);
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
    d->control->SetTagHeight(height);
    d->NoteContentHeight();
    updateGeometry();
    emit tagHeightChanged(height);
}

void TagEdit::resetTagHeight() {
    const int before = tagHeight();
    d->tagHeight = 0;
    if (tagHeight() == before) return;
    d->control->SetTagHeight(tagHeight());
    d->NoteContentHeight();
    updateGeometry();
    emit tagHeightChanged(tagHeight());
}

int TagEdit::spacing() const { return d->control->Spacing(); }

void TagEdit::setSpacing(int spacing) {
    spacing = std::max(0, spacing);
    if (spacing == this->spacing()) return;
    d->control->SetSpacing(spacing);
    d->NoteContentHeight();
    updateGeometry();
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
    const UnicodeString offered = d->Offered(tag);
    if (d->control->Entry().Check(offered) != AcceptResult::Added) return false;
    TagEditPrivate::ProgramCall call(*d);
    d->control->Tags()->Insert(index, offered);
    return true;
}

void TagEdit::removeTag(int index) {
    if (index < 0 || index >= count()) return;
    TagEditPrivate::ProgramCall call(*d);
    d->control->Tags()->Delete(index);
}

void TagEdit::moveTag(int from, int to) {
    if (from < 0 || from >= count() || to < 0 || to >= count()) return;
    TagEditPrivate::ProgramCall call(*d);
    d->control->Tags()->Move(from, to);
}

void TagEdit::clear() {
    TagEditPrivate::ProgramCall call(*d);
    d->control->Tags()->Clear();
}

void TagEdit::cut() { d->control->Perform(WM_CUT, 0, 0); }
void TagEdit::copy() { d->control->Perform(WM_COPY, 0, 0); }
void TagEdit::paste() { d->control->Perform(WM_PASTE, 0, 0); }

int TagEdit::tagAt(const QPoint& point) const {
    const QPoint client = WidgetToClient(d->control, point - d->ContentRect().topLeft());
    if (client.x() < 0 || client.y() < 0 || client.x() >= d->control->ClientWidth() ||
        client.y() >= d->control->ClientHeight())
        return -1;
    const uint32_t index = HitIndex(d->control->HitTest(client.x(), client.y() + d->control->ScrollPos()));
    return index < static_cast<uint32_t>(count()) ? static_cast<int>(index) : -1;
}

QRect TagEdit::tagRect(int index) const {
    const TagGeometry& g = d->control->LastLayout();
    if (index < 0 || index >= count() || static_cast<size_t>(index) >= g.Count()) return {};
    const auto i = static_cast<size_t>(index);
    const QRect client(g.Lefts[i], g.Tops[i] - d->control->ScrollPos(), g.Widths[i], g.ActualTagHeight);
    return ClientToWidget(d->control, client).translated(d->ContentRect().topLeft());
}

QSize TagEdit::sizeHint() const {
    ensurePolished();
    const int frame = 2 * d->FrameWidth();
    const int width = d->HintContentWidth() + frame;
    const int height = hasHeightForWidth() ? heightForWidth(width) : d->OneRowHeight() + frame;
    return {width, height};
}

QSize TagEdit::minimumSizeHint() const {
    ensurePolished();
    const int width = 2 * d->EffectiveTagHeight() + 2 * spacing() + 2 * d->FrameWidth();
    return {width, d->OneRowHeight() + 2 * d->FrameWidth()};
}

bool TagEdit::hasHeightForWidth() const { return d->autoHeight && isMultiLine(); }

int TagEdit::heightForWidth(int width) const {
    if (!hasHeightForWidth()) return -1;
    const int frame = 2 * d->FrameWidth();
    int height = std::max(d->control->ContentHeightAt(std::max(0, width - frame)), d->OneRowHeight()) + frame;
    if (d->maximumAutoHeight > 0) height = std::min(height, d->maximumAutoHeight);
    return height;
}

bool TagEdit::event(QEvent* event) {
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::PolishRequest) {
        d->PlaceControl();
        updateGeometry();
    }
    return QWidget::event(event);
}

void TagEdit::changeEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::PaletteChange:
        case QEvent::EnabledChange: d->ApplyColors(); break;
        case QEvent::FontChange:
            d->ApplyFont();
            updateGeometry();
            break;
        case QEvent::LayoutDirectionChange: d->ApplyLayoutDirection(); break;
        default: break;
    }
    QWidget::changeEvent(event);
}

void TagEdit::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (d->explicitColor[Border].isValid()) {
        painter.fillRect(rect(), d->explicitColor[Border]);
        return;
    }
    QStyleOptionFrame option;
    option.initFrom(this);
    option.rect = rect();
    option.lineWidth = d->FrameWidth();
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (isReadOnly()) option.state |= QStyle::State_ReadOnly;
    QWidget* focus = QApplication::focusWidget();
    if (focus && (focus == this || isAncestorOf(focus))) option.state |= QStyle::State_HasFocus;
    option.features = QStyleOptionFrame::None;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
}

void TagEdit::resizeEvent(QResizeEvent* event) {
    d->PlaceControl();
    QWidget::resizeEvent(event);
}

}  // namespace quoril
