// The cursors on Qt: a system cursor is a Qt cursor shape (LoadCursorW's handles), the screen's
// table maps cursor identifiers to them, and a control's cursor or the application-wide cursor
// shows the shape.
#include "platform/qt/Cursors.h"

#include "platform/Screen.h"
#include "platform/qt/QtConvert.h"

#include <QCursor>
#include <QGuiApplication>
#include <QWidget>

#include <optional>

namespace quoril {

namespace {

// Handles are the shape's value plus one, which keeps 0 free to mean no cursor: Qt::ArrowCursor is
// 0 and becomes handle 1.
HCURSOR CursorOfShape(Qt::CursorShape shape) { return static_cast<HCURSOR>(shape) + 1; }

// Undoes CursorOfShape. Handles outside 1 to Qt::LastCursor + 1, including 0, give no shape, so
// the cast stays within Qt's ready-made shapes.
std::optional<Qt::CursorShape> ShapeOfCursor(HCURSOR cursor) {
    if (cursor <= 0 || cursor > Qt::LastCursor + 1) return std::nullopt;
    return static_cast<Qt::CursorShape>(cursor - 1);
}

Qt::CursorShape StandardShape(TCursor cursor) {
    switch (cursor) {
        case crNone: return Qt::BlankCursor;
        case crCross: return Qt::CrossCursor;
        case crIBeam: return Qt::IBeamCursor;
        case crSizeNS: return Qt::SizeVerCursor;
        case crSizeWE: return Qt::SizeHorCursor;
        case crDrag: return Qt::DragMoveCursor;
        case crNoDrop: return Qt::ForbiddenCursor;
        case crHourGlass: return Qt::WaitCursor;
        default: return Qt::ArrowCursor;  // crDefault, crArrow, and crHandPoint until mapped
    }
}

// Without a Screen the standard shapes apply directly. A handle that stands for no shape, such as
// a 0 stored in the table, shows as the arrow.
Qt::CursorShape ShapeFor(TCursor cursor) {
    const HCURSOR handle = Screen ? Screen->Cursors(cursor) : CursorOfShape(StandardShape(cursor));
    return ShapeOfCursor(handle).value_or(Qt::ArrowCursor);
}

}  // namespace

HCURSOR LoadCursorW(void* instance, int id) {
    if (instance) return 0;
    switch (id) {
        case IDC_ARROW: return CursorOfShape(Qt::ArrowCursor);
        case IDC_IBEAM: return CursorOfShape(Qt::IBeamCursor);
        case IDC_WAIT: return CursorOfShape(Qt::WaitCursor);
        case IDC_CROSS: return CursorOfShape(Qt::CrossCursor);
        case IDC_HAND: return CursorOfShape(Qt::PointingHandCursor);
        default: return 0;
    }
}

void ApplyCursor(QWidget* widget, TCursor cursor) {
    if (!widget) return;
    if (cursor == crDefault) {
        widget->unsetCursor();
    } else {
        widget->setCursor(ShapeFor(cursor));
    }
}

// ---- TScreen ---------------------------------------------------------------------------------

TScreen::TScreen() : TComponent(nullptr) {}

// A stored entry wins even when its handle is 0; only identifiers without an entry fall back to
// the standard shape.
HCURSOR TScreen::Cursors(TCursor index) const {
    for (const auto& [id, handle] : cursors_)
        if (id == index) return handle;
    return CursorOfShape(StandardShape(index));
}

// Replaces in place, so an identifier has at most one entry. Cursors already applied keep their
// shape until they are applied again.
void TScreen::SetCursors(TCursor index, HCURSOR cursor) {
    for (auto& entry : cursors_) {
        if (entry.first == index) {
            entry.second = cursor;
            return;
        }
    }
    cursors_.emplace_back(index, cursor);
}

void TScreen::SetCursor(TCursor cursor) {
    // Comparing overriding_ too lets a repeated call through when the first came before the GUI
    // existed: crHourGlass is then stored without an override, and setting it again later shows
    // it.
    if (cursor == cursor_ && overriding_ == (cursor != crDefault)) return;
    cursor_ = cursor;
    if (!GuiAvailable()) {
        overriding_ = false;
        return;
    }
    if (cursor == crDefault) {
        if (overriding_) QGuiApplication::restoreOverrideCursor();
        overriding_ = false;
        return;
    }
    const QCursor shape(ShapeFor(cursor));
    // Qt stacks override cursors. Changing the top one keeps the depth at one, so a single restore
    // ends it: crHourGlass, crDrag, crDefault run set, change, restore.
    if (overriding_) {
        QGuiApplication::changeOverrideCursor(shape);
    } else {
        QGuiApplication::setOverrideCursor(shape);
        overriding_ = true;
    }
}

}  // namespace quoril
