// The widget's state and the glue between Qt and the tag engine: the engine keeps the list, the
// rules, the layout, the drag and the keyboard's mark; this class feeds it Qt's events and
// carries out what it answers. Private to the widget library.
#pragma once

#include "AccessibleTagList.h"
#include "qtgui/FontTextMeasure.h"
#include "qtgui/QtTerms.h"
#include "quoril/TagEdit.h"

#include "engine/HitTesting.h"
#include "engine/InPlaceEdit.h"
#include "engine/TagDrag.h"
#include "engine/TagEntry.h"
#include "engine/TagFocus.h"
#include "engine/TagHistory.h"
#include "engine/TagLayoutCache.h"
#include "engine/TagList.h"
#include "engine/TagSelection.h"

#include <QHash>
#include <QPersistentModelIndex>
#include <QBrush>
#include <QPalette>
#include <QPixmap>
#include <QStyleOptionFrame>
#include <QPointer>
#include <QSet>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;
class QHelpEvent;
class QInputMethodEvent;
class QPainter;
class QCompleter;
class QKeyEvent;
class QLineEdit;
class QMenu;
class QScrollBar;
class QValidator;

namespace quoril {

class ModelJournal;

/// A row of tags is a line of a line edit's text: the boxes stand this far inside it, and rows
/// follow each other a line apart.
inline constexpr int kRowMargin = 1;
inline constexpr int kRowSpacing = 2 * kRowMargin;

// The colours, each either set by the program or taken from the palette.
enum ColorSlot { Background, Border, Tag, TagBorder, TagText, Editor, kColorSlots };

class TagEditPrivate final : public AccessibleTagSource, public ListGate, public TagLeadSource {
public:
    explicit TagEditPrivate(TagEdit* owner);
    ~TagEditPrivate();

    TagEdit* const q;

    // ---- The list and what follows it ----
    TagList list;
    TagEntry entry{list};
    /// The tags as the program sees them, kept in step with the list change by change.
    QStringList mirror;
    uint64_t mirrorRevision = 0;
    const QStringList* replacing = nullptr;  // a list being set as a whole: the mirror's next value
    int programmatic = 0;                    // program calls under way: their changes are no edits
    uint64_t accessibleRevision = 0;         // the revision assistive technology was last told of

    void ListChanged();
    void ReplaceMirror();
    /// The program told of a list replaced, against the mirror's `before`.
    void TellReplaced(const QStringList& before);
    /// When the middle after[head, newEnd) is before[head, oldEnd) turned: the middle's first
    /// `r` tags moved after its other ones; the answer is {r, the middle's length}.
    static std::optional<std::pair<qsizetype, qsizetype>> Rotation(const QStringList& before, const QStringList& after,
                                                                   qsizetype head, qsizetype oldEnd, qsizetype newEnd);

    // ---- Several tags changed at once (TagEditMany.cpp) ----
    /// A change of several tags the widget makes (DeleteMany, InsertMany, MoveMany), kept for
    /// the signals: the list tells it as Replaced, and the program is told what it did. Revision:
    /// the list's once it is made; 0: none expected.
    struct ManyChange {
        ProposedChange::Op op = ProposedChange::Op::Replace;
        std::vector<int32_t> rows;
        int32_t to = 0;
        uint64_t revision = 0;
    };
    ManyChange many;
    void DeleteTags(std::span<const int32_t> sortedRows);
    void InsertTags(std::span<const int32_t> sortedRows, const StringColumn& texts);
    void MoveTags(std::span<const int32_t> sortedRows, int32_t to);
    void MakeMany(ManyChange change, const std::function<void()>& make);
    /// The mirror follows the change kept in `many` and the program hears of each tag removed,
    /// added or moved; false when the change is not that one (the mirror is then replaced).
    bool TellMany();
    void NotifyAccessible();
    /// A tag the program adds, as typing would offer it (trimmed when trimInput is on).
    std::u16string Offered(const QString& tag) const;

    /// Marks the calls of the program's own API: their list changes are no user edits, and they
    /// clear the undo history, also from a slot that answers a user's change.
    struct ProgramCall {
        explicit ProgramCall(TagEditPrivate& d) : d_(d), step_(d.history) { ++d_.programmatic; }
        ~ProgramCall() {
            --d_.programmatic;
            d_.KeysToEditor();  // the marked tag may have gone
        }
        TagEditPrivate& d_;
        TagHistory::ProgramStep step_;
    };

    // ---- The item model whose rows are the tags, when the program sets one (TagEditModel.cpp) ----
    QPointer<QAbstractItemModel> model;
    int modelColumn = 0;
    QPersistentModelIndex rootIndex;
    /// The model's index of tag i: row i under rootIndex, in modelColumn. Invalid without a model.
    QModelIndex ModelIndex(int tag) const;
    /// The model's data of tag i for `role`; an invalid QVariant without a model.
    QVariant TagData(int tag, int role) const;
    /// The model's flags of tag i. Without a model every tag is enabled, editable and draggable.
    Qt::ItemFlags TagFlags(int tag) const;
    /// Whether the user may act on tag i in a way that needs `flag` besides Qt::ItemIsEnabled.
    bool TagAllows(int tag, Qt::ItemFlag flag = Qt::ItemIsEnabled) const;
    /// The caption of row `row` (its Qt::DisplayRole), and the text an edit in place starts from
    /// (its Qt::EditRole, else the caption).
    QString ModelText(int row) const;
    QString EditText(int tag) const;

    std::vector<QMetaObject::Connection> modelConnections;
    /// The widget's own calls of the model under way: the rows they add, remove or move are
    /// the change the list is about to make, not the model's own.
    int modelCalls = 0;
    /// The model's signals being followed into the list: the gate lets those changes through.
    int followingModel = 0;
    /// During own calls, where the model's rowsInserted put the first new row (a sorting proxy
    /// puts it elsewhere than asked), and whether the model did something else than asked.
    int insertedRow = -1;
    bool modelStrayed = false;
    /// The model holds something else than the change the list just made: read once it is told.
    bool modelReadPending = false;
    /// The rows of the model under rootIndex, read again in full: the list takes them as the
    /// program's change.
    void ReadModel();
    /// Replaces the list by `tags` in one change (setTags, the model read again).
    void ReplaceList(const QStringList& tags);
    void WatchModel();
    void ModelGone();
    /// The history emptied, and recording only while no model is set.
    void FollowHistory();
    bool AtRoot(const QModelIndex& parent) const;
    bool InColumn(const QModelIndex& topLeft, const QModelIndex& bottomRight) const;
    void RowsInserted(const QModelIndex& parent, int first, int last);
    void RowsRemoved(const QModelIndex& parent, int first, int last);
    /// Rows about to go that hold rootIndex, or a parent of it: noted, as the persistent index
    /// no longer tells which rows it named once they have gone.
    void RootAboutToGo(const QModelIndex& parent, int first, int last);
    bool rootGoing = false;
    void RowsMoved(const QModelIndex& from, int start, int end, const QModelIndex& to, int row);
    void DataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles);
    void LayoutChanged(const QList<QPersistentModelIndex>& parents);
    void ModelReset();
    /// ListGate: a change of the list, made first as calls of the model.
    bool Admit(const TagList& tags, const ProposedChange& change) override;
    /// The first tag whose flags forbid the user's change, or -1.
    int32_t FlagsForbid(const ProposedChange& change) const;
    /// Whether the tag a press landed on may be dragged (a press elsewhere drags nothing).
    bool PressedTagDraggable() const;
    /// Makes `change` as calls of the model, each written down in `journal`; false at the
    /// first call the model refuses, or a move it cannot make where asked.
    bool CallModel(const ProposedChange& change, ModelJournal& journal);
    /// Whether the rows shown went up or down by as many as `change` adds or removes: none was
    /// filtered out, nor a new one hidden.
    bool Landed(const ProposedChange& change, int32_t countBefore) const;
    /// Whether the model now holds what the list will after `change`, at what the change costs.
    bool ModelMatches(const ProposedChange& change, int32_t countBefore) const;
    bool InsertRow(int row, const QString& text, ModelJournal& journal);
    bool MoveRow(int from, int to, ModelJournal& journal);
    /// Puts a row holding the data of row `from` before row `before`, for a model that cannot
    /// move rows; whether it stands there.
    bool CopyRow(int from, int before, ModelJournal& journal);
    /// Whether `row` stands at `at` under the root, and no layout changed during the calls.
    bool Placed(const QPersistentModelIndex& row, int at) const;
    bool RemoveRows(std::span<const int32_t> sorted, ModelJournal& journal);
    /// A user's change the rows' flags forbid at tag `tag` (-1: the model refused the change,
    /// told at its first tag): told as the rules' refusals are.
    void TellModelRefusal(const ProposedChange& change, int32_t tag = -1);
    /// What a row's flags forbade the user, for the words of the refusal.
    enum class Forbidden { Nothing, Removing, Moving };

    /// The model's own change being carried into the list: the program's, not the user's.
    struct FollowModel {
        explicit FollowModel(TagEditPrivate& d) : call_(d), d_(d) { ++d_.followingModel; }
        ~FollowModel() { --d_.followingModel; }
        ProgramCall call_;
        TagEditPrivate& d_;
    };

    // ---- A tag's own look, from its row's roles (TagEditLook.cpp) ----
    /// The model, column and root the kept leads were read under: leads read under others are
    /// forgotten before the next layout.
    struct LeadTerms {
        const QAbstractItemModel* model = nullptr;
        int column = 0;
        QPersistentModelIndex root;
    } leadTerms;
    void FollowLeadTerms();
    /// TagLeadSource: the room tag `index`'s Qt::DecorationRole takes before its caption.
    int32_t LeadWidth(int32_t index) const override;
    /// The side of a decoration's square: the caption's line height.
    int DecorationSide() const;
    /// The decoration of a row as a pixmap no larger than the square (greyed for a disabled row);
    /// null without one.
    QPixmap DecorationPixmap(int tag, qreal pixelRatio, bool enabled) const;
    /// How one tag is drawn: the widget's colours, with its row's colours over them.
    struct TagLook {
        QBrush fill;
        QColor border;
        QColor text;
        bool enabled = true;
    };
    TagLook LookOf(int tag, const TagLook& widgets) const;
    /// How a selected tag whose own look is `own` is drawn: a fill that stands out of its own
    /// by WCAG's contrast for components, a caption that reads on it, a frame in the Text colour.
    TagLook SelectedLook(const TagLook& own) const;
    void PaintDecoration(QPainter& painter, int tag, const QRect& box, bool enabled);
    /// A row's roles changed (the model's dataChanged, `roles` empty: any): a decoration of
    /// another width lays out again from that tag, any other change repaints its box, and
    /// assistive technology hears of a new name, description or state.
    void TagLookChanged(int tag, const QList<int>& roles);
    /// Every row's look may have changed (another model, column or root with the same texts, a
    /// reset, a layout change): every lead is asked again and everything repainted.
    void TagLooksChanged();
    /// Shows the tooltip of the tag under a help event's point; false where there is none.
    bool ShowTagToolTip(const QHelpEvent& event);

    // ---- Undo and redo (TagEditHistory.cpp) ----
    TagHistory history{list};
    int historyNewsHeld = 0;  // HistoryNews open: undoAvailable and redoAvailable wait
    bool undoShown = false;   // what undoAvailable and redoAvailable last told
    bool redoShown = false;

    /// Holds undoAvailable and redoAvailable back while it lives; the outermost tells what
    /// changed once it ends (an undo's own changes pass through states nobody should hear of).
    class HistoryNews {
    public:
        explicit HistoryNews(TagEditPrivate& d) : d_(d) { ++d_.historyNewsHeld; }
        ~HistoryNews() {
            if (--d_.historyNewsHeld == 0) d_.TellHistory();
        }
        HistoryNews(const HistoryNews&) = delete;
        HistoryNews& operator=(const HistoryNews&) = delete;

    private:
        TagEditPrivate& d_;
    };

    /// One action of the user's, for as long as it lives: every change of the list meanwhile is
    /// one step that undo takes back (and a user edit, tagsEdited). Every way the user changes
    /// the tags runs inside one: the widget's events (TagEdit::event), its menus' items, a
    /// picked suggestion, and the slots a program wires to its own buttons (cut, paste). Undo
    /// and redo are no action of their own and run outside any.
    class UserAction {
    public:
        explicit UserAction(TagEditPrivate& d) : d_(d), news_(d), step_(d.history) {}
        // Whatever the action did to the mark and the editor, the keys have a place to go.
        ~UserAction() { d_.KeysToEditor(); }

    private:
        TagEditPrivate& d_;
        HistoryNews news_;  // declared before the step: told once the step has closed
        TagHistory::UserStep step_;
    };

    void TellHistory();
    bool UndoAvailable() const;
    bool RedoAvailable() const;
    /// Whether Undo and Redo are the inline editor's now: it holds typed text to take back, or
    /// typing taken back to do again.
    bool EditorUndoes() const;
    bool EditorRedoes() const;
    /// Undo and Redo as the keys and the menus do them: Undo takes back the editor's typing
    /// first, else the list's latest step; Redo the other way round.
    void Undo();
    void Redo();
    /// The undo and redo keys; true when the key was one of them.
    bool KeyOfHistory(QKeyEvent* event);
    /// The keys the widget takes before the window's shortcuts while it has the focus.
    bool OverridesShortcut(QKeyEvent* event) const;

    // ---- Options ----
    QString placeholder;
    bool readOnly = false;
    bool confirmRemoval = false;
    bool keyboardNavigation = true;
    bool multiLine = true;
    bool autoHeight = true;
    int maximumAutoHeight = 0;
    int tagHeight = 0;  // 0: from a line edit's line
    int spacing = 4;
    TagEdit::Delimiters delimiters = TagEdit::AllDelimiters;
    std::array<QColor, kColorSlots> explicitColor;  // invalid: from the palette
    std::array<QColor, kColorSlots> shownColor;     // what the signals last told

    QColor PaletteColor(ColorSlot slot) const { return PaletteColor(slot, q->isEnabled() ? QPalette::Active : QPalette::Disabled); }
    QColor PaletteColor(ColorSlot slot, QPalette::ColorGroup group) const;
    QColor Color(ColorSlot slot) const {
        return explicitColor[slot].isValid() ? explicitColor[slot] : PaletteColor(slot);
    }
    void SetExplicitColor(ColorSlot slot, const QColor& color);
    void ColorsChanged();
    void FontChanged();
    /// What a line edit's line measures may have changed (the style, its sheet, the font, the
    /// border): measured again, and the tags laid out and the size hints asked again.
    void LineChanged();
    void ApplyDelimiters();
    void FollowLayoutDirection();
    int EffectiveTagHeight() const;
    int shownTagHeight = 0;  // what tagHeightChanged last told
    /// Tells tagHeightChanged when the height a tag box has by default changed.
    void NoteTagHeight();

    // ---- Geometry ----
    std::unique_ptr<FontTextMeasure> measure;
    TagLayoutCache layout;
    QScrollBar* vbar = nullptr;
    int scrollY = 0;  // content y at the client area's top
    int scrollX = 0;  // content x at the client area's left (a single row scrolls sideways)
    int lastContentHeight = -1;
    int lastHintWidth = -1;
    // The last time the content was found to need the scroll bar at the full width: tags
    // appended since under the same layout only make it taller, so typing asks no new layout.
    struct ScrollBarNeed {
        LayoutParams params;
        uint32_t stamp = 0;  // 0: nothing kept
        uint64_t revision = 0;
    } barNeed;

    int FrameWidth() const;
    /// A line edit's measures in the widget's style, style sheet and font: its sizeHint (the
    /// field one row of tags makes), what its frame and padding take of that (the chrome), and
    /// the height its text's line is given inside them.
    struct LineMeasures {
        QSize field;
        QSize chrome;
        int line = 0;
    } lineMeasures;
    /// Measures the line again; the layout and the size hints follow. After a change of the
    /// style, its sheet, the font or the border.
    void MeasureLine();
    /// Where a line edit with this frame shows its text (SE_LineEditContents, as QLineEdit asks).
    QRect ContentsOf(const QStyleOptionFrame& option) const;
    /// The width of the frame the style draws that a style sheet's box leaves out of its measure.
    int UncountedFrame(const QStyleOptionFrame& option) const;
    /// Inside the frame.
    QRect InsideFrame() const;
    /// Where a line edit in the same style shows its text: inside the frame and any padding.
    QRect ViewportRect() const;
    /// The viewport as last asked of the style, for the size and direction it was asked for.
    struct Viewport {
        QSize size;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRect rect;
        bool valid = false;
    };
    mutable Viewport viewportKept;
    /// Where the tags are drawn: the viewport less the scroll bar.
    QRect ClientRect() const;
    LayoutParams ParamsFor(int clientWidth, int clientHeight) const;
    /// Lays the tags out for the widget's size and options, shows or hides the scroll bar and
    /// places the editor.
    void Relayout();
    bool ScrollBarNeeded(const QRect& viewport);
    void ShowScrollBar(bool show, const QRect& viewport);
    void UpdateScrollRange();
    void ScrollTo(int y);
    void ScrollSidewaysTo(int x);
    /// How far a single row scrolls sideways at most (0 with rows).
    int MaxScrollX() const;
    /// How wide a single row's content is: up to the editor's room after the last tag.
    int ContentWidth() const;
    /// The editor at the end stands on its row's line: the row and its margins.
    int EditorHeight() const { return OneRowHeight(); }
    int ContentHeightAt(int clientWidth);
    /// The content height of one row, its margins included.
    int OneRowHeight() const { return EffectiveTagHeight() + 2 * kRowMargin; }
    int RowPitch() const { return EffectiveTagHeight() + kRowSpacing; }
    /// The widget's height for content of that height: the frame and the padding around it.
    int FieldHeight(int contentHeight) const { return contentHeight + lineMeasures.chrome.height(); }
    /// Asks the layout again when the size hint or the height for the current width changed.
    void NoteContentHeight();
    int HintContentWidth() const;
    const TagGeometry& Geometry() const { return layout.Geometry(); }
    /// The tags the last layout describes that still exist.
    size_t LaidOutCount() const;
    bool RightToLeft() const { return q->layoutDirection() == Qt::RightToLeft; }
    /// A rectangle of content coordinates as the widget shows it (mirrored right to left).
    QRect Shown(int64_t x, int64_t y, int64_t width, int64_t height) const;
    QRect TagBox(size_t index) const;
    /// Where tag `index`'s caption goes: its box less its icon's lead.
    QRect CaptionBox(size_t index) const;
    /// Where tag index's remove mark answers a click (HitTestAt's PART_REMOVE_BUTTON).
    QRect MarkBox(size_t index) const;
    /// The content point under a point of the widget.
    QPoint ContentPoint(const QPoint& widgetPoint) const;
    THitCode HitAt(const QPoint& widgetPoint) const;
    /// Where a tag dragged to a point of the widget drops: an insertion place, or kDropOutside
    /// off the widget (a drag holds the mouse wherever the pointer goes).
    int DropPlaceAt(const QPoint& widgetPoint) const;
    void ScrollTagIntoView(size_t index);
    /// A box of the tags' height at content (left, top) brought into view.
    void ScrollBoxIntoView(int64_t left, int64_t width, int64_t top);
    void ScrollEditorIntoView();

    // ---- The inline editor ----
    QLineEdit* editor = nullptr;
    bool editing = false;  // the editor is open
    void PlaceEditor();
    /// Opens the editor after the last tag; `scroll`: brings it into view (not for the focus
    /// arriving, which moves no rows: the first key typed does).
    void OpenEditor(bool scroll = true);
    void CloseEditor();
    /// While the widget has the focus the keys go to a marked tag or to the editor, which then
    /// stands open after the last tag with its caret, as a line edit's: it opens when neither is.
    void KeysToEditor();
    /// The focus is about to leave (Qt told FocusAboutToChange): the editor the leaving closed
    /// is not opened again.
    bool focusLeaving = false;
    /// Offers the editor's text as a tag; false (and a beep) when the rules refuse it.
    bool Accept();
    /// The focus leaves: typed text becomes a tag, an empty editor closes.
    void CommitEditor();
    /// A typed text: each character by the rules of typing. Returns whether it was taken.
    void TypeText(const QString& text);
    /// Whether the editor takes an input method's committed text as it stands: none of its
    /// characters is one the rules of typing act on.
    bool TakesAsTyped(const QString& committed) const;
    /// An input method's event whose committed text the rules act on: the composition ends,
    /// the text is typed, and the composition that follows it goes on in the editor.
    void CommitAsTyped(const QInputMethodEvent& event);
    /// The part of `text` that goes in place of characters [start, end) of `held`: what keeps
    /// the tag within maximumTagLength.
    QString FittingText(const QString& text, const QString& held, int start, int end) const;
    /// The part of `text` the editor takes in place of its selection, at its cursor.
    QString FittingAtCursor(const QString& text) const;
    /// The part of an input method's commit the editor takes where the event puts it.
    QString CommittedFitting(const QInputMethodEvent& event) const;
    bool PasteIntoEditor();
    void PasteAsTags(const QString& text);
    /// A paste's refusals: the beep once, each refused piece told.
    void TellRefusals(const PasteResult& result);
    void UpdatePlaceholder();

    // ---- The typed text as the program reads it (TagEditTypedText.cpp) ----
    /// What ending the typed text (Enter) would do to the list now, by the rules of typing,
    /// without doing it: a tag inserted, a tag renamed or removed (an edit in place), or nothing.
    struct TypedTag {
        enum class Kind { None, Insert, Rename, Remove };
        Kind kind = Kind::None;
        int index = -1;
        QString text;
    };
    TypedTag TypedTagNow() const;
    /// The tags with the typed tag applied: the widget's USER property.
    QStringList CurrentTags() const;
    /// The typed text goes unsaved: the editor at the end emptied (its own undo keeps the text),
    /// an edit in place closed.
    void DiscardTypedText();
    /// Tells currentTagsChanged when the value changed since it last told, while anyone listens.
    void NoteCurrentTags();
    QStringList shownCurrentTags;

    // ---- Editing a tag where it stands (TagEditInPlace.cpp) ----
    // The inline editor moves over the tag's box (or a new tag's box after it) while the edit
    // is open: the same QLineEdit, so that the keys, the input method, the focus handling and
    // the completer reach it by the one path they take to the editor at the end.
    InPlaceEdit inPlace{entry};
    bool inPlaceOpen = false;  // the editor stands at a tag's place
    /// How the edit ends: Enter (a refusal keeps it open) or the focus leaving (a refusal
    /// cancels it: the tag keeps its text, the refusal is told).
    enum class InPlaceEnd { Enter, Leaving };
    /// Opens the editor over tag `index`, its text all selected; the editor at the end, or an
    /// edit open elsewhere, is ended first as the focus leaving ends it.
    void EditInPlace(int index);
    /// Shows the editor at the engine's edit (a tag, or a new tag's place) holding `text`.
    void ShowInPlace(const QString& text, bool selectAll);
    /// Ends the edit by the rules of typing; false when a refusal keeps it or cancelled it.
    bool FinishInPlace(InPlaceEnd end);
    /// Escape: the edit closes, the tag keeps its text and the keyboard's mark.
    void CancelInPlace();
    /// The editor leaves the tag's place, nothing committed; laid out without it unless the
    /// caller lays out next.
    void CloseInPlace(bool relayout = true);
    /// A delimiter typed: the text before the cursor ends the edit, the rest starts a new tag.
    void SplitInPlace();
    /// The edited tag left the list (the program removed or replaced it): the editor closes.
    void FollowInPlace();
    /// How wide the editor's text and its cursor are, for the layout.
    int InPlaceTextWidth() const;
    /// The edited box as the widget shows it; empty without an edit.
    QRect InPlaceBox() const;
    void PlaceInPlaceEditor();
    void PaintInPlaceBox(QPainter& painter);

    // ---- Choosing tags: suggestions, validation, refusals told ----
    QPointer<QCompleter> completer;
    QPointer<QValidator> validator;
    bool completionsOnly = false;
    /// The user's own rules apply (the judge and the length): off during the program's calls.
    bool userTerms = true;
    /// The tags, case-folded, with how often each is there: suggestions already in the list are
    /// hidden. Kept only while a completer is set.
    QHash<QString, int> usedTags;
    uint64_t usedRevision = 0;
    /// The completer model's entries as completionsOnly compares them, made at the first
    /// question after the model changed.
    QSet<QString> knownTags;
    bool knownValid = false;
    struct KnownTerms {
        int column = 0;
        int role = 0;
        Qt::CaseSensitivity caseSensitivity = Qt::CaseInsensitive;
        friend bool operator==(const KnownTerms&, const KnownTerms&) = default;
    } knownTerms;
    QPointer<QAbstractItemModel> knownModel;
    QMetaObject::Connection knownConnections[6];

    AcceptResult Judge(std::u16string& text);
    bool IsKnown(const QString& text);
    void WatchKnownModel();
    QString CompletionKey(const QString& text) const;
    void FollowUsedTags();
    void CountUsedTags();
    void UpdateCompletion();
    void PickCompletion(const QString& text);

    // ---- The suggestions' popup (TagEditPopup.cpp) ----
    /// The popup the widget shows its suggestions in: the completer's, in a window of a kind no
    /// window system gives the keyboard to, with what it was before, put back when the completer
    /// or its popup goes.
    QPointer<QWidget> popupShown;
    Qt::WindowFlags popupFlagsBefore;
    bool popupActivatedBefore = true;  // it was shown without WA_ShowWithoutActivating
    /// Watches the popup, and while it is open the application: a press elsewhere closes it, the
    /// editor moving takes it along.
    std::unique_ptr<QObject> popupWatch;
    /// Where the editor's corner was on the screen when the popup was last placed under it.
    QPoint popupAnchor;
    /// A key handed to the completer, which asks the widget first: the widget leaves it to the
    /// completer (a suggestion picked with Enter or Tab).
    bool keyToCompleter = false;
    /// The composition the input method is showing in the editor; empty: none.
    QString preedit;
    /// A composition a picked suggestion replaced: the input method, told to end it, may commit
    /// it still, and that commit is no typing.
    QString preeditDropped;

    bool PopupVisible() const;
    void HidePopup();
    /// Gets the completer's popup ready to show without taking the keyboard.
    void PreparePopup();
    /// Puts the popup back as the completer made it, closed.
    void ReleasePopup();
    /// The popup opened or was placed again under the editor: the anchor is noted, the watch on.
    void PopupPlaced();
    /// The popup closed: the application is no longer watched.
    void PopupClosed();
    /// The editor or a widget holding it moved: the open popup follows it.
    void PopupFollowsEditor();
    bool InPopup(const QWidget* widget) const;
    /// The popup's keys while it is open: Up and Down step through the shown suggestions, Page Up
    /// and Page Down by pages, Enter and Tab pick the current one, Escape closes it. True when
    /// the key was the popup's.
    bool KeyOfPopup(QKeyEvent* event);
    /// Whether the open popup takes this key before the window's shortcuts.
    bool PopupOverridesShortcut(const QKeyEvent* event) const;
    void StepSuggestion(int step);
    /// A suggestion is picked while the input method composes: the composition goes with the
    /// typed text it belongs to.
    void DropComposition();
    void Reject(const std::u16string& text, AcceptResult reason);
    /// The program's own calls: the user's rules stand aside.
    struct ProgramTerms {
        explicit ProgramTerms(TagEditPrivate& d) : d_(d), length_(d.entry.Options().MaxTagLength) {
            d_.userTerms = false;
            d_.entry.Options().MaxTagLength = 0;
        }
        ~ProgramTerms() {
            d_.userTerms = true;
            d_.entry.Options().MaxTagLength = length_;
        }
        TagEditPrivate& d_;
        int32_t length_;
    };

    // ---- Keys, mouse, the mark ----
    TagDrag drag;
    int dropIndex = -1;  // where the dragged tag would go, while dragging over the widget
    int marked = -1;
    uint64_t markRevision = 0;
    FollowedTag asked;    // the tag removeRequested is being asked about
    FollowedTag menuTag;  // the tag the open menu's item removes
    QPointer<QMenu> menu;

    bool KeyOfTheMark(QKeyEvent* event);
    bool CarryOut(MarkStep step);
    void MarkTag(int index);
    void ClickTag(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, THitCode hit, const QPoint& widgetPoint);
    void RemoveTagAsked(int index);
    void OpenTagMenu(int index, const QPoint& widgetPoint);
    void EmitClicked(int index);
    void FollowAskedTags();
    void Beep();

    // ---- Selection (TagEditSelection.cpp) ----
    TagSelection selection{list};
    uint64_t shownSelection = 0;  // the selection's Changes() that selectionChanged last told of

    /// Makes a change of the selection and tells of it when other tags are selected after it;
    /// `told`: the user's change, which a screen reader also hears in words.
    void ChangeSelection(const std::function<void()>& change, bool told = true);
    /// Tells of the selection after a change of the list took selected tags with it.
    void SelectionFollowsList();
    void SelectionChanged();
    /// Whether tag `index` is selected: painted in the highlight and read as selected.
    bool TagSelected(int index) const { return selection.IsSelected(index); }
    /// The keys of the selection (Ctrl+A, Shift with the arrows, Escape, Delete, the clipboard's
    /// keys on selected tags); true when the key was one of them.
    bool KeyOfSelection(QKeyEvent* event);
    bool CarryOut(SelectStep step);
    /// A left click on tag `tag` with Shift or Ctrl selects; true when it did (it is no click
    /// then). A plain click clears the selection and answers false.
    bool ClickSelects(Qt::KeyboardModifiers modifiers, int tag);
    /// The selected tags removed in one change, asked first with confirmRemoval.
    void RemoveSelected();
    /// The selected tags removed in one change, without asking (a cut).
    void DeleteSelected();
    /// A block of tags dragged together, first and last where it lands: selected there again
    /// as the list's change is heard.
    std::pair<int32_t, int32_t> movedBlock{-1, -1};
    /// The selected tags as the clipboard's delimited text; every tag while none is selected.
    QString SelectedOrAllText() const;
    /// A drag of a selected tag dropped at insertion place `to`: the selection moves as one
    /// block and stays selected. False when the drag was of a single tag.
    bool DropSelection(int to);

    // ---- The menus (TagEditMenus.cpp) ----
    QPointer<QMenu> fieldMenu;
    /// The menu of the field and its editor: undo, redo, the clipboard, delete, select all.
    void OpenFieldMenu(const QPoint& widgetPoint);

    // ---- Painting ----
    void Paint(QPainter& painter, const QRect& area);
    void PaintFrame(QPainter& painter, const QRect& area);
    void DrawFrame(QPainter& painter, const QStyleOptionFrame& option);
    QStyleOptionFrame FrameOption() const;
    void PaintTags(QPainter& painter, const QRect& area);
    void PaintPlaceholder(QPainter& painter);
    void PaintDropCaret(QPainter& painter);
    std::pair<size_t, size_t> TagsReaching(int top, int bottom) const;

    /// What the frame's look depends on: it is drawn again only when one of these changed.
    struct FrameLook {
        QSize size;
        qreal pixelRatio = 0;
        const QStyle* style = nullptr;
        qint64 palette = 0;
        int state = 0;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        QRgb background = 0;
        QRgb border = 0;
        bool operator==(const FrameLook&) const = default;
    };
    // The style draws a line edit's frame with antialiased strokes, which cost more than all the
    // visible tags together; the frame is kept as a pixmap and copied where a repaint needs it.
    QPixmap framePixmap;
    FrameLook frameLook;

    // ---- What a screen reader hears (TagEditAnnouncements.cpp) ----
    /// Tells the user text through assistive technology once the current event is over, without
    /// moving the focus; the texts of one event are told together, in order.
    void Announce(const QString& text);
    void SayAnnouncements();
    void SetUpAnnouncements();
    /// The list changed (called before the mirror follows it): a user's change is told.
    void AnnounceListChange();
    void AnnounceRejection(const QString& text, TagEdit::RejectReason reason);
    /// The user changed which tags are selected; `before`: the indexes selected until then.
    void AnnounceSelection(const std::vector<int32_t>& before);
    /// The editor is named as the widget and described by the placeholder.
    void NameEditor();
    /// Tells assistive technology that the keyboard is in the editor: the widget has the focus
    /// and no tag is marked. Once until the focus or the mark goes elsewhere.
    void TellEditorFocused();
    /// The widget took the focus: the part of it that has the keys is told once Qt told the
    /// widget's own focus.
    void TellFocusLater();
    /// Tells assistive technology that the marked tag has the keys, after the words of the
    /// same event.
    void TellMarkFocused();
    /// Whether words wait to be said (true): the focus is then told after them, by
    /// TellKeysFocused.
    bool FocusAfterWords();
    /// Tells what has the keys now that the words before it are said: the marked tag, or the
    /// editor when it was told focused.
    void TellKeysFocused();
    /// A paste under way: its tags are told by their count once it is over.
    struct PasteAnnouncement {
        explicit PasteAnnouncement(TagEditPrivate& d);
        ~PasteAnnouncement();
        TagEditPrivate& d_;
        int before_;
        qsizetype at_;
    };
    /// The list changes made while it lives are not told one by one: the caller announces
    /// what it did itself (an undo by what it restored, say).
    struct OwnAnnouncement {
        explicit OwnAnnouncement(TagEditPrivate& d) : d_(d) { ++d_.announcer.quiet; }
        ~OwnAnnouncement() { --d_.announcer.quiet; }
        TagEditPrivate& d_;
    };
    struct Announcer {
        Announcer();
        ~Announcer();
        QStringList pending;
        int pasting = 0;
        int quiet = 0;
        bool editorFocusTold = false;  // the editor has the tools' focus
        bool focusAfter = false;       // the focus is told once the pending words are said
        Forbidden forbidden = Forbidden::Nothing;  // what a row's flags forbade, while it is told
        unsigned region = 0;  // the QAccessible::Id of the announcements' region, made at the first
    } announcer;

    // ---- AccessibleTagSource ----
    static AccessibleTagSource* SourceOf(QObject* object);
    int tagCount() const override { return static_cast<int>(list.Count()); }
    QString tagText(int index) const override;
    QRect tagRect(int index) const override { return q->tagRect(index); }
    int tagAt(const QPoint& point) const override { return q->tagAt(point); }
    int markedTag() const override { return q->hasFocus() ? marked : -1; }
    bool isTagSelected(int index) const override { return TagSelected(index); }
    bool tagsRemovable() const override { return !readOnly; }
    QString tagName(int index) const override;
    QString tagDescription(int index) const override;
    bool isTagEnabled(int index) const override;
    void clickTagAsUser(int index, const QString& text) override;
    void removeTagAsUser(int index, const QString& text) override;
};

}  // namespace quoril
