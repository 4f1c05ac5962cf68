// quoril::TagEdit: an input widget for a list of tags, for Qt Widgets programs.
#pragma once

#include "quoril/quoril_widgets_export.h"

#include <QColor>
#include <QModelIndex>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <memory>

class QAbstractItemModel;
class QCompleter;
class QValidator;

namespace quoril {

class TagEditPrivate;

/// An input widget for a list of short texts (tags), each drawn as a box with a remove mark.
///
/// The user types a tag into the inline editor and ends it with Enter or a delimiter key
/// (blank, comma, semicolon; see delimiters), removes one by its mark, by Backspace in the
/// empty editor or from its context menu, reorders tags by dragging them (a tag dropped outside
/// the widget stays where it was), and exchanges the list with the clipboard as comma-delimited
/// text (Ctrl+X, Ctrl+C, Ctrl+V; Delete clears; a paste follows the rules of typing). Tags can be selected (Shift and Ctrl with the arrows
/// and clicks, Ctrl+A): the clipboard's keys, Delete and Backspace, and a drag then act on the
/// selected tags. Every change the user makes can be undone and redone (Ctrl+Z, Ctrl+Shift+Z,
/// Ctrl+Y). Tags wrap onto rows (multiLine) and the widget grows with them (autoHeight), or
/// stay on one row that narrows them when space runs short. A tag wider than its row is
/// narrowed to it, its caption elided before its remove mark, its whole text in its tooltip.
///
/// Its look follows the widget's palette, font and style (the frame is the style's line edit
/// panel, and a style sheet's border and padding inset the tags as they inset a line edit's
/// text); a colour property set explicitly wins over the palette until it is reset. One row is
/// as tall as a QLineEdit in the same style and font, its text on a line edit's baseline, and
/// rows follow each other a line apart. In a
/// right-to-left layoutDirection the widget is mirrored: the first tag at the right, the remove
/// marks on the left of the captions, the scroll bar on the left, and Left and Right among the
/// tags swapped; tagAt and tagRect answer in the mirrored places.
///
/// Tags that are a model's rows (setModel) bring their own look: Qt::DecorationRole (a QIcon,
/// QPixmap, QImage or a QColor swatch) is drawn at the start of the box, in a square as tall as
/// the caption's line with a blank after it, and widens the box (tagRect) by as much;
/// Qt::BackgroundRole and Qt::ForegroundRole (QBrush or QColor) colour the box and its caption
/// over tagColor and tagTextColor (a box of its own without a caption colour of its own takes
/// a caption colour that reads on it; a selected tag keeps the selection's look); a row without
/// Qt::ItemIsEnabled is drawn in the palette's Disabled colours; Qt::ToolTipRole is the tooltip
/// over the tag; Qt::AccessibleTextRole and Qt::AccessibleDescriptionRole are what assistive
/// technology reads as the tag's name and description when set. Only the tags being painted
/// are asked for their colours, and a row's icon is measured when the row is first laid out or
/// its decoration changes.
///
/// A tag's text is edited where it stands: a double-click on the tag, F2 on the tag the keyboard
/// marks, or editTag turns its box into an editor holding its text, all selected, and the rows
/// flow around the editor as it grows. Enter or the focus leaving ends the edit by the rules of
/// typing (trimmed, maximumTagLength, the validator, completionsOnly, and no other tag's text
/// unless duplicatesEnabled), and tagTextChanged tells the change; Escape cancels it. A text
/// refused on Enter stays in the editor, selected, and is told by tagRejected with the beep; one
/// refused as the focus leaves is told the same way and the tag keeps its text, as there is
/// nobody left to correct it. Nothing left of the text removes the tag, as its remove mark does
/// (with confirmRemoval, removeRequested asks the program). A delimiter typed while editing ends
/// the edit there, as it ends a typed tag: the text before the cursor becomes the tag's, and the
/// editor moves on to a new tag right after it, holding the text that followed the cursor; that
/// one is added there when it ends in turn, on the terms of a typed tag (maximumTagCount
/// included), and nothing when it is left empty. A delimiter with nothing before it is dropped.
/// The completer's suggestions are offered in the tag's editor too. A read-only widget edits
/// nothing; the program replacing or removing the edited tag closes the edit unsaved.
///
/// Signals tell every change of the list (tagsChanged), the changes the user made
/// (tagsEdited, as QLineEdit::textEdited), and each tag added, removed, moved or edited; a list
/// replaced as a whole (setTags, a paste, a cut, clear) reports the tags after the longest
/// common start of the old and the new list as removed and added. Costs stay flat: typing a
/// tag into a list of tens of thousands costs what it costs in a list of a hundred.
class QUORIL_WIDGETS_EXPORT TagEdit : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QStringList tags READ tags WRITE setTags NOTIFY tagsChanged)
    Q_PROPERTY(QStringList currentTags READ currentTags WRITE setCurrentTags NOTIFY currentTagsChanged USER true)
    Q_PROPERTY(QString editText READ editText WRITE setEditText NOTIFY editTextChanged)
    Q_PROPERTY(QString placeholderText READ placeholderText WRITE setPlaceholderText NOTIFY placeholderTextChanged)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly NOTIFY readOnlyChanged)
    Q_PROPERTY(int maximumTagCount READ maximumTagCount WRITE setMaximumTagCount NOTIFY maximumTagCountChanged)
    Q_PROPERTY(bool confirmRemoval READ confirmRemoval WRITE setConfirmRemoval NOTIFY confirmRemovalChanged)
    Q_PROPERTY(bool keyboardNavigation READ keyboardNavigation WRITE setKeyboardNavigation NOTIFY keyboardNavigationChanged)
    Q_PROPERTY(bool multiLine READ isMultiLine WRITE setMultiLine NOTIFY multiLineChanged)
    Q_PROPERTY(bool autoHeight READ autoHeight WRITE setAutoHeight NOTIFY autoHeightChanged)
    Q_PROPERTY(int maximumAutoHeight READ maximumAutoHeight WRITE setMaximumAutoHeight NOTIFY maximumAutoHeightChanged)
    Q_PROPERTY(bool duplicatesEnabled READ duplicatesEnabled WRITE setDuplicatesEnabled NOTIFY duplicatesEnabledChanged)
    Q_PROPERTY(bool trimInput READ trimInput WRITE setTrimInput NOTIFY trimInputChanged)
    Q_PROPERTY(bool leadingSpaceIgnored READ leadingSpaceIgnored WRITE setLeadingSpaceIgnored NOTIFY leadingSpaceIgnoredChanged)
    Q_PROPERTY(Delimiters delimiters READ delimiters WRITE setDelimiters NOTIFY delimitersChanged)
    Q_PROPERTY(int maximumTagLength READ maximumTagLength WRITE setMaximumTagLength NOTIFY maximumTagLengthChanged)
    Q_PROPERTY(bool completionsOnly READ completionsOnly WRITE setCompletionsOnly NOTIFY completionsOnlyChanged)
    Q_PROPERTY(int tagHeight READ tagHeight WRITE setTagHeight RESET resetTagHeight NOTIFY tagHeightChanged)
    Q_PROPERTY(int spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor RESET resetBackgroundColor NOTIFY backgroundColorChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor RESET resetBorderColor NOTIFY borderColorChanged)
    Q_PROPERTY(QColor tagColor READ tagColor WRITE setTagColor RESET resetTagColor NOTIFY tagColorChanged)
    Q_PROPERTY(QColor tagBorderColor READ tagBorderColor WRITE setTagBorderColor RESET resetTagBorderColor NOTIFY tagBorderColorChanged)
    Q_PROPERTY(QColor tagTextColor READ tagTextColor WRITE setTagTextColor RESET resetTagTextColor NOTIFY tagTextColorChanged)
    Q_PROPERTY(QColor editorColor READ editorColor WRITE setEditorColor RESET resetEditorColor NOTIFY editorColorChanged)

public:
    /// The keys that end a tag besides Enter.
    enum Delimiter {
        NoDelimiter = 0x0,
        Space = 0x1,
        Comma = 0x2,
        Semicolon = 0x4,
        AllDelimiters = Space | Comma | Semicolon,
    };
    Q_DECLARE_FLAGS(Delimiters, Delimiter)
    Q_FLAG(Delimiters)

    /// Why a text the user typed, pasted or picked did not become a tag (tagRejected).
    enum RejectReason {
        EmptyTag,         // nothing left after trimming
        DuplicateTag,     // the list holds it already (duplicatesEnabled off)
        TagLimitReached,  // the list holds maximumTagCount tags
        TagTooLong,       // longer than maximumTagLength
        InvalidTag,       // the validator does not call it Acceptable, even after fixup
        UnknownTag,       // completionsOnly, and no entry of the completer's model
        RefusedByModel,   // the item model (setModel) answered false to the call that adds it
    };
    Q_ENUM(RejectReason)

    explicit TagEdit(QWidget* parent = nullptr);
    ~TagEdit() override;

    /// The tags in their order, without the text the user is typing (see currentTags). Reading
    /// costs nothing: the widget keeps the list at hand.
    QStringList tags() const;
    /// Replaces the tags (no limit, no duplicate test, no trimming: the program's own list);
    /// an equal list changes nothing. Text the user is typing stays in the editor.
    void setTags(const QStringList& tags);
    int count() const;

    /// The widget's value as the user has it now, as QComboBox::currentText includes the text
    /// being typed: tags(), and the text typed but not yet ended (editText) as the tag Enter
    /// would make of it, when the rules of typing accept it (trimmed, the validator's fixup,
    /// maximumTagLength, completionsOnly, duplicates, maximumTagCount). Typed at the end, it
    /// comes last; typed into a tag edited in place, it stands for that tag's text (nothing
    /// left of it: the tag is left out, unless confirmRemoval would ask first); a text the rules
    /// refuse leaves tags() as they are. This is the widget's USER property: an item delegate
    /// (QStyledItemDelegate::setModelData) and a QDataWidgetMapper read it, so that Tab in a
    /// view's editor or a mapper's submit() while the user is still typing write the typed tag
    /// too. Reading it changes nothing: the text stays in the editor until it ends (Enter, a
    /// delimiter, the focus leaving, commitEditText()).
    QStringList currentTags() const;
    /// Replaces the whole value: the tags as setTags replaces them, and the typed text (or an
    /// edit in place) with them, which the new value holds or replaces. A list equal to
    /// currentTags() changes nothing but ending the typed text it holds: it becomes that tag.
    void setCurrentTags(const QStringList& tags);

    /// The text in the inline editor, typed but not yet ended as a tag: at the end of the tags,
    /// or in a tag being edited in place (its text as edited so far). Empty when nothing is
    /// typed.
    QString editText() const;
    /// Puts `text` into the inline editor as if typed, in place of what it holds (into the tag
    /// being edited in place, if one is); the rules of typing apply when it ends, not now, as
    /// QComboBox::setEditText sets its line edit's text. Nothing while read-only.
    void setEditText(const QString& text);

    /// The tags as the rows of an item model, as Qt's item views show one: row i under
    /// rootIndex, in modelColumn, is tag i, its Qt::DisplayRole the caption. The model is the
    /// list: the widget shows its rows in order and follows its signals (rows inserted, removed
    /// and moved, data changed, the layout changed, a reset) at what each change costs; a change
    /// of a role other than the text repaints that tag alone. The user's changes become calls of
    /// the model: a typed, pasted or picked tag insertRows at its place and setData of its
    /// Qt::EditRole, a removal removeRows, a drag moveRows (or, where the model cannot move rows,
    /// insertRows carrying the row's itemData to its new place, then removeRows of the old one),
    /// an edit in place setData of the Qt::EditRole, which is also the text the edit starts
    /// from. A change is made as asked or not at all: a call the model refuses (answers false),
    /// a row a filtering proxy hides (a new row, or one given a text the filter rejects), or a
    /// moved row a sorting proxy places elsewhere than the drop, is taken back with every call
    /// made for it, beneath any proxy, so that every model holds what it held; nothing changes
    /// on screen, and the user's change is told as the rules' refusals are (tagRejected with
    /// RefusedByModel, the beep); a refused typed tag stays in the editor. A row a sorting proxy
    /// places elsewhere when added or renamed is followed: the tags are the rows as the model
    /// holds them. A row without Qt::ItemIsEnabled cannot be removed, moved or edited by the
    /// user, one without Qt::ItemIsEditable cannot be edited in place, one without
    /// Qt::ItemIsDragEnabled cannot be dragged. tags(), setTags() and the program's calls
    /// (addTag, removeTag, ...) read and change the rows. Undo and redo are off while a model is
    /// set (isUndoAvailable is false), and nothing is recorded: the model is the program's, its
    /// rows may change under any step, and none of their texts is kept once it is gone. The
    /// widget does not take ownership; a model deleted while set leaves the widget with an empty
    /// list of its own and no history, as setModel(nullptr) does.
    void setModel(QAbstractItemModel* model);
    QAbstractItemModel* model() const;
    /// The model's column whose rows are the tags; 0 by default.
    void setModelColumn(int column);
    int modelColumn() const;
    /// The parent of the rows that are the tags; the model's top level (an invalid index) by
    /// default, and again whenever setModel sets a model. Rows under other parents are not the
    /// widget's; an index of another model than model() is ignored. When the root's row is
    /// removed, or the model reset, the top level is shown again.
    void setRootIndex(const QModelIndex& index);
    QModelIndex rootIndex() const;

    /// Shown where the user types while there are no tags.
    QString placeholderText() const;
    void setPlaceholderText(const QString& text);
    /// Read-only tags can be read, clicked, copied and navigated, but the user cannot add,
    /// remove, reorder, cut, paste or clear them; the boxes show no remove marks.
    bool isReadOnly() const;
    void setReadOnly(bool readOnly);
    /// The most tags the user may type or paste (input past it is refused with a beep, a paste
    /// as a whole), and addTag and insertTag add, as QComboBox::maxCount limits insertItem;
    /// 0, the default, sets no limit. setTags is not limited: the program's list is kept whole.
    int maximumTagCount() const;
    void setMaximumTagCount(int count);
    /// When on, a click on a tag's remove mark emits removeRequested and removes nothing: the
    /// program removes the tag with removeTag once it agrees (as QTabBar::tabCloseRequested).
    /// Delete or Backspace on selected tags asks the same way, once for each selected tag, from
    /// the last to the first, so that a program removing each tag as it is asked removes just
    /// the selection (the removals are the program's: they clear the undo history). A cut and
    /// the menus' Delete items remove without asking. Off by default: the mark removes at once.
    bool confirmRemoval() const;
    void setConfirmRemoval(bool confirm);
    /// Every tag is reachable by keyboard: Left or Home in the empty editor puts a focus mark on
    /// the last or first tag; Left, Right and Home move it; Right past the last tag, End and
    /// Escape go back to the editor. On the marked tag Delete or Backspace removes it (as its
    /// remove mark does: with confirmRemoval, removeRequested) and the mark goes to a
    /// neighbour, Enter or Space clicks it (tagClicked), the Menu key or Shift+F10 opens its
    /// context menu, and typing goes to the editor. A click on a tag marks it too. Tab and
    /// Shift+Tab move the focus as they always do, never the mark. In a right-to-left layout
    /// Left and Right swap, keeping their direction on screen. On by default.
    bool keyboardNavigation() const;
    void setKeyboardNavigation(bool enabled);

    /// Tags wrap onto rows (the default), or stay on one row.
    bool isMultiLine() const;
    void setMultiLine(bool multiLine);
    /// With multiLine, the widget asks its layout for the height its rows need at the width it
    /// gets (height for width), up to maximumAutoHeight; beyond that it scrolls. On by default.
    bool autoHeight() const;
    void setAutoHeight(bool autoHeight);
    /// The tallest the widget asks to be with autoHeight, frame included; 0 (the default):
    /// as tall as its rows.
    int maximumAutoHeight() const;
    void setMaximumAutoHeight(int height);
    /// Whether the user may type a tag the list holds already (compared ignoring case).
    bool duplicatesEnabled() const;
    void setDuplicatesEnabled(bool enabled);
    /// Whether blanks and control characters go from both ends of a typed tag. On by default.
    bool trimInput() const;
    void setTrimInput(bool trim);
    /// Whether a blank typed into the empty editor is dropped. On by default.
    bool leadingSpaceIgnored() const;
    void setLeadingSpaceIgnored(bool ignored);
    /// The keys that end a tag besides Enter. All three by default.
    Delimiters delimiters() const;
    void setDelimiters(Delimiters delimiters);
    /// The most characters (UTF-16 code units, as QLineEdit::maxLength counts) a typed, pasted
    /// or picked tag may have after trimming. Typing stops there, as at QLineEdit::maxLength:
    /// keys, an input method's commit and a paste into the editor, or into a tag edited in
    /// place, are cut at the limit (a delimiter after them still ends the tag). A pasted piece
    /// that becomes a tag of its own, or a picked suggestion, is refused when longer
    /// (TagTooLong), the picked one staying in the editor. 0, the default: no limit.
    int maximumTagLength() const;
    void setMaximumTagLength(int length);

    /// Suggestions while the user types, as QLineEdit::setCompleter offers them: the completion
    /// prefix is the text of the tag being typed, and the popup, its model, filter mode, case
    /// sensitivity and sorting are the completer's. Picking a suggestion (Enter or Tab in the
    /// popup, a click) adds it as a tag at once; Escape closes the popup, a second Escape the
    /// editor; a delimiter ends the tag as typed. Tags already in the list are not offered while
    /// duplicatesEnabled is off. The widget does not take ownership; null removes it. With a
    /// sorted model (QCompleter::setModelSorting) and prefix matching a keystroke costs the same
    /// with a hundred thousand suggestions as with a thousand; a Qt::MatchContains filter reads
    /// the whole model.
    void setCompleter(QCompleter* completer);
    QCompleter* completer() const;
    /// With it on, a typed, pasted or picked tag is accepted only when it equals an entry of
    /// the completer's model (its completion column and role, compared by its case
    /// sensitivity); others are refused (UnknownTag). Without a completer no tag is known. Off
    /// by default.
    bool completionsOnly() const;
    void setCompletionsOnly(bool only);
    /// Checks what the user types, as QLineEdit::setValidator does: keystrokes that make the
    /// text Invalid are refused, Intermediate text may be typed, and only Acceptable text (after
    /// fixup) becomes a tag; pasted and picked tags pass through it too (InvalidTag). The widget
    /// does not take ownership; null removes it.
    void setValidator(const QValidator* validator);
    const QValidator* validator() const;
    /// The height of a tag box in pixels; by default a line edit's line in the widget's style
    /// and font less a pixel above and below, following their changes, until set.
    int tagHeight() const;
    void setTagHeight(int height);
    void resetTagHeight();
    /// The gap between tags along a row and at its ends, in pixels; rows stand two pixels apart.
    int spacing() const;
    void setSpacing(int spacing);

    // Colours: from the palette (Base, Highlight, HighlightedText, the style's frame) unless
    // set; setting an invalid colour, or the reset, returns to the palette.
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
    void resetBackgroundColor();
    /// An explicit border colour draws a plain border in place of the style's frame.
    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    void resetBorderColor();
    QColor tagColor() const;
    void setTagColor(const QColor& color);
    void resetTagColor();
    QColor tagBorderColor() const;
    void setTagBorderColor(const QColor& color);
    void resetTagBorderColor();
    QColor tagTextColor() const;
    void setTagTextColor(const QColor& color);
    void resetTagTextColor();
    QColor editorColor() const;
    void setEditorColor(const QColor& color);
    void resetEditorColor();

    /// Appends a tag on the terms of typing: trimmed when trimInput is on; false (and nothing
    /// changes) when nothing is left of it, when it is a duplicate without duplicatesEnabled,
    /// or when the list holds maximumTagCount tags. The validator, completionsOnly and
    /// maximumTagLength are the user's rules and do not apply; nothing is told by tagRejected.
    Q_INVOKABLE bool addTag(const QString& tag);
    /// Inserts a tag before index (0..count(); count() appends), on the same terms as addTag.
    Q_INVOKABLE bool insertTag(int index, const QString& tag);
    /// Removes the tag at index; an index outside 0..count()-1 does nothing.
    Q_INVOKABLE void removeTag(int index);
    /// Moves the tag at `from` so that it ends at index `to`; indexes outside the list do
    /// nothing, nor does a move the model (setModel) cannot make there, such as a sorting
    /// proxy's.
    Q_INVOKABLE void moveTag(int from, int to);

    /// The indexes of the selected tags, ascending. Selected tags are drawn in the palette's
    /// Highlight, darkened or lightened until it stands out of the tag's own fill (3:1 by WCAG
    /// 2), with a caption that reads on it (4.5:1) and a frame in the palette's Text, and read as
    /// selected by assistive technology. A selected tag keeps its selection as tags are added, removed or moved
    /// around it; it leaves the selection when it is removed, and the list replaced as a whole
    /// (setTags, a paste) leaves nothing selected.
    QList<int> selectedIndexes() const;
    /// Selects the tags at `indexes` and no other (indexes outside the list are left out; an
    /// empty list clears the selection).
    void setSelectedIndexes(const QList<int>& indexes);
    /// Whether undo() has a change of the tags to take back, or redo() one to do again: the
    /// user's changes, each a step, until the program changes the tags itself (setTags, addTag,
    /// insertTag, removeTag, moveTag, clear), which clears them, as QLineEdit::setText does.
    /// Never while readOnly, nor while a model is set (setModel). undoAvailable and
    /// redoAvailable tell of the changes, once each action of the user's has ended.
    bool isUndoAvailable() const;
    bool isRedoAvailable() const;

    /// The tag at a point of the widget, or -1.
    Q_INVOKABLE int tagAt(const QPoint& point) const;
    /// Where the tag at index is drawn, in the widget's coordinates (it may lie outside the
    /// visible part); an empty rectangle for an index outside the list.
    Q_INVOKABLE QRect tagRect(int index) const;
    /// Where the remove mark of the tag at index is, in the widget's coordinates, within
    /// tagRect(index) (on the left of the caption right to left): a click there removes the tag,
    /// or emits removeRequested with confirmRemoval. An empty rectangle where no mark removes:
    /// for an index outside the list, while readOnly, for the tag being edited in place, and for
    /// a model's row without Qt::ItemIsEnabled, which the user cannot remove.
    Q_INVOKABLE QRect removeMarkRect(int index) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

public Q_SLOTS:
    /// Removes every tag.
    void clear();
    /// The selected tags (every tag while none is selected) to the clipboard as comma-delimited
    /// text, then removed from the widget in one change, one step to undo.
    void cut();
    /// The selected tags (every tag while none is selected) to the clipboard as comma-delimited
    /// text.
    void copy();
    /// Opens the tag at index for editing where it stands, its text all selected, and gives the
    /// widget the focus (see the class description); nothing when read-only or for an index
    /// outside the list. An edit open elsewhere, or text typed at the end, ends first as when
    /// the focus leaves it.
    void editTag(int index);
    /// The clipboard's text taken as the user's input: split into tags at commas (a copy's
    /// quotation marks respected), line breaks and the delimiters that are on, each offered by
    /// the rules of typing (trimmed, no empty tag, no duplicate unless duplicatesEnabled) and
    /// added after the others; refused pieces beep, and a paste past maximumTagCount adds
    /// nothing. With the inline editor open, a text that holds a delimiter or a line break is
    /// split so, the editor's text taking part; another text goes into the editor.
    void paste();
    /// Selects every tag (selectionChanged when that changes the selection).
    void selectAll();
    /// Ends the text typed in the inline editor as Enter ends it, for a program that acts on
    /// the tags while the user may still be typing (a Save shortcut, a tool button that takes
    /// no focus): by the rules of typing it becomes a tag (in a tag edited in place, that tag's
    /// new text) as the user's change, one step to undo, told by tagsEdited; true then, and
    /// true when nothing is typed. Refused, the text stays in the editor, selected, the refusal
    /// is told by tagRejected with the beep, and false comes back. Nothing while read-only
    /// (true when nothing is typed).
    bool commitEditText();
    /// Takes back the user's latest change: the typing in the inline editor while it holds
    /// typed text it can take back, else the latest change of the tags (a typed or picked tag,
    /// a removal, a drag, a paste, a cut, the list cleared, the selection deleted), in one
    /// change of the list that raises the signals the change itself raises (tagsEdited among
    /// them). Nothing while readOnly.
    void undo();
    /// Does again what undo() took back, in the reverse order: the latest change of the tags
    /// taken back first, then the typing in the editor.
    void redo();

Q_SIGNALS:
    /// After every change of the list, whoever made it.
    void tagsChanged(const QStringList& tags);
    /// currentTags() changed: the tags changed, or the typed text now makes another tag, or
    /// none. Emitted only while something is connected to it (a keystroke asks the rules then).
    void currentTagsChanged(const QStringList& tags);
    /// The text in the inline editor changed, typed or set (as QComboBox::editTextChanged).
    void editTextChanged(const QString& text);
    /// After every change the user made (typing, removing, dragging, the clipboard keys and
    /// slots, the menu), before tagsChanged; never for setTags, addTag, insertTag, removeTag,
    /// moveTag or clear.
    void tagsEdited();
    void tagAdded(const QString& tag);
    void tagRemoved(const QString& tag);
    void tagMoved(int from, int to);
    /// A tag's text changed where it stands (the user edited it in place): tag index had the text
    /// previous and now has current. Before tagsEdited and tagsChanged.
    void tagTextChanged(int index, const QString& previous, const QString& current);
    /// A click on a tag's body.
    void tagClicked(int index, const QString& tag);
    /// A click on a tag's remove mark while confirmRemoval is on, or Delete or Backspace on
    /// the marked or the selected tags (one signal a tag).
    void removeRequested(int index, const QString& tag);
    /// Which tags are selected changed: by the user, by setSelectedIndexes or selectAll, or
    /// because selected tags left the list. Tags moving with their selection tell nothing.
    void selectionChanged();
    /// Whether isUndoAvailable() or isRedoAvailable() changed.
    void undoAvailable(bool available);
    void redoAvailable(bool available);
    /// A text the user typed, pasted or picked was refused, with the beep. A refused typed
    /// text stays in the editor, selected, for the user to correct; a paste tells each refused
    /// piece.
    void tagRejected(const QString& text, quoril::TagEdit::RejectReason reason);

    void placeholderTextChanged(const QString& text);
    void readOnlyChanged(bool readOnly);
    void maximumTagCountChanged(int count);
    void confirmRemovalChanged(bool confirm);
    void keyboardNavigationChanged(bool enabled);
    void multiLineChanged(bool multiLine);
    void autoHeightChanged(bool autoHeight);
    void maximumAutoHeightChanged(int height);
    void duplicatesEnabledChanged(bool enabled);
    void trimInputChanged(bool trim);
    void leadingSpaceIgnoredChanged(bool ignored);
    void delimitersChanged(quoril::TagEdit::Delimiters delimiters);
    void maximumTagLengthChanged(int length);
    void completionsOnlyChanged(bool only);
    void tagHeightChanged(int height);
    void spacingChanged(int spacing);
    // A colour changed: set, reset, or with the palette or the enabled state.
    void backgroundColorChanged(const QColor& color);
    void borderColorChanged(const QColor& color);
    void tagColorChanged(const QColor& color);
    void tagBorderColorChanged(const QColor& color);
    void tagTextColorChanged(const QColor& color);
    void editorColorChanged(const QColor& color);

protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
#if QT_CONFIG(wheelevent)
    void wheelEvent(QWheelEvent* event) override;
#endif

public:
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

private:
    friend class TagEditPrivate;
    std::unique_ptr<TagEditPrivate> d;
};

}  // namespace quoril

Q_DECLARE_OPERATORS_FOR_FLAGS(quoril::TagEdit::Delimiters)
