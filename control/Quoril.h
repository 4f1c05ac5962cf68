// TQuoril: a tag-entry control. Shows an ordered list of short texts (tags) as boxes, each with
// a remove mark, and lets the user type, remove, reorder and exchange them via the clipboard.
//
// The control translates window messages and wires its parts together: the editing rules
// (TagEntry), the layout and what it keeps (TagLayoutCache), the drag (TagDrag); it paints.
#pragma once

#include "engine/HitTesting.h"
#include "engine/TagDrag.h"
#include "engine/TagEntry.h"
#include "engine/TagFocus.h"
#include "engine/TagLayoutCache.h"
#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "platform/StringList.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace quoril {

using TTagClickEvent = TEvent<void(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption)>;
using TRemoveConfirmEvent =
    TEvent<void(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption, bool& CanRemove)>;
using TTagMenuCaptionEvent =
    TEvent<void(TObject* Sender, const UnicodeString& TagCaption, UnicodeString& ItemCaption)>;

class TQuoril : public TCustomControl {
public:
    explicit TQuoril(TComponent* owner);
    ~TQuoril() override;
    const char* ClassName() const override { return "TQuoril"; }

    // Colours: a change repaints.
    TColor BgColor() const { return FBgColor; }
    void SetBgColor(TColor value);
    TColor BorderColor() const { return FBorderColor; }
    void SetBorderColor(TColor value);
    TColor TagBgColor() const { return FTagBgColor; }
    void SetTagBgColor(TColor value);
    TColor TagBorderColor() const { return FTagBorderColor; }
    void SetTagBorderColor(TColor value);
    TColor TextColor() const { return FTextColor; }
    void SetTextColor(TColor value);

    // Layout properties: a change lays out and repaints.
    int32_t Spacing() const { return FSpacing; }
    void SetSpacing(int32_t value);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool value);
    int32_t TagHeight() const { return FTagHeight; }
    void SetTagHeight(int32_t value);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool value);
    int32_t MaxHeight() const { return FMaxHeight; }
    void SetMaxHeight(int32_t value);

    /// The tag list itself; changes made to it in place reach the control like its own.
    TStringList* Tags() const { return FTags; }
    /// Replaces the tags with a copy of value's (always, even when equal): one OnChange.
    void SetTags(const TStringList* value);

    // Input options: plain stores (no layout, no repaint), read at the next key.
    bool SpaceAccepts() const { return Options().SpaceAccepts; }
    void SetSpaceAccepts(bool value) { FEntry.Options().SpaceAccepts = value; }
    bool CommaAccepts() const { return Options().CommaAccepts; }
    void SetCommaAccepts(bool value) { FEntry.Options().CommaAccepts = value; }
    bool SemicolonAccepts() const { return Options().SemicolonAccepts; }
    void SetSemicolonAccepts(bool value) { FEntry.Options().SemicolonAccepts = value; }
    bool TrimInput() const { return Options().TrimInput; }
    void SetTrimInput(bool value) { FEntry.Options().TrimInput = value; }
    bool NoLeadingSpaceInput() const { return Options().NoLeadingSpaceInput; }
    void SetNoLeadingSpaceInput(bool value) { FEntry.Options().NoLeadingSpaceInput = value; }
    bool AllowDuplicates() const { return Options().AllowDuplicates; }
    void SetAllowDuplicates(bool value) { FEntry.Options().AllowDuplicates = value; }
    TColor EditorColor() const { return FEditorColor; }
    void SetEditorColor(TColor value) { FEditorColor = value; }

    // Options beyond the classic control, each off by default, for hosts that embed the control
    // in their own widgets.

    /// Tags can be read, clicked, copied and navigated but not typed, removed, reordered, cut,
    /// pasted or cleared; the boxes show no remove marks. Switching it on offers an open
    /// editor's text as a tag first, as when the editor loses the focus, and closes the editor;
    /// text the rules refuse (a duplicate, a full list) is kept, and the editor holds it again
    /// when it next opens.
    bool ReadOnly() const { return FReadOnly; }
    void SetReadOnly(bool value);
    /// The most tags the user may type or paste; 0 (the default) sets no limit. Input past it
    /// is refused with the beep, a paste as a whole. Tags set by the program are not limited.
    int32_t MaxTagCount() const { return Options().MaxTagCount; }
    void SetMaxTagCount(int32_t value) { FEntry.Options().MaxTagCount = value; }
    /// bsSingle (the default) draws the control's border and focus frame; bsNone draws neither,
    /// for a host that frames the control and shows its focus itself.
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle value);
    /// A hint drawn where the editor opens while there are no tags (and in the empty editor
    /// then), in TextHintColor; empty (the default) draws nothing.
    const UnicodeString& TextHint() const { return FTextHint; }
    void SetTextHint(const UnicodeString& value);
    TColor TextHintColor() const { return FTextHintColor; }
    void SetTextHintColor(TColor value);
    /// A paste is the user's input, as in a line edit: the clipboard's text is split into tags
    /// (TagEntry::PastedPieces) and each piece offered by the rules of typing (trimmed, no
    /// empty tag, no duplicate unless AllowDuplicates, MaxTagCount for the paste as a whole),
    /// refusals told with the beep; a paste into the open editor (Ctrl+V, Shift+Insert) of a
    /// text that ends tags (TagEntry::SplitsTags) is split the same way, the editor's own text
    /// taking part, and another text goes into the editor as it is. Off (the default): a paste
    /// appends the clipboard's delimited text to the list's, and the open editor pastes into
    /// itself.
    bool PasteAsTyped() const { return FPasteAsTyped; }
    void SetPasteAsTyped(bool value) { FPasteAsTyped = value; }
    /// A scroll bar that the content would not need at the control's full width is hidden (and
    /// the tags laid out at that width), so that a control given the height its content needs
    /// at its width shows no bar; otherwise the bar takes its width from the tags and can hold
    /// itself up. Off by default.
    bool HideNeedlessScrollBar() const { return FHideNeedlessScrollBar; }
    void SetHideNeedlessScrollBar(bool value);
    /// The content height a layout at the given client width would give (DesiredHeight),
    /// without laying the control out: how tall the control wants to be at that width.
    int32_t ContentHeightAt(int32_t clientWidth);
    /// Every tag reachable by keyboard: Left (or Home) in the empty editor, or on the control
    /// itself, puts a focus mark on the last (first) tag and gives the control the focus; Left,
    /// Right and Home move the mark, Right past the last tag, End and Escape go back to the
    /// editor. On a marked tag Delete and Backspace remove it (asking OnRemoveConfirm, as its
    /// remove mark does) and the mark goes to its neighbour; Enter and Space click it
    /// (OnTagClick); the Menu key and Shift+F10 open its context menu; a typed character opens
    /// the editor with it. A click on a tag's body marks it too. The marked tag shows a focus
    /// rectangle while the control has the focus. Read-only, the tags can be navigated and
    /// clicked but not removed, and no menu opens. Tab and Shift+Tab stay focus navigation.
    /// Switching it off drops the mark. In a right-to-left layout (RightToLeftLayout, off by
    /// default) Left and Right swap, keeping their direction on screen: Right leads from the
    /// empty editor to the last tag.
    bool KeyboardNavigation() const { return FKeyboardNavigation; }
    void SetKeyboardNavigation(bool value);
    /// The tag that carries the focus mark, or -1. The mark stays while the focus is elsewhere
    /// (only its rectangle goes), and goes when the editor takes the focus.
    int32_t FocusedTag() const { return FMarked; }

    TTagClickEvent OnTagClick;
    TNotifyEvent OnTagAdded;
    TNotifyEvent OnTagRemoved;
    TNotifyEvent OnChange;
    TRemoveConfirmEvent OnRemoveConfirm;
    /// Asked for the text of the context menu's item as the menu opens for a tag; unassigned,
    /// it reads Delete tag "caption". (A host's translation goes here.)
    TTagMenuCaptionEvent OnTagMenuCaption;

    void Loaded() override;

    // Geometry queries over the last layout; points in content coordinates.
    THitCode HitTest(int32_t X, int32_t Y) const;
    bool IsLastOnRow(int32_t Index) const;
    int32_t InsertionIndex(int32_t X, int32_t Y) const;
    /// The client rectangle inset by amount on every side.
    void GetShrunkClientRect(int32_t Amount, TRect& R) const;

    /// The editing rules with their options, for a host that offers tags on the user's terms.
    const TagEntry& Entry() const { return FEntry; }
    /// The inline editor (read-only access for owners and tests).
    TEdit* InlineEditor() const { return FEdit; }
    /// The context menu of a tag.
    TPopupMenu* TagMenu() const { return FTagMenu; }

    /// The last layout, read-only, in content coordinates.
    const TagGeometry& LastLayout() const { return FLayout.Geometry(); }
    /// The vertical scroll position: client Y = content Y - ScrollPos.
    int32_t ScrollPos() const { return FScrollInfo.nPos; }
    /// True while a tag is being dragged.
    bool Dragging() const { return FDrag.Dragging(); }
    /// What lay under the pointer at the last button press.
    THitCode MouseDownHit() const { return FDrag.PressedHit(); }

    void UpdateMetrics();

    /// The tags as assistive technology reads them: a list with one item per tag.
    TAccessibleItems* AccessibleItems() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void WndProc(TMessage& Message) override;
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void MouseMove(TShiftState Shift, int X, int Y) override;
    void KeyPress(WideChar& Key) override;
    void KeyDown(uint16_t& Key, TShiftState Shift) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
    class AccessibleTags;
    /// Frees the accessible list in QuorilAccessible.cpp, where its class is complete: the
    /// control's own source never needs to see it.
    struct AccessibleTagsDeleter {
        void operator()(AccessibleTags* tags) const;
    };
    /// Tells assistive technology what the last change of the list did.
    void NotifyAccessibleTagChange();

    const TagEntryOptions& Options() const { return FEntry.Options(); }
    LayoutParams LayoutParamsFor(int32_t clientWidth, int32_t clientHeight) const;
    /// The clipboard's text pasted after the tags; nothing when MaxTagCount refuses it.
    void PasteText(const UnicodeString& text);
    /// PasteAsTyped: the pasted pieces offered as typed tags, the beep for any refused.
    void PasteAsTags(const UnicodeString& text);
    /// PasteAsTyped, a paste into the open editor: true when the text ended tags there
    /// (and the editor's own key must not paste it again).
    bool PasteIntoEditor();
    void PaintTextHint(TCanvas& canvas);
    /// The tags the last layout describes that still exist.
    size_t LaidOutCount() const;

    void TagChange(TObject* Sender);
    void EditKeyPress(TObject* Sender, WideChar& Key);
    void EditKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void EditEnter(TObject* Sender);
    void EditExit(TObject* Sender);
    void mnuDeleteClick(TObject* Sender);
    /// Keeps the removals asked about (a confirmation under way, the menu item's tag) on their
    /// tags through a change of the list.
    void FollowAskedTags();

    void UpdateScrollInfo();
    /// HideNeedlessScrollBar: whether the content needs the bar it has, laid out at the
    /// control's full width.
    bool ScrollBarNeeded();
    void FixScrollPos();
    void ScrollByCode(uint16_t code);

    /// Moves the editor to the layout's editor position, as seen at the current scroll position.
    void PlaceEditor();
    void ShowEditor();
    void HideEditor();
    bool Accept();

    void PaintTags(TCanvas& canvas);
    /// Tag i's box in client coordinates (i below LaidOutCount()).
    TRect TagBox(size_t i) const;
    void DrawFocusFrame();
    /// The tags [first, last) whose boxes can reach the rows of area (client coordinates).
    std::pair<size_t, size_t> TagsReaching(const TRect& area) const;

    void DragStep(int X, int contentY);
    void Drop(int X, int contentY);
    void CreateCaretIfNecessary();
    void DestroyCaretIfNecessary();
    void ClickTag(TMouseButton Button, THitCode hit, int X, int contentY);
    void RemoveTagAsked(int32_t index);
    void OpenTagMenu(int32_t index, int X, int contentY);

    /// Puts the focus mark on tag index, or takes it away (-1). Every change of the mark goes
    /// through here.
    void MarkTag(int32_t index);
    /// Carries out a key of the mark; false when the key is none (it goes on as without the mark).
    bool CarryOut(MarkStep step);
    void ScrollTagIntoView(size_t index);

    TStringList* FTags = nullptr;
    TEdit* FEdit = nullptr;
    TPopupMenu* FTagMenu = nullptr;
    TColor FBgColor = clWindow;
    TColor FBorderColor = clWindowFrame;
    TColor FTagBgColor = clSkyBlue;
    TColor FTagBorderColor = clNavy;
    TColor FTextColor = clWhite;
    TColor FEditorColor = clWindow;
    int32_t FSpacing = 8;
    bool FMultiLine = false;
    int32_t FTagHeight = 32;
    bool FAutoHeight = false;
    int32_t FMaxHeight = 512;
    bool FReadOnly = false;
    bool FPasteAsTyped = false;
    bool FHideNeedlessScrollBar = false;
    UnicodeString FHeldText;  // refused text the editor gave up when read-only came on
    // The last time the content was found to need the scroll bar at the full width: tags
    // appended since under the same layout only make it taller, so typing asks no new layout.
    struct ScrollBarNeed {
        LayoutParams Params;
        uint32_t MeasureStamp = 0;  // 0: nothing kept
        uint64_t ListRevision = 0;
    } FScrollBarNeed;
    TBorderStyle FBorderStyle = TBorderStyle::bsSingle;
    UnicodeString FTextHint;
    TColor FTextHintColor = clGrayText;

    TagEntry FEntry;
    TagLayoutCache FLayout;
    TagDrag FDrag;

    SCROLLINFO FScrollInfo{};
    int32_t FPrevScrollPos = 0;
    FollowedTag FAsked;  // the tag OnRemoveConfirm is being asked about
    FollowedTag FMenuTag;  // the tag the menu item's Tag names, followed as the list changes
    uint64_t FAccessibleRevision = 0;  // the list revision assistive technology was last told of
    std::unique_ptr<AccessibleTags, AccessibleTagsDeleter> FAccessible;
    UnicodeString FTextBuffer;   // reused for caption + " ×" when painting
    bool FKeyboardNavigation = false;
    int32_t FMarked = -1;        // the tag with the focus mark, or -1
    uint64_t FMarkRevision = 0;  // the tag list's revision FMarked refers to
};

}  // namespace quoril
