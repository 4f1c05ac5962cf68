// The suggestions' popup as the widget shows it. QCompleter shows its popup as a Qt::Popup
// window, which grabs the keyboard: on X11 the grab makes it the focus window, and the input
// method, losing the window it composed in, commits or drops the composition (한 then ㄱ instead
// of 한글). The widget shows the completer's view in a window of the kind no window system gives
// the keyboard to, not even on a click, and keeps the keys itself: it carries out the popup's
// keys as QCompleter does for a line edit, and closes the popup where Qt's popup handling would
// (a press elsewhere, the focus leaving, the window going inactive, the widget hidden). The
// completer is the program's: its popup gets back what it had when the widget lets it go.
#include "TagEditPrivate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QInputMethod>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>

namespace quoril {

namespace {

/// The popup's window: a tooltip's kind, which takes no grab as a Qt::Popup does and which Qt's
/// platforms show without activating it (X11 maps it override-redirect and activates it on no
/// click; the offscreen platform activates every window shown but a tooltip); a window system
/// that would is told it takes no focus.
constexpr Qt::WindowFlags kPopupWindow = Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;

/// Sees the popup shown and hidden, and while it is open the whole application: a press on
/// anything but the popup closes it, as a press outside a popup does; the editor, or a widget
/// holding it, moving takes the popup along.
class PopupWatch final : public QObject {
public:
    explicit PopupWatch(TagEditPrivate& d) : d_(d) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!watched->isWidgetType()) return false;
        const auto* widget = static_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::Show:
                if (widget == d_.popupShown) d_.PopupPlaced();
                break;
            case QEvent::Hide:
                if (widget == d_.popupShown) d_.PopupClosed();
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                if (!d_.InPopup(widget)) d_.HidePopup();
                break;
            case QEvent::Move:
                if (widget == d_.editor || widget->isAncestorOf(d_.editor)) d_.PopupFollowsEditor();
                break;
            default: break;
        }
        return false;
    }

private:
    TagEditPrivate& d_;
};

/// A key pressed without modifiers (the keypad's own aside).
bool Plain(const QKeyEvent* event) { return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier; }

}  // namespace

bool TagEditPrivate::PopupVisible() const { return completer && completer->popup() && completer->popup()->isVisible(); }

void TagEditPrivate::HidePopup() {
    if (PopupVisible()) completer->popup()->hide();
}

bool TagEditPrivate::InPopup(const QWidget* widget) const {
    return popupShown && (widget == popupShown || popupShown->isAncestorOf(widget));
}

void TagEditPrivate::PreparePopup() {
    QAbstractItemView* popup = completer ? completer->popup() : nullptr;
    if (!popup) return;
    if (popup != popupShown) {
        ReleasePopup();
        popupShown = popup;
        popupFlagsBefore = popup->windowFlags();
        popupActivatedBefore = !popup->testAttribute(Qt::WA_ShowWithoutActivating);
        if (!popupWatch) popupWatch = std::make_unique<PopupWatch>(*this);
        popup->installEventFilter(popupWatch.get());
    }
    // Asked before every showing: the completer makes its popup a Qt::Popup again whenever it
    // sets it up anew (a model set on it does).
    const Qt::WindowFlags flags = (popup->windowFlags() & ~Qt::WindowType_Mask) | kPopupWindow;
    if (popup->windowFlags() != flags) popup->setWindowFlags(flags);
    popup->setAttribute(Qt::WA_ShowWithoutActivating);
}

void TagEditPrivate::ReleasePopup() {
    if (popupWatch && qApp) qApp->removeEventFilter(popupWatch.get());
    QWidget* popup = popupShown;
    popupShown = nullptr;
    if (!popup) return;
    popup->removeEventFilter(popupWatch.get());
    popup->hide();
    popup->setWindowFlags(popupFlagsBefore);
    popup->setAttribute(Qt::WA_ShowWithoutActivating, !popupActivatedBefore);
}

void TagEditPrivate::PopupPlaced() {
    popupAnchor = editor->mapToGlobal(QPoint(0, 0));
    qApp->installEventFilter(popupWatch.get());
}

void TagEditPrivate::PopupClosed() { qApp->removeEventFilter(popupWatch.get()); }

void TagEditPrivate::PopupFollowsEditor() {
    if (!popupShown || !popupShown->isVisible()) return;
    const QPoint anchor = editor->mapToGlobal(QPoint(0, 0));
    if (anchor == popupAnchor) return;
    popupShown->move(popupShown->pos() + anchor - popupAnchor);
    popupAnchor = anchor;
}

// ---- The popup's keys --------------------------------------------------------------------------

bool TagEditPrivate::PopupOverridesShortcut(const QKeyEvent* event) const {
    if (!PopupVisible() || !Plain(event)) return false;
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: return true;
        default: return false;
    }
}

bool TagEditPrivate::KeyOfPopup(QKeyEvent* event) {
    if (!PopupVisible()) return false;
    if (keyToCompleter) {
        // The completer asks what the widget makes of the key it was handed: nothing, so that
        // it does its own part (picks the current suggestion and closes).
        event->ignore();
        return true;
    }
    QAbstractItemView* popup = completer->popup();
    const bool plain = Plain(event);
    switch (event->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
            if (!plain) return false;
            StepSuggestion(event->key() == Qt::Key_Down ? 1 : -1);
            break;
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            // The view moves by its own pages, over the rows it shows; the completer lets it.
            if (!plain) return false;
            QCoreApplication::sendEvent(popup, event);
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
            // With no suggestion current, Enter ends the tag as typed and Tab leaves, as without
            // the popup.
            if (!popup->currentIndex().isValid() || (event->key() == Qt::Key_Tab && !plain)) return false;
            // Picked as the completer picks it, its activated signal telling the program too.
            keyToCompleter = true;
            QCoreApplication::sendEvent(popup, event);
            keyToCompleter = false;
            HidePopup();
            break;
        case Qt::Key_Escape:
            if (!plain) return false;
            HidePopup();
            break;
        default: return false;
    }
    event->accept();
    return true;
}

void TagEditPrivate::StepSuggestion(int step) {
    // As the completer steps, but over the shown rows alone: the tags the list holds are hidden
    // rows. From the typed text Down goes to the first, Up to the last; past either end to the
    // typed text again when the completer wraps around, else nowhere.
    QAbstractItemView* popup = completer->popup();
    const QAbstractItemModel* rows = popup->model();
    const auto* list = qobject_cast<QListView*>(popup);
    const int count = rows->rowCount();
    const QModelIndex current = popup->currentIndex();
    const int from = current.isValid() ? current.row() : (step > 0 ? -1 : count);
    int to = from + step;
    while (to >= 0 && to < count && list && list->isRowHidden(to)) to += step;
    QItemSelectionModel* selection = popup->selectionModel();
    if (to >= 0 && to < count) {
        const QModelIndex next = rows->index(to, completer->completionColumn());
        selection->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        popup->scrollTo(next);
    } else if (current.isValid() && completer->wrapAround()) {
        selection->clear();
        popup->scrollToTop();
    }
}

void TagEditPrivate::DropComposition() {
    if (preedit.isEmpty()) return;
    // The picked suggestion replaces the typed text, the composition with it. The input method
    // is told to end it; one that commits what it ended (a Hangul engine) does so later, and
    // that commit is no typing.
    preeditDropped = preedit;
    preedit.clear();
    QGuiApplication::inputMethod()->reset();
}

}  // namespace quoril
