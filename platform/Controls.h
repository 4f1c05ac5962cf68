// Controls: the windowless base TControl, the windowed TWinControl bound to a Qt widget, and
// TCustomControl, a windowed control that paints itself on a canvas.
#pragma once

#include "platform/Cursors.h"
#include "platform/Graphics.h"
#include "platform/Messages.h"
#include "platform/ScrollBar.h"

#include <memory>
#include <vector>

namespace quoril {

class TAccessibleItems;
class TWinControl;
class WindowBinding;  // the Qt side of a windowed control (platform internal)
class WindowClient;   // the control as its Qt side sees it (platform internal)

enum class TMouseButton { mbLeft = 0, mbRight = 1, mbMiddle = 2 };
inline constexpr TMouseButton mbLeft = TMouseButton::mbLeft;
inline constexpr TMouseButton mbRight = TMouseButton::mbRight;
inline constexpr TMouseButton mbMiddle = TMouseButton::mbMiddle;

enum TShiftStateFlag : uint16_t {
    ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32, ssDouble = 64
};
using TShiftState = uint16_t;

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAnchorKind : uint8_t { akLeft = 1, akTop = 2, akRight = 4, akBottom = 8 };
using TAnchors = uint8_t;

struct TCreateParams {
    uint32_t Style = 0;
    uint32_t ExStyle = 0;
};

using TKeyPressEvent = TEvent<void(TObject* Sender, WideChar& Key)>;
using TKeyEvent = TEvent<void(TObject* Sender, uint16_t& Key, TShiftState Shift)>;
using TMouseEvent = TEvent<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = TEvent<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

/// A control: position, size, visibility, cursor, font and message handling.
/// Every message goes through the virtual WndProc, which dispatches it to the handlers below.
class TControl : public TComponent {
public:
    explicit TControl(TComponent* owner);
    ~TControl() override;
    const char* ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return parent_; }
    virtual void SetParent(TWinControl* parent);

    int Left() const { return left_; }
    int Top() const { return top_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetLeft(int v) { SetBounds(v, top_, width_, height_); }
    void SetTop(int v) { SetBounds(left_, v, width_, height_); }
    void SetWidth(int v) { SetBounds(left_, top_, v, height_); }
    void SetHeight(int v) { SetBounds(left_, top_, width_, v); }
    virtual void SetBounds(int left, int top, int width, int height);
    /// The platform gave the control's window other bounds (a layout, the user resizing or
    /// moving it): the control takes them as they are, without handing them back to the window.
    void BoundsChangedByPlatform(int left, int top, int width, int height);
    TRect BoundsRect() const { return {left_, top_, left_ + width_, top_ + height_}; }

    /// The client area: the control less its non-client parts (a shown scroll bar, borders).
    virtual TRect ClientRect() const;
    int ClientWidth() const { return ClientRect().Right; }
    int ClientHeight() const { return ClientRect().Bottom; }
    /// Resizes the control so that its client area gets the given size.
    void SetClientWidth(int v);
    void SetClientHeight(int v);

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    TCursor Cursor() const { return cursor_; }
    virtual void SetCursor(TCursor cursor);
    TColor Color() const { return color_; }
    virtual void SetColor(TColor color);
    TFont& Font() { return font_; }
    const TFont& Font() const { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool v);
    TAlign Align() const { return align_; }
    virtual void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    void SetAnchors(TAnchors a) { anchors_ = a; }

    /// Requests a repaint of the whole control; the paint comes later.
    virtual void Invalidate();
    /// Paints the areas already invalidated, now.
    virtual void Update();
    void Repaint() { Invalidate(); Update(); }

    /// Passes a message synchronously to WndProc; returns its Result.
    int32_t Perform(uint32_t msg, uint32_t wparam, int32_t lparam);
    virtual void WndProc(TMessage& message);

    TPoint ClientToScreen(TPoint p) const;
    TPoint ScreenToClient(TPoint p) const;

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnClick;

protected:
    /// Mouse and generic message dispatch: WM_xBUTTONDOWN/DBLCLK -> MouseDown (ssDouble for
    /// the second press of a double click), WM_MOUSEMOVE -> MouseMove, WM_xBUTTONUP -> MouseUp.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void Click();
    /// Called after the font changed (own or, with ParentFont, the parent's).
    virtual void FontChanged();
    virtual void VisibleChanged() {}
    virtual void BoundsChanged() {}

    friend class TWinControl;

private:
    /// Takes the parent's font while ParentFont is set.
    void InheritFont(const TFont& font);
    void OwnFontChanged();

    TWinControl* parent_ = nullptr;
    bool inheritingFont_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    TCursor cursor_ = crDefault;
    TColor color_ = clWindow;
    TFont font_;
    bool parentFont_ = true;
    TAlign align_ = TAlign::alNone;
    TAnchors anchors_ = akLeft | akTop;
};

/// A control with a window of its own (a Qt widget): focus, keyboard, children, scroll bar.
///
/// The window is created when first needed (Handle). A control whose window is needed while it
/// has no parent window raises EInvalidOperation "Control '%s' has no parent window", unless it
/// is a top-level window or has been embedded into a foreign Qt widget.
class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* owner);
    ~TWinControl() override;
    const char* ClassName() const override { return "TWinControl"; }

    HWND Handle();
    bool HandleAllocated() const { return handleAllocated_; }
    void HandleNeeded() { (void)Handle(); }
    /// True for a top-level window (a form): its window needs no parent window.
    virtual bool IsTopLevel() const { return false; }
    /// True when the control's window may be created now: it has a parent window, is a
    /// top-level window or has been embedded into a foreign Qt widget.
    bool MayHaveWindow() const;
    /// Creates the control's Qt side (its widget) if a Qt application exists and it has none
    /// yet; unlike HandleNeeded, with or without a parent window. Platform use.
    void EnsureWindow();

    int ControlCount() const { return static_cast<int>(controls_.size()); }
    TControl* Controls(int index) const { return controls_.at(static_cast<size_t>(index)); }

    int TabOrder() const { return tabOrder_; }
    void SetTabOrder(int order);
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool v);

    /**
     * Whether the window is laid out right to left.
     *
     * The control keeps working in left-to-right client coordinates; the window shows them
     * mirrored across its width (client column c shows at column ClientWidth() - 1 - c of the
     * client area), with the vertical scroll bar at its left edge. Painting, mouse positions,
     * the bounds of child windows, the caret, invalidated and scrolled areas and
     * ClientToScreen / ScreenToClient are mapped by the platform. Text is drawn unmirrored as
     * a right-to-left paragraph, its rectangle's left side being its leading edge, and the
     * window's edit boxes take the right-to-left direction.
     *
     * Off by default.
     *
     * @see SetRightToLeftLayout
     */
    bool RightToLeftLayout() const { return rightToLeftLayout_; }
    /**
     * Lays the window out right to left, or back left to right; repaints it and places its
     * child windows again. Setting the current value does nothing.
     *
     * @param value true for a right-to-left layout
     * @see RightToLeftLayout
     */
    void SetRightToLeftLayout(bool value);

    /// Gives this control the keyboard focus.
    virtual void SetFocus();
    /// True while this control's own window has the keyboard focus.
    bool Focused() const;
    bool CanFocus() const;

    TRect ClientRect() const override;
    void SetParent(TWinControl* parent) override;
    void SetBounds(int left, int top, int width, int height) override;
    /// Hiding a control that holds the focus (itself or a child) first gives the focus to its
    /// window, so the control loses it (OnExit) and no other control takes it.
    void SetVisible(bool visible) override;
    void SetEnabled(bool enabled) override;
    void SetCursor(TCursor cursor) override;
    void SetColor(TColor color) override;
    void Invalidate() override;
    void Update() override;
    /// Key and focus dispatch: WM_KEYDOWN -> KeyDown, WM_KEYUP -> KeyUp, WM_CHAR -> KeyPress and,
    /// unless the character was swallowed (#0), DefaultHandler. A handler's change of the key or
    /// character is written back into WParam. Everything else goes to TControl::WndProc.
    void WndProc(TMessage& message) override;

    TKeyEvent OnKeyDown;
    TKeyPressEvent OnKeyPress;
    TKeyEvent OnKeyUp;
    /// Focus moved to this control from another control of the same window.
    TNotifyEvent OnEnter;
    /// Focus moved from this control to another control of the same window (or the window).
    TNotifyEvent OnExit;

    /// The platform side (Qt widget) of this control; platform internal.
    WindowBinding* Binding() const { return binding_.get(); }
    /// A control that draws a list of items itself tells assistive technology of them here;
    /// the default, null, leaves the control to the platform's generic description.
    virtual TAccessibleItems* AccessibleItems() { return nullptr; }

protected:
    virtual void CreateParams(TCreateParams& params);
    /// Creates the platform window; the default makes a plain widget.
    virtual void CreateWnd();
    virtual void KeyDown(uint16_t& key, TShiftState shift);
    virtual void KeyUp(uint16_t& key, TShiftState shift);
    virtual void KeyPress(WideChar& key);
    /// What the window itself does with a message the control did not swallow (for example an
    /// edit box inserting a typed character).
    virtual void DefaultHandler(TMessage& message);
    virtual void DoEnter();
    virtual void DoExit();
    void FontChanged() override;
    /// Places a child's window inside this control's window (a page control makes pages of
    /// its sheets instead).
    virtual void InsertChildWindow(TWinControl* child);
    /// Lays out the children that have an Align other than alNone inside the client area.
    void AlignControls();
    /// The focus policy for the current TabStop (tab and click, click only, ...); platform use.
    virtual void ApplyTabStop();
    /// The control as its Qt side sees it: what CreateWnd hands to the binding it makes.
    WindowClient& AsWindowClient();
    /// A top-level window hears from the controls inside it (found by walking Parent() up):
    /// control took the focus (null: the window itself took it, leaving no active control)...
    virtual void ControlFocused(TWinControl* /*control*/) {}
    /// ... or control leaves the window: it is destroyed or moved elsewhere.
    virtual void ControlLeaving(TWinControl* /*control*/) {}

    std::unique_ptr<WindowBinding> binding_;
    friend class TControl;

private:
    class Client;  // the WindowClient of this control

    void InsertControl(TControl* child);
    void RemoveControl(TControl* child);
    void SetMutedRecursively(bool muted);
    /// Moves the child to position `order` of this control's tab list.
    void MoveInTabList(TWinControl* child, int order);
    /// Hands Qt the focus chain of the whole window: depth first, each level in tab order.
    void RebuildTabChain();
    void DetachChildren();

    std::unique_ptr<Client> client_;
    std::vector<TControl*> controls_;
    std::vector<TWinControl*> tabList_;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    bool handleAllocated_ = false;
    bool rightToLeftLayout_ = false;
};

/// A windowed control that paints itself: Paint draws on Canvas while WM_PAINT is handled.
class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* owner);
    ~TCustomControl() override;
    const char* ClassName() const override { return "TCustomControl"; }
    TCanvas& Canvas() { return canvas_; }

protected:
    virtual void Paint() {}
    /// WM_PAINT (while the platform paints the window): binds Canvas to the paint's device
    /// context, calls Paint and unbinds it again.
    void WndProc(TMessage& message) override;
    void CreateWnd() override;

private:
    TCanvas canvas_;
};

}  // namespace quoril
