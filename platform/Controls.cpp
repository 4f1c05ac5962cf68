/*
 * Implements the control tree and links each windowed control to a Qt widget through its
 * WindowBinding. Setters such as SetCursor store the value in the TControl fields and pass it to
 * binding_ if there is one, so a control also works as plain data without a window. In the other
 * direction the binding calls TWinControl::Client, which hands on messages, focus moves and new
 * bounds. WndProc sorts messages into virtual handlers, which raise the assigned events. Parents
 * list their children without owning them, so destruction has to undo the links on both sides.
 */
#include "platform/Controls.h"

#include "platform/Caret.h"
#include "platform/Exceptions.h"
#include "platform/Input.h"
#include "engine/PixelMath.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/WindowBinding.h"

#include <algorithm>
#include <optional>

namespace quoril {

namespace {

// Mouse messages carry Shift, Ctrl and the buttons in their key flags but not Alt, which is
// therefore read from the keyboard state. A negative GetKeyState result means the key is down.
TShiftState ShiftOfMouseKeys(uint32_t keys) {
    TShiftState shift = 0;
    if (keys & MK_SHIFT) shift |= ssShift;
    if (keys & MK_CONTROL) shift |= ssCtrl;
    if (keys & MK_LBUTTON) shift |= ssLeft;
    if (keys & MK_RBUTTON) shift |= ssRight;
    if (keys & MK_MBUTTON) shift |= ssMiddle;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

TShiftState KeyboardShift() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

/// The top-level window that holds control (or is control), or null.
TWinControl* TopLevelOf(TWinControl* control) {
    for (TWinControl* c = control; c; c = c->Parent())
        if (c->IsTopLevel()) return c;
    return nullptr;
}

}  // namespace

// ---- TControl --------------------------------------------------------------------------------

TControl::TControl(TComponent* owner) : TComponent(owner) {
    // Any change of font_ arrives here, whether it was set on this control or copied from the
    // parent; OwnFontChanged tells the two apart.
    font_.OnChange = [this](TObject*) { OwnFontChanged(); };
}

TControl::~TControl() {
    // Unhooked first, so that the font cannot call back into a control that is being destroyed.
    font_.OnChange = {};
    if (parent_) parent_->RemoveControl(this);
}

// The control joins the new parent's list before the parent aligns, since AlignControls places
// only listed children. With a null parent it keeps its last font and bounds.
void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_) parent_->RemoveControl(this);
    parent_ = parent;
    if (!parent_) return;
    parent_->InsertControl(this);
    if (parentFont_) InheritFont(parent_->Font());
    if (align_ != TAlign::alNone) parent_->AlignControls();
}

void TControl::SetBounds(int left, int top, int width, int height) {
    // Equal bounds end here, which also stops a control and its window from answering each other's
    // changes without end.
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged();
}

// The window has the bounds already: they are taken as a windowless control takes any.
void TControl::BoundsChangedByPlatform(int left, int top, int width, int height) {
    // The qualified call bypasses the SetBounds override in TWinControl, which would send the
    // bounds back to the window that reported them.
    TControl::SetBounds(left, top, width, height);
}

TRect TControl::ClientRect() const { return {0, 0, width_, height_}; }

namespace {

// A client extent plus the non-client part (a shown scroll bar), which is never negative: a
// control whose bounds went negative has a client area of 0 and nothing around it. The sum is
// limited to the int range.
int WithNonClient(int client, int total, int clientNow) {
    // With a total of 100 and a client extent of 83, the bar takes 17, so a wanted client extent
    // of 200 gives 217. The subtraction is done in 64 bits because two ints far apart could
    // overflow.
    const int64_t nonClient = std::max<int64_t>(0, int64_t{total} - clientNow);
    return SaturatedPx(int64_t{client} + nonClient);
}

}  // namespace

void TControl::SetClientWidth(int v) { SetWidth(WithNonClient(v, width_, ClientWidth())); }
void TControl::SetClientHeight(int v) { SetHeight(WithNonClient(v, height_, ClientHeight())); }

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    VisibleChanged();
}

void TControl::SetEnabled(bool enabled) { enabled_ = enabled; }
void TControl::SetCursor(TCursor cursor) { cursor_ = cursor; }
void TControl::SetColor(TColor color) { color_ = color; }

// Turning the flag on copies the parent's font at once; turning it off keeps the font as it is.
void TControl::SetParentFont(bool v) {
    parentFont_ = v;
    if (v && parent_) InheritFont(parent_->Font());
}

void TControl::InheritFont(const TFont& font) {
    if (!parentFont_) return;
    // The flag is up while Assign reports its change, so that OwnFontChanged does not take the
    // copy for a font of the control's own and clear parentFont_. It has to come down on an
    // exception too, or later changes made directly to the font would count as inherited.
    inheritingFont_ = true;
    try {
        font_.Assign(font);
    } catch (...) {
        inheritingFont_ = false;
        throw;
    }
    inheritingFont_ = false;
}

void TControl::OwnFontChanged() {
    // A font changed directly on the control cuts it off from its parent's font until
    // SetParentFont(true).
    if (!inheritingFont_) parentFont_ = false;
    FontChanged();
}

void TControl::FontChanged() {}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    // The parent lays out all its children again, as the siblings share the room this one takes or
    // gives up. A control set back to alNone keeps its last bounds.
    if (parent_) parent_->AlignControls();
}

void TControl::Invalidate() {}
void TControl::Update() {}

// Runs the message through WndProc at once, without a queue. The result is 0 unless a handler sets
// it.
int32_t TControl::Perform(uint32_t msg, uint32_t wparam, int32_t lparam) {
    TMessage message{msg, wparam, lparam, 0};
    WndProc(message);
    return message.Result;
}

void TControl::WndProc(TMessage& message) {
    // Position and shift state are unpacked for every message but used only by the mouse cases;
    // for other messages the values mean nothing.
    const int x = PointParamX(message.LParam);
    const int y = PointParamY(message.LParam);
    const TShiftState shift = ShiftOfMouseKeys(message.WParam);
    switch (message.Msg) {
        case WM_LBUTTONDOWN: MouseDown(mbLeft, shift, x, y); break;
        case WM_RBUTTONDOWN: MouseDown(mbRight, shift, x, y); break;
        case WM_MBUTTONDOWN: MouseDown(mbMiddle, shift, x, y); break;
        case WM_LBUTTONDBLCLK: MouseDown(mbLeft, shift | ssDouble, x, y); break;
        case WM_RBUTTONDBLCLK: MouseDown(mbRight, shift | ssDouble, x, y); break;
        case WM_MBUTTONDBLCLK: MouseDown(mbMiddle, shift | ssDouble, x, y); break;
        case WM_MOUSEMOVE: MouseMove(shift, x, y); break;
        case WM_LBUTTONUP: MouseUp(mbLeft, shift, x, y); break;
        case WM_RBUTTONUP: MouseUp(mbRight, shift, x, y); break;
        case WM_MBUTTONUP: MouseUp(mbMiddle, shift, x, y); break;
        default: break;
    }
}

TPoint TControl::ClientToScreen(TPoint p) const {
    if (auto* win = dynamic_cast<const TWinControl*>(this); win && win->Binding()) {
        if (const std::optional<TPoint> screen = win->Binding()->ClientToScreen(p)) return *screen;
    }
    // Without an answer from the window, the offsets are summed up the parent chain, leaving out
    // the position of the outermost control. A button at (10, 20) on a panel at (5, 5) in a form
    // maps its (0, 0) to (15, 25), wherever the form is.
    TPoint result = p;
    for (const TControl* c = this; c; c = c->parent_) {
        if (c->parent_) result = {result.X + c->left_, result.Y + c->top_};
    }
    return result;
}

TPoint TControl::ScreenToClient(TPoint p) const {
    if (auto* win = dynamic_cast<const TWinControl*>(this); win && win->Binding()) {
        if (const std::optional<TPoint> client = win->Binding()->ScreenToClient(p)) return *client;
    }
    // Subtracting the origin that ClientToScreen gives makes this the inverse of that method.
    const TPoint origin = ClientToScreen({0, 0});
    return {p.X - origin.X, p.Y - origin.Y};
}

void TControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::MouseMove(TShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(this, shift, x, y);
}

void TControl::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// ---- TWinControl -----------------------------------------------------------------------------

/// The control as its binding sees it. A member class, so that what the binding reports reaches
/// the control's protected handlers without the binding being a friend.
class TWinControl::Client final : public WindowClient {
public:
    explicit Client(TWinControl& control) : control_(control) {}

    TWinControl* Control() override { return &control_; }
    void Deliver(TMessage& message) override { control_.WndProc(message); }
    void FocusMoved(bool entered) override {
        if (entered) {
            control_.DoEnter();
        } else {
            control_.DoExit();
        }
    }
    void Resized(int width, int height) override {
        // A resize report has no position and a move report no size, so the other half is filled
        // in from the stored bounds.
        control_.BoundsChangedByPlatform(control_.Left(), control_.Top(), width, height);
    }
    void Moved(int left, int top) override {
        control_.BoundsChangedByPlatform(left, top, control_.Width(), control_.Height());
    }
    void ClientSizeChanged() override { control_.AlignControls(); }
    TRect ClientRect() const override { return control_.ClientRect(); }
    Bounds ControlBounds() const override {
        return {control_.Left(), control_.Top(), control_.Width(), control_.Height()};
    }
    TColor Color() const override { return control_.Color(); }
    void Shown() override {
        // A window can be shown before anything has asked for its handle; it is allocated now.
        if (!control_.HandleAllocated()) control_.HandleNeeded();
    }
    bool HasScrollBarStyle() const override {
        // The style is collected anew on each call, so a descendant's CreateParams override is
        // heard and a changed property counts.
        TCreateParams params;
        control_.CreateParams(params);
        return (params.Style & WS_VSCROLL) != 0;
    }

private:
    TWinControl& control_;
};

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

WindowClient& TWinControl::AsWindowClient() {
    // Created on first use, because CreateWnd needs it while a descendant's constructor is still
    // running. The destructor resets binding_ in its body, so the client outlives the binding that
    // refers to it.
    if (!client_) client_ = std::make_unique<Client>(*this);
    return *client_;
}

TWinControl::~TWinControl() {
    if (GetCaretState().owner == this) DestroyCaret();
    // This has to come before the parent link is cut, since the top-level window is found by
    // climbing the parents. A top-level control does not notify itself during its own destruction.
    if (TWinControl* top = TopLevelOf(this); top && top != this) top->ControlLeaving(this);
    // Children outlive this window (their owners free them); they only lose their parent. Their
    // windows go quiet first so that tearing the widgets apart sends them nothing.
    SetMutedRecursively(true);
    DetachChildren();
    // Unlinking cannot wait for ~TControl: by then the object is no longer a TWinControl, the
    // dynamic_cast in RemoveControl would fail, and the pointer would stay in the parent's
    // tabList_. Clearing parent_ keeps ~TControl from removing it a second time.
    if (Parent()) Parent()->RemoveControl(this);
    parent_ = nullptr;
    binding_.reset();
}

void TWinControl::SetMutedRecursively(bool muted) {
    if (binding_) binding_->SetMuted(muted);
    for (TControl* child : controls_)
        if (auto* win = dynamic_cast<TWinControl*>(child)) win->SetMutedRecursively(muted);
}

void TWinControl::DetachChildren() {
    for (TControl* child : controls_) {
        // The link is cut directly, as RemoveControl would erase from the list being walked.
        child->parent_ = nullptr;
        auto* win = dynamic_cast<TWinControl*>(child);
        // Qt deletes child widgets along with their parent, so a child's window must leave before
        // this one is freed.
        if (win && win->binding_) win->binding_->Detach();
    }
    controls_.clear();
    tabList_.clear();
}

void TWinControl::CreateWnd() {
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), new ControlWidget, WindowBinding::Input::Own, false);
}

// Creates the window once and brings it up to date with the stored properties. It does nothing
// when a window exists or widgets are not available, so it can be called repeatedly. The virtual
// CreateWnd makes the window, which is why descendants call this from their own constructors.
void TWinControl::EnsureWindow() {
    if (binding_ || !WidgetsAvailable()) return;
    CreateWnd();
    if (!binding_) return;
    if (rightToLeftLayout_) binding_->SetMirrored(true);
    binding_->SetFont(Font());
    binding_->SetEnabled(Enabled());
    binding_->SetCursor(Cursor());
    ApplyTabStop();
    binding_->SetBounds(Left(), Top(), Width(), Height());
    if (Parent()) {
        // The parent needs a window before it can take the child's; the recursion climbs to the
        // outermost control.
        Parent()->EnsureWindow();
        if (Parent()->binding_) Parent()->InsertChildWindow(this);
    }
}

void TWinControl::InsertChildWindow(TWinControl* child) {
    WindowBinding* window = child->binding_.get();
    if (!window || !binding_ || !window->PlaceInside(*binding_)) return;
    // Qt hides a widget whose parent changes, so bounds and visibility are applied after the
    // placing, visibility last.
    window->SetBounds(child->Left(), child->Top(), child->Width(), child->Height());
    window->SetShown(child->Visible());
}

bool TWinControl::MayHaveWindow() const { return Parent() || IsTopLevel() || (binding_ && binding_->Embedded()); }

// Allocates the handle on first call, outermost parent first, and returns the control itself as
// the handle. A control that has no parent, is not top-level and is not embedded raises
// EInvalidOperation.
HWND TWinControl::Handle() {
    if (!handleAllocated_) {
        if (!MayHaveWindow())
            throw EInvalidOperation(FormatMessage(u"Control '%s' has no parent window", {}, {Name()}));
        if (Parent()) Parent()->HandleNeeded();
        EnsureWindow();
        // Set before HandleCreated, so that asking for the handle from there returns at once
        // instead of allocating again.
        handleAllocated_ = true;
        if (binding_) binding_->HandleCreated();
    }
    return this;
}

void TWinControl::InsertControl(TControl* child) {
    controls_.push_back(child);
    if (auto* win = dynamic_cast<TWinControl*>(child)) {
        tabList_.push_back(win);
        // A windowed child's tabOrder_ is its index in tabList_; every change to the list has to
        // restore this.
        win->tabOrder_ = static_cast<int>(tabList_.size()) - 1;
    }
}

void TWinControl::RemoveControl(TControl* child) {
    controls_.erase(std::remove(controls_.begin(), controls_.end(), child), controls_.end());
    auto* win = dynamic_cast<TWinControl*>(child);
    if (!win) return;
    tabList_.erase(std::remove(tabList_.begin(), tabList_.end(), win), tabList_.end());
    win->tabOrder_ = -1;
    // Closes the gap: when B leaves A, B, C, the order of C drops from 2 to 1.
    for (size_t i = 0; i < tabList_.size(); ++i) tabList_[i]->tabOrder_ = static_cast<int>(i);
}

void TWinControl::SetParent(TWinControl* parent) {
    if (parent == Parent()) return;
    if (parent == this) throw EInvalidOperation(u"A control cannot have itself as its parent");
    // The old top-level window is told while the control is still in its tree and can be found
    // from the parent.
    if (TWinControl* top = TopLevelOf(Parent())) top->ControlLeaving(this);
    TControl::SetParent(parent);
    // A control whose former parent was destroyed has been muted by that destructor; a new parent
    // lets its windows report again.
    SetMutedRecursively(false);
    // A control without a window gets one, and EnsureWindow inserts it into the parent. An
    // existing window moves to the new parent or, with none, stands alone, except that an embedded
    // one stays in its host.
    if (!binding_) {
        EnsureWindow();
    } else if (parent) {
        parent->EnsureWindow();
        if (parent->binding_) parent->InsertChildWindow(this);
    } else if (!binding_->Embedded()) {
        binding_->Detach();
    }
    RebuildTabChain();
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    if (left == Left() && top == Top() && width == Width() && height == Height()) return;
    TControl::SetBounds(left, top, width, height);
    if (binding_) {
        binding_->SetBounds(left, top, width, height);
        // With a window, realigning the children is left to the binding's ClientSizeChanged
        // report; without one it is done below.
        binding_->CheckClientSize();
    } else {
        AlignControls();
    }
}

TRect TWinControl::ClientRect() const {
    const int bar = binding_ ? binding_->ScrollBarWidth() : 0;
    // A scroll bar narrows the area: a width of 100 with a 17-pixel bar leaves 83, and a width of
    // 10 leaves 0, never a negative number.
    return {0, 0, Width() > bar ? Width() - bar : 0, std::max(0, Height())};
}

void TWinControl::SetVisible(bool visible) {
    if (visible == Visible()) return;
    // The focus is handed over before the widget hides, because Qt would otherwise choose another
    // widget for it.
    if (binding_ && !visible) binding_->PassFocusToWindow();
    TControl::SetVisible(visible);
    // A child window shows once it sits in its parent's; a window that is not a child hides.
    if (binding_ && (!visible || binding_->HasParentWindow() || IsTopLevel())) binding_->SetShown(visible);
}

void TWinControl::SetEnabled(bool enabled) {
    TControl::SetEnabled(enabled);
    if (binding_) binding_->SetEnabled(enabled);
}

void TWinControl::SetCursor(TCursor cursor) {
    if (cursor == Cursor()) return;
    TControl::SetCursor(cursor);
    if (binding_) binding_->SetCursor(cursor);
}

void TWinControl::SetColor(TColor color) {
    if (color == Color()) return;
    TControl::SetColor(color);
    // The colour itself is not sent to the binding, which reads it through Client::Color, so a
    // repaint is enough.
    Invalidate();
}

void TWinControl::FontChanged() {
    if (binding_) binding_->SetFont(Font());
    // InheritFont ignores the call in children with a font of their own. In the others the copied
    // font's change runs this method again and so carries it down the tree.
    for (TControl* child : controls_) child->InheritFont(Font());
}

// Places the visible aligned children in five passes, each edge child cutting its strip off the
// area left for later ones. In a 200 by 100 client area, a top child 20 high and a left child 50
// wide leave (50, 20) to (200, 100) for alClient. Children with the same alignment stack in the
// order of controls_.
void TWinControl::AlignControls() {
    TRect area = ClientRect();
    const auto place = [&](TAlign align) {
        for (TControl* child : controls_) {
            if (child->Align() != align || !child->Visible()) continue;
            switch (align) {
                case TAlign::alTop:
                    child->SetBounds(area.Left, area.Top, area.Width(), child->Height());
                    // The height is read again after SetBounds, since an override may have settled
                    // on a different one.
                    area.Top += child->Height();
                    break;
                case TAlign::alBottom:
                    child->SetBounds(area.Left, area.Bottom - child->Height(), area.Width(), child->Height());
                    area.Bottom -= child->Height();
                    break;
                case TAlign::alLeft:
                    child->SetBounds(area.Left, area.Top, child->Width(), area.Height());
                    area.Left += child->Width();
                    break;
                case TAlign::alRight:
                    child->SetBounds(area.Right - child->Width(), area.Top, child->Width(), area.Height());
                    area.Right -= child->Width();
                    break;
                case TAlign::alClient:
                    // The area is not reduced here, so several alClient children get the same
                    // rectangle.
                    child->SetBounds(area.Left, area.Top, area.Width(), area.Height());
                    break;
                case TAlign::alNone: break;
            }
        }
    };
    for (TAlign align : {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient})
        place(align);
}

void TWinControl::SetRightToLeftLayout(bool value) {
    if (value == rightToLeftLayout_) return;
    rightToLeftLayout_ = value;
    if (binding_) binding_->SetMirrored(value);
}

void TWinControl::SetTabOrder(int order) {
    if (!Parent()) {
        // Without a parent the number is only stored; InsertControl later replaces it with the
        // last place in the new parent's list.
        tabOrder_ = order;
        return;
    }
    Parent()->MoveInTabList(this, order);
    RebuildTabChain();
}

void TWinControl::MoveInTabList(TWinControl* child, int order) {
    auto it = std::find(tabList_.begin(), tabList_.end(), child);
    if (it == tabList_.end()) return;
    const int count = static_cast<int>(tabList_.size());
    // Out-of-range orders go to the nearest end. In A, B, C, moving A to 5 is limited to 2; after
    // the erase that is the end of the list, giving B, C, A.
    order = std::clamp(order, 0, count - 1);
    tabList_.erase(it);
    tabList_.insert(tabList_.begin() + order, child);
    for (size_t i = 0; i < tabList_.size(); ++i) tabList_[i]->tabOrder_ = static_cast<int>(i);
}

// Rebuilds the focus order of the whole tree, since Qt chains widgets across parents while
// tabList_ orders only siblings. The walk is depth first: each child comes before its own
// children, and those before its next sibling. A child without a window is left out, but its
// children are still visited.
void TWinControl::RebuildTabChain() {
    TWinControl* root = this;
    while (root->Parent()) root = root->Parent();
    std::vector<WindowBinding*> chain;
    const auto collect = [&chain](const auto& self, const TWinControl* control) -> void {
        for (TWinControl* child : control->tabList_) {
            if (child->binding_) chain.push_back(child->binding_.get());
            self(self, child);
        }
    };
    collect(collect, root);
    WindowBinding::ChainTabOrder(chain);
}

void TWinControl::SetTabStop(bool v) {
    if (v == tabStop_) return;
    tabStop_ = v;
    ApplyTabStop();
}

void TWinControl::ApplyTabStop() {
    if (binding_) binding_->SetFocusable(tabStop_, false);
}

void TWinControl::SetFocus() {
    // Checked first because Handle raises an exception for a control that may not have a window;
    // such a control just gets no focus here.
    if (MayHaveWindow()) HandleNeeded();
    if (binding_) binding_->TakeFocus();
}

bool TWinControl::Focused() const { return binding_ && binding_->HasFocus(); }

bool TWinControl::CanFocus() const {
    // One hidden or disabled ancestor is enough to rule out the focus.
    for (const TWinControl* c = this; c; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::Invalidate() {
    if (binding_) binding_->Invalidate();
}

void TWinControl::Update() {
    if (binding_) binding_->UpdateNow();
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_KEYDOWN:
        case WM_KEYUP: {
            uint16_t key = static_cast<uint16_t>(message.WParam);
            if (message.Msg == WM_KEYDOWN) {
                KeyDown(key, KeyboardShift());
            } else {
                KeyUp(key, KeyboardShift());
            }
            // Handlers take the key by reference, and the changed value goes back into the
            // message, so the sender can see, for example, a key set to 0.
            message.WParam = key;
            return;
        }
        case WM_CHAR: {
            WideChar key = static_cast<WideChar>(message.WParam);
            KeyPress(key);
            message.WParam = key;
            // A handler that sets the character to 0 swallows it, and the default handling is
            // skipped.
            if (key != 0) DefaultHandler(message);
            return;
        }
        case WM_SETFOCUS:
            // The window itself taking the focus leaves it without an active control.
            if (TWinControl* top = TopLevelOf(this)) top->ControlFocused(top == this ? nullptr : this);
            return;
        default:
            TControl::WndProc(message);
    }
}

void TWinControl::CreateParams(TCreateParams& params) {
    if (tabStop_) params.Style |= WS_TABSTOP;
}

void TWinControl::KeyDown(uint16_t& key, TShiftState shift) {
    if (OnKeyDown) OnKeyDown(this, key, shift);
}

void TWinControl::KeyUp(uint16_t& key, TShiftState shift) {
    if (OnKeyUp) OnKeyUp(this, key, shift);
}

void TWinControl::KeyPress(WideChar& key) {
    if (OnKeyPress) OnKeyPress(this, key);
}

void TWinControl::DefaultHandler(TMessage& /*message*/) {}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

// ---- TCustomControl --------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}
TCustomControl::~TCustomControl() = default;

void TCustomControl::CreateWnd() {
    binding_ = std::make_unique<WindowBinding>(AsWindowClient(), new ControlWidget, WindowBinding::Input::Own, true);
}

void TCustomControl::WndProc(TMessage& message) {
    if (message.Msg != WM_PAINT) {
        TWinControl::WndProc(message);
        return;
    }
    DeviceContext* dc = binding_ ? binding_->PaintContext() : nullptr;
    // Painting needs a device context from the binding; without one the message is dropped and
    // Paint does not run.
    if (!dc) return;
    // Ties the canvas to the device for this one Paint call. The destructor releases it even when
    // Paint throws, so the canvas never keeps a context past the message.
    struct Binder {
        TCanvas& canvas;
        Binder(TCanvas& c, DeviceContext* d) : canvas(c) { canvas.BindDevice(d); }
        ~Binder() { canvas.UnbindDevice(); }
    } bound(canvas_, dc);
    Paint();
}

}  // namespace quoril
