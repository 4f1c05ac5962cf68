#include "control/Quoril.h"

#include "control/CanvasTextMeasure.h"
#include "control/MarkKeys.h"
#include "platform/Accessibility.h"
#include "platform/Caret.h"
#include "platform/Clipboard.h"
#include "platform/Exceptions.h"
#include "platform/Forms.h"
#include "platform/Gdi.h"
#include "platform/Input.h"
#include "engine/PixelMath.h"

#include <algorithm>
#include <utility>

namespace quoril {

namespace {

constexpr uint32_t kCaptionFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;  // $8824
constexpr int32_t kTagAreaInset = 3;
constexpr int32_t kFocusFrameInset = 2;
constexpr int32_t kTagFocusInset = 2;  // the marked tag's focus rectangle inside its box
constexpr int32_t kTextHintIndent = 2;  // where an empty edit box shows its hint

bool IsKeyDown(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The mark's rules speak of Left and Right in list order. Laid out right to left the list runs
// leftwards on screen, and the arrows keep their direction there, as in Qt's own views: each
// takes the other's step.
uint16_t ArrowInListOrder(uint16_t key, bool rightToLeft) {
    if (!rightToLeft) return key;
    if (key == VK_LEFT) return VK_RIGHT;
    if (key == VK_RIGHT) return VK_LEFT;
    return key;
}

/// Puts into out a caption as it is drawn. Right to left, the caption is isolated in the
/// right-to-left paragraph the window draws: it keeps its own direction, so the neutral
/// characters of a Latin "C++" stay after the C, and the mark stays on the paragraph's end.
/// (Isolates take no width: the caption measures as without them.)
void AssignCaption(UnicodeString& out, std::u16string_view caption, bool rightToLeft) {
    out.clear();
    if (rightToLeft) out.push_back(u'\u2068');  // first strong isolate
    out.append(caption);
    if (rightToLeft) out.push_back(u'\u2069');  // pop directional isolate
}

// Draws the focus rectangle in black on white whatever colours the context holds, and puts
// back each colour whose change succeeded.
void SafeDrawFocusRect(HDC dc, const TRect& r) {
    const COLORREF oldBk = SetBkColor(dc, 0x00FFFFFF);
    const COLORREF oldText = SetTextColor(dc, 0x00000000);
    DrawFocusRect(dc, r);
    if (oldBk != CLR_INVALID) SetBkColor(dc, oldBk);
    if (oldText != CLR_INVALID) SetTextColor(dc, oldText);
}

// At start-up, before any window exists: tags show the system's own hand cursor.
const bool kHandCursorMapped = [] {
    Screen->SetCursors(crHandPoint, LoadCursorW(nullptr, IDC_HAND));
    return true;
}();

}  // namespace

// ---- Construction and properties --------------------------------------------------------------

TQuoril::TQuoril(TComponent* owner) : TCustomControl(owner), FTags(new TStringList), FEntry(FTags->List()) {
    FEdit = new TEdit(this);
    FEdit->SetParent(this);
    FEdit->SetBorderStyle(TBorderStyle::bsNone);
    FEdit->SetVisible(false);
    FEdit->OnKeyPress = MethodOf(this, &TQuoril::EditKeyPress);
    FEdit->OnKeyDown = MethodOf(this, &TQuoril::EditKeyDown);
    FEdit->OnEnter = MethodOf(this, &TQuoril::EditEnter);
    FEdit->OnExit = MethodOf(this, &TQuoril::EditExit);

    FTags->OnChange = MethodOf(this, &TQuoril::TagChange);

    FScrollInfo.cbSize = sizeof(SCROLLINFO);

    FTagMenu = new TPopupMenu(this);
    auto* deleteItem = new TMenuItem(nullptr);
    deleteItem->SetCaption(u"Delete");
    deleteItem->SetHint(u"Deletes the selected tag.");
    deleteItem->OnClick = MethodOf(this, &TQuoril::mnuDeleteClick);
    FTagMenu->Items()->Add(deleteItem);

    SetTabStop(true);
}

TQuoril::~TQuoril() {
    delete std::exchange(FTagMenu, nullptr);
    delete std::exchange(FTags, nullptr);
    // The editor is going away with the control: its focus changes must not reach a half-freed
    // control.
    FEdit->OnKeyPress = {};
    FEdit->OnKeyDown = {};
    FEdit->OnEnter = {};
    FEdit->OnExit = {};
    delete std::exchange(FEdit, nullptr);
}

void TQuoril::Loaded() {
    TCustomControl::Loaded();
    UpdateMetrics();
}

void TQuoril::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= WS_VSCROLL;
}

void TQuoril::SetBgColor(TColor value) {
    if (value == FBgColor) return;
    FBgColor = value;
    Invalidate();
}

void TQuoril::SetBorderColor(TColor value) {
    if (value == FBorderColor) return;
    FBorderColor = value;
    Invalidate();
}

void TQuoril::SetTagBgColor(TColor value) {
    if (value == FTagBgColor) return;
    FTagBgColor = value;
    Invalidate();
}

void TQuoril::SetTagBorderColor(TColor value) {
    if (value == FTagBorderColor) return;
    FTagBorderColor = value;
    Invalidate();
}

void TQuoril::SetTextColor(TColor value) {
    if (value == FTextColor) return;
    FTextColor = value;
    Invalidate();
}

void TQuoril::SetSpacing(int32_t value) {
    if (value == FSpacing) return;
    FSpacing = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetMultiLine(bool value) {
    if (value == FMultiLine) return;
    FMultiLine = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetTagHeight(int32_t value) {
    if (value == FTagHeight) return;
    FTagHeight = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetAutoHeight(bool value) {
    if (value == FAutoHeight) return;
    FAutoHeight = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetMaxHeight(int32_t value) {
    if (value == FMaxHeight) return;
    FMaxHeight = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetReadOnly(bool value) {
    if (value == FReadOnly) return;
    FReadOnly = value;
    if (FReadOnly && FEdit->Visible()) {
        // What was typed is offered as a tag, as when the editor loses the focus; refused, it
        // is kept for the editor's next opening, as losing the focus keeps it in the editor.
        if (!FEdit->Text().empty() && !Accept()) FHeldText = FEdit->Text();
        HideEditor();
    }
    UpdateMetrics();  // the marks come and go
    Invalidate();
}

void TQuoril::SetHideNeedlessScrollBar(bool value) {
    if (value == FHideNeedlessScrollBar) return;
    FHideNeedlessScrollBar = value;
    UpdateMetrics();
    Invalidate();
}

void TQuoril::SetKeyboardNavigation(bool value) {
    if (value == FKeyboardNavigation) return;
    FKeyboardNavigation = value;
    if (!value) MarkTag(-1);
}

void TQuoril::SetBorderStyle(TBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    Invalidate();
}

void TQuoril::SetTextHint(const UnicodeString& value) {
    if (value == FTextHint) return;
    FTextHint = value;
    FEdit->SetTextHint(FTags->Count() == 0 ? FTextHint : UnicodeString());
    Invalidate();
}

void TQuoril::SetTextHintColor(TColor value) {
    if (value == FTextHintColor) return;
    FTextHintColor = value;
    Invalidate();
}

void TQuoril::SetTags(const TStringList* value) {
    FTags->Assign(value);
    Invalidate();
}

void TQuoril::TagChange(TObject* /*Sender*/) {
    FollowAskedTags();
    if (!FTextHint.empty()) FEdit->SetTextHint(FTags->Count() == 0 ? FTextHint : UnicodeString());
    UpdateMetrics();
    Invalidate();
    NotifyAccessibleTagChange();
    // The mark follows the change on the laid-out list before the owner hears of it. A tag
    // that keeps it only moves in the list; when it goes to another tag, that is a change of
    // the mark.
    const FollowedMark followed = FollowMark(FMarked, FMarkRevision, FTags->List());
    if (followed.SameTag) {
        FMarked = followed.Index;
        FMarkRevision = FTags->Revision();
    } else {
        MarkTag(followed.Index);
    }
    if (OnChange) OnChange(this);
}

void TQuoril::GetShrunkClientRect(int32_t Amount, TRect& R) const {
    R = {Amount, Amount, ClientWidth() - Amount, ClientHeight() - Amount};
}

// ---- Layout and scroll range ------------------------------------------------------------------

LayoutParams TQuoril::LayoutParamsFor(int32_t clientWidth, int32_t clientHeight) const {
    LayoutParams params;
    params.TagCount = FTags->Count();
    params.Spacing = FSpacing;
    params.TagHeight = FTagHeight;
    params.MultiLine = FMultiLine;
    params.ClientWidth = clientWidth;
    params.ClientHeight = clientHeight;
    params.EditorHeight = FEdit->Height();
    params.Marks = !FReadOnly;
    return params;
}

int32_t TQuoril::ContentHeightAt(int32_t clientWidth) {
    return FLayout.ContentHeight(LayoutParamsFor(clientWidth, ClientHeight()), FTags->List(), CanvasTextMeasure(Canvas()));
}

void TQuoril::UpdateMetrics() {
    const TagGeometry& g = FLayout.Update(LayoutParamsFor(ClientWidth(), ClientHeight()), FTags->List(), CanvasTextMeasure(Canvas()));

    // A new client height comes back as WM_SIZE and lays out again for that size.
    const int32_t height = std::min(g.DesiredHeight, FMaxHeight);
    if (FMultiLine && FAutoHeight && height != ClientHeight()) SetClientHeight(height);
    UpdateScrollInfo();
}

void TQuoril::UpdateScrollInfo() {
    FScrollInfo.fMask = SIF_RANGE | SIF_PAGE;
    FScrollInfo.nMin = 0;
    int64_t range = LastLayout().DesiredHeight;
    // A range that fits the page hides the bar; the wider client area comes back as WM_SIZE.
    if (FHideNeedlessScrollBar && !ScrollBarNeeded()) range = std::min<int64_t>(range, ClientHeight());
    FScrollInfo.nMax = SaturatedPx(range - 1);
    FScrollInfo.nPage = static_cast<uint32_t>(ClientHeight());
    SetScrollInfo(Handle(), SB_VERT, FScrollInfo, true);
    FixScrollPos();
}

bool TQuoril::ScrollBarNeeded() {
    // Without the bar the layout is already at the full width; one row needs no wider trial.
    if (!FMultiLine || ClientWidth() >= Width()) return true;
    LayoutParams params = LayoutParamsFor(Width(), ClientHeight());
    params.TagCount = 0;
    const uint32_t stamp = Canvas().TextWidthStamp();
    const ScrollBarNeed& kept = FScrollBarNeed;
    if (stamp != 0 && kept.MeasureStamp == stamp && kept.Params == params && FTags->OnlyAppendedSince(kept.ListRevision))
        return true;
    const bool needed = FLayout.ContentTallerThan(LayoutParamsFor(Width(), ClientHeight()), FTags->List(),
                                                  CanvasTextMeasure(Canvas()), ClientHeight());
    FScrollBarNeed = needed ? ScrollBarNeed{params, stamp, FTags->Revision()} : ScrollBarNeed{};
    return needed;
}

void TQuoril::FixScrollPos() {
    FScrollInfo.fMask = SIF_POS;
    SetScrollInfo(Handle(), SB_VERT, FScrollInfo, true);
    GetScrollInfo(Handle(), SB_VERT, FScrollInfo);
    if (FScrollInfo.nPos == FPrevScrollPos) return;
    // The outer band (border and focus frame) stays where it is.
    TRect tagArea;
    GetShrunkClientRect(kTagAreaInset, tagArea);
    ScrollWindowEx(Handle(), 0, FPrevScrollPos - FScrollInfo.nPos, &tagArea, &tagArea, nullptr, nullptr,
                   SW_INVALIDATE);
    FPrevScrollPos = FScrollInfo.nPos;
    Update();
}

void TQuoril::ScrollByCode(uint16_t code) {
    const int64_t pos = FScrollInfo.nPos;
    switch (code) {
        case SB_LINEUP: FScrollInfo.nPos = SaturatedPx(pos - FTagHeight); break;
        case SB_LINEDOWN: FScrollInfo.nPos = SaturatedPx(pos + FTagHeight); break;
        case SB_PAGEUP: FScrollInfo.nPos = SaturatedPx(pos - FScrollInfo.nPage); break;
        case SB_PAGEDOWN: FScrollInfo.nPos = SaturatedPx(pos + FScrollInfo.nPage); break;
        case SB_THUMBTRACK: FScrollInfo.nPos = FScrollInfo.nTrackPos; break;
        case SB_TOP: FScrollInfo.nPos = FScrollInfo.nMin; break;
        case SB_BOTTOM: FScrollInfo.nPos = FScrollInfo.nMax; break;
        default: break;  // SB_THUMBPOSITION, SB_ENDSCROLL and unknown codes keep the position
    }
}

// ---- Hit testing ------------------------------------------------------------------------------

size_t TQuoril::LaidOutCount() const {
    // While an update of the list is open the geometry may describe more tags than exist.
    return std::min(LastLayout().Count(), static_cast<size_t>(FTags->Count()));
}

THitCode TQuoril::HitTest(int32_t X, int32_t Y) const { return HitTestAt(LastLayout(), X, Y, LaidOutCount()); }

bool TQuoril::IsLastOnRow(int32_t Index) const { return quoril::IsLastOnRow(LastLayout(), Index, LaidOutCount()); }

int32_t TQuoril::InsertionIndex(int32_t X, int32_t Y) const {
    return InsertionIndexAt(LastLayout(), X, Y, LaidOutCount());
}

// ---- Painting ---------------------------------------------------------------------------------

void TQuoril::Paint() {
    TCustomControl::Paint();
    if (!FTags) return;
    TCanvas& canvas = Canvas();

    canvas.Brush().SetColor(FBgColor);
    canvas.Pen().SetColor(FBorderStyle == TBorderStyle::bsSingle ? FBorderColor : FBgColor);
    canvas.Rectangle(0, 0, ClientWidth(), ClientHeight());
    canvas.Font().Assign(Font());

    TRect tagArea;
    GetShrunkClientRect(kTagAreaInset, tagArea);
    HRGN clip = CreateRectRgnIndirect(tagArea);
    SelectClipRgn(canvas.Handle(), clip);
    DeleteObject(clip);
    PaintTags(canvas);
    if (FTags->Count() == 0 && !FTextHint.empty() && !FEdit->Visible()) PaintTextHint(canvas);

    // Painting keeps the editor's window in step with scrolling.
    if (FEdit->Visible()) PlaceEditor();
    // The marked tag shows the focus as the control's frame does, in the same dotted rectangle,
    // inside its box (within the tag area: a box cut by it shows its rectangle cut too).
    if (Focused() && FMarked >= 0 && static_cast<size_t>(FMarked) < LaidOutCount()) {
        const TRect box = TagBox(static_cast<size_t>(FMarked));
        const TRect inner{SaturatedPx(int64_t{box.Left} + kTagFocusInset),
                          SaturatedPx(int64_t{box.Top} + kTagFocusInset),
                          SaturatedPx(int64_t{box.Right} - kTagFocusInset),
                          SaturatedPx(int64_t{box.Bottom} - kTagFocusInset)};
        SafeDrawFocusRect(canvas.Handle(), inner);
    }

    SelectClipRgn(canvas.Handle(), nullptr);
    if (Focused() && FBorderStyle == TBorderStyle::bsSingle) DrawFocusFrame();
}

void TQuoril::PaintTextHint(TCanvas& canvas) {
    // Where the editor shows its own hint once it opens: at its place, as tall as it is.
    const Point pos = LastLayout().EditPos;
    const int32_t top = SaturatedPx(int64_t{pos.Y} - FScrollInfo.nPos);
    TRect rect{SaturatedPx(int64_t{pos.X} + kTextHintIndent), top,
               SaturatedPx(int64_t{ClientWidth()} - FSpacing), SaturatedPx(int64_t{top} + FEdit->Height())};
    canvas.Font().SetColor(FTextHintColor);
    canvas.Brush().SetStyle(bsClear);
    AssignCaption(FTextBuffer, FTextHint, RightToLeftLayout());
    DrawTextW(canvas.Handle(), FTextBuffer.c_str(), -1, rect, kCaptionFormat);
    canvas.Brush().SetStyle(bsSolid);
}

void TQuoril::PaintTags(TCanvas& canvas) {
    const TagGeometry& g = LastLayout();
    // Only tags that can reach the area being painted are drawn: the others would leave no
    // pixel, so the picture is the one that drawing every tag gives.
    const auto [first, last] = TagsReaching(canvas.ClipRect());
    for (size_t i = first; i < last; ++i) {
        const TRect box = TagBox(i);
        canvas.Brush().SetColor(FTagBgColor);
        canvas.Pen().SetColor(FTagBorderColor);
        canvas.Rectangle(box);

        canvas.Font().SetColor(FTextColor);
        canvas.Brush().SetStyle(bsClear);
        TRect textRect = box;
        textRect.Left = SaturatedPx(int64_t{textRect.Left} + FSpacing);
        AssignCaption(FTextBuffer, FTags->View(static_cast<int>(i)), RightToLeftLayout());
        if (g.ShowsMarks()) FTextBuffer.append(kRemoveMarkSuffix);
        DrawTextW(canvas.Handle(), FTextBuffer.c_str(), -1, textRect, kCaptionFormat);
        canvas.Brush().SetStyle(bsSolid);
    }
}

TRect TQuoril::TagBox(size_t i) const {
    const TagGeometry& g = LastLayout();
    const int32_t top = SaturatedPx(int64_t{g.Tops[i]} - FScrollInfo.nPos);
    return {g.Lefts[i], top, SaturatedPx(int64_t{g.Lefts[i]} + g.Widths[i]),
            SaturatedPx(int64_t{top} + g.ActualTagHeight)};
}

std::pair<size_t, size_t> TQuoril::TagsReaching(const TRect& area) const {
    const TagGeometry& g = LastLayout();
    const size_t count = LaidOutCount();
    if (!g.TopsAscend) return {0, count};
    // A box covers the rows from its top to its top + ActualTagHeight, whichever is lower.
    const int64_t below = std::max(0, g.ActualTagHeight);
    const int64_t above = std::min(0, g.ActualTagHeight);
    const int64_t pos = FScrollInfo.nPos;
    const auto tops = g.Tops.begin();
    const auto end = tops + static_cast<ptrdiff_t>(count);
    // The first tag whose box ends below area.Top, and the first that starts at or below
    // area.Bottom.
    const auto first = std::upper_bound(tops, end, int64_t{area.Top} + pos - below,
                                        [](int64_t value, int32_t top) { return value < top; });
    const auto last = std::lower_bound(first, end, int64_t{area.Bottom} + pos - above,
                                       [](int32_t top, int64_t value) { return top < value; });
    return {static_cast<size_t>(first - tops), static_cast<size_t>(last - tops)};
}

void TQuoril::DrawFocusFrame() {
    TRect frame;
    GetShrunkClientRect(kFocusFrameInset, frame);
    SafeDrawFocusRect(Canvas().Handle(), frame);
}

// ---- Inline editor and keys -------------------------------------------------------------------

void TQuoril::PlaceEditor() {
    const Point pos = LastLayout().EditPos;
    FEdit->SetLeft(pos.X);
    FEdit->SetTop(SaturatedPx(int64_t{pos.Y} - FScrollInfo.nPos));
    FEdit->SetWidth(SaturatedPx(int64_t{ClientWidth()} - FEdit->Left() - FSpacing));
}

void TQuoril::ShowEditor() {
    MarkTag(-1);
    PlaceEditor();
    FEdit->SetColor(FEditorColor);
    FEdit->SetText(std::exchange(FHeldText, UnicodeString()));
    FEdit->Show();
    FEdit->SetFocus();
}

void TQuoril::HideEditor() {
    FEdit->SetText(UnicodeString());
    FEdit->Hide();
}

bool TQuoril::Accept() {
    Assert(FEdit->Visible(), "Quoril", 370);
    if (Options().TrimInput) FEdit->SetText(FEntry.Offered(FEdit->Text()));
    UnicodeString offered = FEdit->Text();
    if (FEntry.Add(offered) != AcceptResult::Added) {
        MessageBeep(MB_OK);
        return false;
    }
    HideEditor();
    if (OnTagAdded) OnTagAdded(this);
    Invalidate();
    return true;
}

void TQuoril::EditExit(TObject* /*Sender*/) {
    if (!FEdit->Text().empty())
        Accept();
    else
        HideEditor();
}

void TQuoril::EditKeyPress(TObject* Sender, WideChar& Key) {
    if (Key == 22 && FPasteAsTyped && PasteIntoEditor()) {  // Ctrl+V
        Key = 0;
        return;
    }
    switch (FEntry.KeyAction(Key, FEdit->Text().empty())) {
        case EditorKey::Insert: break;
        case EditorKey::Drop: Key = 0; break;
        case EditorKey::Backspace:
            // Key stays #8: the edit box's own Backspace follows.
            if (FEntry.RemoveLastTag(FEdit->Text().empty()) && OnTagRemoved) OnTagRemoved(Sender);
            break;
        case EditorKey::Accept:
            Accept();
            ShowEditor();
            Key = 0;
            break;
        case EditorKey::Close:
            HideEditor();
            SetFocus();
            Key = 0;
            break;
    }
}

void TQuoril::EditKeyDown(TObject* /*Sender*/, uint16_t& Key, TShiftState Shift) {
    if (Key == VK_INSERT && (Shift & (ssShift | ssCtrl | ssAlt)) == ssShift && FPasteAsTyped && PasteIntoEditor()) {
        Key = 0;
        return;
    }
    // Only the empty editor leads into the tags: with text in it the keys move the caret.
    if (!FKeyboardNavigation || !FEdit->Text().empty()) return;
    const MarkStep step = MarkKeyStep(MarkKeyOf(ArrowInListOrder(Key, RightToLeftLayout())), KeyModifiersOf(Shift), -1,
                                      FTags->Count(), FReadOnly);
    if (step.Command != MarkCommand::Mark) return;
    Key = 0;
    // The control takes the focus from the editor, which closes as when Escape leaves it.
    HideEditor();
    SetFocus();
    MarkTag(step.Target);
}

void TQuoril::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomControl::KeyDown(Key, Shift);
    // A key the mark uses is swallowed: its character must not open the editor as well.
    if (FKeyboardNavigation &&
        CarryOut(MarkKeyStep(MarkKeyOf(ArrowInListOrder(Key, RightToLeftLayout())), KeyModifiersOf(Shift), FMarked,
                             FTags->Count(), FReadOnly))) {
        Key = 0;
        return;
    }
    if (FReadOnly) return;  // no editor to open, nothing to paste or clear
    switch (Key) {
        case VK_END: ShowEditor(); break;
        case VK_INSERT: Perform(WM_PASTE, 0, 0); break;
        case VK_DELETE: Perform(WM_CLEAR, 0, 0); break;
        default: break;
    }
}

void TQuoril::KeyPress(WideChar& Key) {
    TCustomControl::KeyPress(Key);
    switch (Key) {
        case 3: Perform(WM_COPY, 0, 0); Key = 0; break;    // Ctrl+C
        case 22: Perform(WM_PASTE, 0, 0); Key = 0; break;  // Ctrl+V
        case 24: Perform(WM_CUT, 0, 0); Key = 0; break;    // Ctrl+X
        default:
            if (FReadOnly) break;
            ShowEditor();
            FEdit->Perform(WM_CHAR, Key, 0);
            break;
    }
}

void TQuoril::EditEnter(TObject* /*Sender*/) {
    MarkTag(-1);  // the keys go to the editor now
    // Only an editor below the visible area is handled: it always sits at the end of the content.
    const int64_t editorBottom = int64_t{LastLayout().EditPos.Y} + FEdit->Height();
    if (int64_t{ClientHeight()} + FScrollInfo.nPos < editorBottom)
        FScrollInfo.nPos = SaturatedPx(editorBottom - ClientHeight());
    FixScrollPos();
}

// ---- Mouse ------------------------------------------------------------------------------------

void TQuoril::MouseDown(TMouseButton /*Button*/, TShiftState /*Shift*/, int X, int Y) {
    // No inherited handler: the generic mouse-down event is never raised.
    FDrag.Press(HitTest(X, SaturatedPx(int64_t{Y} + FScrollInfo.nPos)));
    if (HitIndex(FDrag.PressedHit()) != EDITOR) SetFocus();
}

void TQuoril::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    const int contentY = SaturatedPx(int64_t{Y} + FScrollInfo.nPos);
    if (!FReadOnly && FDrag.Step(IsKeyDown(VK_LBUTTON), LaidOutCount())) {
        DragStep(X, contentY);
        return;
    }
    switch (HitIndex(HitTest(X, contentY))) {
        case EDITOR: SetCursor(FReadOnly ? crArrow : crIBeam); break;
        case NOWHERE: SetCursor(crArrow); break;
        default: SetCursor(crHandPoint); break;  // a tag, body or remove mark
    }
}

void TQuoril::DragStep(int X, int contentY) {
    Screen->SetCursor(crDrag);
    const int32_t k = InsertionIndex(X, contentY);
    CreateCaretIfNecessary();
    // The middle of the gap before tag k, or after the last tag.
    const TagGeometry& g = LastLayout();
    const auto count = static_cast<int32_t>(LaidOutCount());
    const int32_t half = FSpacing / 2;
    if (k == count) {
        const auto last = static_cast<size_t>(k - 1);
        SetCaretPos(SaturatedPx(int64_t{g.Lefts[last]} + g.Widths[last] + half),
                    SaturatedPx(int64_t{g.Tops[last]} - FScrollInfo.nPos));
    } else {
        const auto next = static_cast<size_t>(k);
        SetCaretPos(SaturatedPx(int64_t{g.Lefts[next]} - half), SaturatedPx(int64_t{g.Tops[next]} - FScrollInfo.nPos));
    }
    ShowCaret(Handle());
}

void TQuoril::CreateCaretIfNecessary() {
    if (!FDrag.CaretCreated()) FDrag.SetCaretCreated(CreateCaret(Handle(), nullptr, 0, LastLayout().ActualTagHeight));
}

void TQuoril::DestroyCaretIfNecessary() {
    if (!FDrag.CaretCreated()) return;
    DestroyCaret();
    FDrag.SetCaretCreated(false);
}

void TQuoril::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseUp(Button, Shift, X, Y);
    const int contentY = SaturatedPx(int64_t{Y} + FScrollInfo.nPos);
    if (FDrag.Dragging()) {
        Drop(X, contentY);
        return;
    }
    const THitCode hit = HitTest(X, contentY);
    if (FDrag.Clicks(hit)) ClickTag(Button, hit, X, contentY);
}

void TQuoril::Drop(int X, int contentY) {
    DestroyCaretIfNecessary();
    const std::optional<TagMove> move = FDrag.Drop(InsertionIndex(X, contentY), LaidOutCount());
    Screen->SetCursor(crDefault);
    if (move) FTags->Move(move->From, move->To);
}

void TQuoril::ClickTag(TMouseButton Button, THitCode hit, int X, int contentY) {
    const uint32_t index = HitIndex(hit);
    if (index == EDITOR) {
        if (!FReadOnly) ShowEditor();
        return;
    }
    if (index == NOWHERE) return;
    const auto tag = static_cast<int32_t>(index);
    // A click on a tag makes it the keyboard's tag, as a click makes an item of a Qt view its
    // current one; a click on a remove mark removes the tag and leaves the mark where it was.
    if (FKeyboardNavigation && Button != mbMiddle && HitPart(hit) != PART_REMOVE_BUTTON) MarkTag(tag);
    switch (Button) {
        case mbLeft:
            if (HitPart(hit) == PART_REMOVE_BUTTON) {
                RemoveTagAsked(tag);
            } else if (OnTagClick) {
                const UnicodeString caption = FTags->Strings(tag);
                OnTagClick(this, tag, caption);
            }
            break;
        case mbRight:
            if (!FReadOnly) OpenTagMenu(tag, X, contentY);
            break;
        case mbMiddle: break;
    }
}

void TQuoril::RemoveTagAsked(int32_t index) {
    if (OnRemoveConfirm) {
        bool canRemove = false;
        const UnicodeString caption = FTags->Strings(index);
        // The handler may change the list (a dialog runs the event loop): the answer is about
        // the tag that was asked about, wherever it now stands, and about no other.
        const FollowedTag outer = std::exchange(FAsked, FollowedTag{});
        FAsked.Start(index, FTags->List());
        OnRemoveConfirm(this, index, caption, canRemove);
        index = std::exchange(FAsked, outer).Index;
        if (!canRemove || index < 0) return;
    }
    FTags->Delete(index);
    if (OnTagRemoved) OnTagRemoved(this);
}

void TQuoril::OpenTagMenu(int32_t index, int X, int contentY) {
    TMenuItem* item = FTagMenu->Items()->Items(0);
    item->SetTag(index);
    FMenuTag.Start(index, FTags->List());
    // The menu opens at the pointer: the scroll position added to its Y is taken off again,
    // before the screen offset is added, so that no sum leaves the 32-bit range.
    const TPoint p = ClientToScreen(TPoint{X, SaturatedPx(int64_t{contentY} - FScrollInfo.nPos)});
    const UnicodeString caption = FTags->Strings(index);
    UnicodeString itemCaption = u"Delete tag \"" + caption + u"\"";
    if (OnTagMenuCaption) OnTagMenuCaption(this, caption, itemCaption);
    item->SetCaption(itemCaption);
    FTagMenu->Popup(p.X, p.Y);
}

void TQuoril::mnuDeleteClick(TObject* Sender) {
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item) return;
    // The item's Tag has followed its tag since the menu opened; -1: the tag has gone.
    if (item->Tag() < 0) return;
    FTags->Delete(item->Tag());
    if (OnTagRemoved) OnTagRemoved(this);
}

void TQuoril::FollowAskedTags() {
    FAsked.Follow(FTags->List());
    if (!FTagMenu) return;
    // The Tag is read back each time: a program may have set it itself.
    TMenuItem* item = FTagMenu->Items()->Items(0);
    FMenuTag.Index = item->Tag();
    FMenuTag.Follow(FTags->List());
    item->SetTag(FMenuTag.Index);
}

// ---- The focus mark ---------------------------------------------------------------------------

void TQuoril::MarkTag(int32_t index) {
    // A mark the list's changes have not been followed to names whatever tag is at its index now.
    const bool another = index != FMarked || (index >= 0 && FMarkRevision != FTags->Revision());
    FMarkRevision = FTags->Revision();
    if (another) {
        FMarked = index;
        // Repaints the old box and the new one; the platform invalidates only whole windows,
        // and the paint draws the visible tags alone.
        Invalidate();
        if (index >= 0) NotifyAccessibleChange(this, TAccessibleChange::ItemFocused, index);
    }
    if (FMarked >= 0 && static_cast<size_t>(FMarked) < LaidOutCount())
        ScrollTagIntoView(static_cast<size_t>(FMarked));
}

void TQuoril::ScrollTagIntoView(size_t index) {
    const TagGeometry& g = LastLayout();
    const int64_t top = g.Tops[index];
    const int64_t height = std::max(0, g.ActualTagHeight);
    const int64_t bottom = top + height;
    const int64_t client = ClientHeight();
    const int64_t pos = FScrollInfo.nPos;
    // The gap the layout leaves around rows (at least the band around the tag area) shows with
    // the box where the client area has room for it.
    const int64_t margin =
        std::min<int64_t>(std::max(FSpacing, kTagAreaInset), std::max<int64_t>(0, (client - height) / 2));
    int64_t wanted = pos;
    if (top - margin < pos) {
        wanted = top - margin;
    } else if (bottom + margin > pos + client) {
        wanted = std::min(bottom + margin - client, top - margin);  // a box taller than the area: its top
    }
    if (wanted == pos) return;
    FScrollInfo.nPos = SaturatedPx(wanted);
    FixScrollPos();
}

bool TQuoril::CarryOut(MarkStep step) {
    switch (step.Command) {
        case MarkCommand::None:
        case MarkCommand::Edit: return false;  // no key of the control's asks for it
        case MarkCommand::Swallow: return true;
        case MarkCommand::Mark: MarkTag(step.Target); return true;
        case MarkCommand::Unmark: MarkTag(-1); return true;
        case MarkCommand::ToEditor: ShowEditor(); return true;
        case MarkCommand::Remove:
            RemoveTagAsked(FMarked);
            // The mark has gone to the neighbour; after the last tag there is only the editor.
            if (FTags->Count() == 0) ShowEditor();
            return true;
        case MarkCommand::Click:
            if (OnTagClick) {
                const UnicodeString caption = FTags->Strings(FMarked);
                OnTagClick(this, FMarked, caption);
            }
            return true;
        case MarkCommand::Menu: {
            // At the box's bottom-left corner, as a menu opens under a button, with the box in view.
            const auto i = static_cast<size_t>(FMarked);
            if (i >= LaidOutCount()) return true;
            ScrollTagIntoView(i);
            const TagGeometry& g = LastLayout();
            OpenTagMenu(FMarked, g.Lefts[i], SaturatedPx(int64_t{g.Tops[i]} + g.ActualTagHeight));
            return true;
        }
    }
    return false;
}

// ---- Window messages --------------------------------------------------------------------------

void TQuoril::WndProc(TMessage& Message) {
    TCustomControl::WndProc(Message);
    if (!FTags) return;  // being destroyed
    switch (Message.Msg) {
        case WM_SIZE:
            UpdateMetrics();
            Invalidate();
            Message.Result = 0;
            break;
        case WM_SETFOCUS:
            Invalidate();
            // The keyboard focus comes back to the marked tag: a screen reader says which.
            if (FMarked >= 0) NotifyAccessibleChange(this, TAccessibleChange::ItemFocused, FMarked);
            break;
        case WM_KILLFOCUS:
            DestroyCaretIfNecessary();
            if (FDrag.Cancel()) Screen->SetCursor(crDefault);
            Invalidate();
            break;
        case WM_VSCROLL:
            FScrollInfo.fMask = SIF_ALL;
            GetScrollInfo(Handle(), SB_VERT, FScrollInfo);
            ScrollByCode(static_cast<uint16_t>(Message.WParam & 0xFFFF));
            FixScrollPos();
            Message.Result = 0;
            break;
        case WM_CUT:
            if (FReadOnly) break;
            // The list is cleared only once its text is on the clipboard.
            Clipboard()->SetAsText(FTags->DelimitedText());
            FTags->Clear();
            break;
        case WM_COPY: Clipboard()->SetAsText(FTags->DelimitedText()); break;
        case WM_IME_STARTCOMPOSITION:
            // An input method's text opens the editor as a typed character does; the editor
            // takes the focus and the composition goes on there.
            if (!FReadOnly) ShowEditor();
            break;
        case WM_PASTE:
            if (FReadOnly || !Clipboard()->HasFormat(CF_TEXT)) break;
            if (!FPasteAsTyped) {
                PasteText(Clipboard()->AsText());
            } else if (!FEdit->Visible()) {
                PasteAsTags(Clipboard()->AsText());
            } else if (!PasteIntoEditor()) {
                FEdit->PasteFromClipboard();
            }
            break;
        case WM_CLEAR:
            if (!FReadOnly) FTags->Clear();
            break;
        default: break;
    }
}

void TQuoril::PasteText(const UnicodeString& text) {
    const UnicodeString joined =
        FTags->Count() == 0 ? text : FTags->DelimitedText() + FTags->Delimiter() + text;
    if (Options().MaxTagCount > 0) {
        // The paste as a whole, or nothing: a list cut off at the limit would lose tags unseen.
        TStringList pasted;
        pasted.SetDelimiter(FTags->Delimiter());
        pasted.SetQuoteChar(FTags->QuoteChar());
        pasted.SetStrictDelimiter(FTags->StrictDelimiter());
        pasted.SetDelimitedText(joined);
        if (!FEntry.Fits(int64_t{pasted.Count()} - FTags->Count())) {
            MessageBeep(MB_OK);
            return;
        }
    }
    FTags->SetDelimitedText(joined);
}

void TQuoril::PasteAsTags(const UnicodeString& text) {
    if (FEntry.AddPasted(FEntry.PastedPieces(text)).Refused()) MessageBeep(MB_OK);
}

bool TQuoril::PasteIntoEditor() {
    if (FReadOnly || !Clipboard()->HasFormat(CF_TEXT)) return false;
    const UnicodeString pasted = Clipboard()->AsText();
    if (!FEntry.SplitsTags(pasted)) return false;  // the editor pastes it into itself
    // The text the editor would hold after the paste, replacing its selection, is split.
    const UnicodeString typed = FEdit->Text();
    const auto start = std::min(static_cast<size_t>(std::max(0, FEdit->SelStart())), typed.size());
    const auto length = std::min(static_cast<size_t>(std::max(0, FEdit->SelLength())), typed.size() - start);
    const UnicodeString whole = typed.substr(0, start) + pasted + typed.substr(start + length);
    const PasteResult result = FEntry.AddPasted(FEntry.PastedPieces(whole));
    if (!result.RefusedFull) FEdit->SetText(UnicodeString());
    if (result.Refused()) MessageBeep(MB_OK);
    return true;
}

}  // namespace quoril
