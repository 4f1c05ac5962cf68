// TQuoril: a tag-entry control. Shows an ordered list of short texts (tags) as boxes, each with
// a remove mark, and lets the user type, remove, reorder and exchange them via the clipboard.
#pragma once

#include "control/HitTesting.h"
#include "control/TagLayout.h"
#include "platform/Controls.h"
#include "platform/Menus.h"
#include "platform/StdCtrls.h"
#include "platform/StringList.h"

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace quoril {

using TTagClickEvent = TEvent<void(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption)>;
using TRemoveConfirmEvent =
    TEvent<void(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption, bool& CanRemove)>;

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
    bool SpaceAccepts() const { return FSpaceAccepts; }
    void SetSpaceAccepts(bool value) { FSpaceAccepts = value; }
    bool CommaAccepts() const { return FCommaAccepts; }
    void SetCommaAccepts(bool value) { FCommaAccepts = value; }
    bool SemicolonAccepts() const { return FSemicolonAccepts; }
    void SetSemicolonAccepts(bool value) { FSemicolonAccepts = value; }
    bool TrimInput() const { return FTrimInput; }
    void SetTrimInput(bool value) { FTrimInput = value; }
    bool NoLeadingSpaceInput() const { return FNoLeadingSpaceInput; }
    void SetNoLeadingSpaceInput(bool value) { FNoLeadingSpaceInput = value; }
    bool AllowDuplicates() const { return FAllowDuplicates; }
    void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }
    TColor EditorColor() const { return FEditorColor; }
    void SetEditorColor(TColor value) { FEditorColor = value; }

    TTagClickEvent OnTagClick;
    TNotifyEvent OnTagAdded;
    TNotifyEvent OnTagRemoved;
    TNotifyEvent OnChange;
    TRemoveConfirmEvent OnRemoveConfirm;

    void Loaded() override;

    // Geometry queries over the last layout; points in content coordinates.
    THitCode HitTest(int32_t X, int32_t Y) const;
    bool IsLastOnRow(int32_t Index) const;
    int32_t InsertionIndex(int32_t X, int32_t Y) const;
    /// The client rectangle inset by amount on every side.
    void GetShrunkClientRect(int32_t Amount, TRect& R) const;

    /// The inline editor (read-only access for owners and tests).
    TEdit* InlineEditor() const { return FEdit; }
    /// The context menu of a tag.
    TPopupMenu* TagMenu() const { return FTagMenu; }

    /// The last layout, read-only. Content coordinates; one entry per tag in each array.
    struct Geometry {
        const std::vector<int32_t>& Lefts;
        const std::vector<int32_t>& Rights;
        const std::vector<int32_t>& Widths;
        const std::vector<int32_t>& Tops;
        const std::vector<int32_t>& Bottoms;
        const std::vector<int32_t>& CloseBtnLefts;
        const std::vector<int32_t>& CloseBtnTops;
        int32_t CloseBtnWidth;
        int32_t ActualTagHeight;
        bool Shrunk;
        TPoint EditPos;
        int32_t NumRows;
        int32_t DesiredHeight;
        int32_t ScrollPos;
        bool Dragging;
        THitCode MouseDownHit;
    };
    Geometry LastLayout() const;

    void UpdateMetrics();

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
    void TagChange(TObject* Sender);
    void EditKeyPress(TObject* Sender, WideChar& Key);
    void EditEnter(TObject* Sender);
    void EditExit(TObject* Sender);
    void mnuDeleteClick(TObject* Sender);

    void UpdateScrollInfo();
    void FixScrollPos();
    /// Moves the editor to the layout's editor position, as seen at the current scroll position.
    void PlaceEditor();
    void ShowEditor();
    void HideEditor();
    bool Accept();
    void DrawFocusFrame();
    void CreateCaretIfNecessary();
    void DestroyCaretIfNecessary();

    // Layout and hit-testing helpers.
    class CanvasWidths;
    /// The one place where captions are measured, in the canvas's current font. A width is
    /// kept in the tag's memo under the canvas's measuring stamp and measured again only when
    /// the stamp changes.
    int32_t MeasureCaption(int32_t index, bool withMark);
    /// MeasureCaption for tags first .. first + out.size() - 1.
    void MeasureCaptions(bool withMark, int32_t first, std::span<int32_t> out);
    /// True when the last layout can be continued for params: the same properties, size and
    /// measuring, and the list changed only by tags added at its end.
    bool CanAppendTo(const LayoutParams& params) const;
    /// The tags [first, last) whose boxes can reach the rows of area (client coordinates).
    std::pair<size_t, size_t> TagsReaching(size_t count, const TRect& area) const;
    TagGeometryRefs GeometryRefs();
    HitGeometry HitGeometryOf() const;
    /// True when a hit code's index field names a tag that still exists.
    bool NamesExistingTag(uint32_t index) const;

    // Mouse helpers.
    void DragStep(int X, int contentY);
    void Drop(int X, int contentY);
    void ClickTag(TMouseButton Button, THitCode hit, int X, int contentY);
    void RemoveTagAsked(int32_t index);
    void OpenTagMenu(int32_t index, int X, int contentY);
    void ScrollByCode(uint16_t code);

    TStringList* FTags = nullptr;
    TEdit* FEdit = nullptr;
    TColor FBgColor = clWindow;
    TColor FBorderColor = clWindowFrame;
    TColor FTagBgColor = clSkyBlue;
    TColor FTagBorderColor = clNavy;
    int32_t FSpacing = 8;
    TColor FTextColor = clWhite;
    std::vector<int32_t> FLefts, FRights, FWidths, FTops, FBottoms;
    std::vector<int32_t> FCloseBtnLefts, FCloseBtnTops;
    int32_t FCloseBtnWidth = 0;
    bool FSpaceAccepts = true, FCommaAccepts = true, FSemicolonAccepts = true;
    bool FTrimInput = true, FNoLeadingSpaceInput = true;
    bool FAllowDuplicates = false;
    TColor FEditorColor = clWindow;
    TPopupMenu* FTagMenu = nullptr;
    bool FMultiLine = false;
    int32_t FTagHeight = 32;
    TPoint FEditPos;
    int32_t FActualTagHeight = 0;
    bool FShrunk = false;
    THitCode FMouseDownHit = 0;
    bool FCaretCreated = false;
    bool FDragging = false;
    bool FAutoHeight = false;
    int32_t FNumRows = 0;
    int32_t FMaxHeight = 512;
    int32_t FDesiredHeight = 0;
    SCROLLINFO FScrollInfo{};
    int32_t FPrevScrollPos = 0;
    uint64_t FMenuRevision = 0;  // the tag list's revision when the context menu last opened

    UnicodeString FTextBuffer;  // reused for caption + " ×" when painting
    uint32_t FMeasureStamp = 0;  // the canvas's measuring stamp during a layout; 0: keep nothing
    bool FTopsAscend = true;     // the last layout's tops never decrease along the list
    /// Where the last layout ended, and under what it was made.
    struct AppendPoint {
        RowCursor Cursor;
        LayoutParams Params;
        uint32_t MeasureStamp = 0;  // 0: nothing to continue
        uint32_t ListStamp = 0;
    };
    AppendPoint FAppendPoint;
};

}  // namespace quoril
