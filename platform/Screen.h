// The screen object: the application's cursor table and the application-wide cursor.
#pragma once

#include "platform/Classes.h"
#include "platform/Cursors.h"

#include <utility>
#include <vector>

namespace quoril {

/// The screen: the application's cursor table and the application-wide cursor.
class TScreen : public TComponent {
public:
    TScreen();
    const char* ClassName() const override { return "TScreen"; }
    /// The application-wide cursor: any value but crDefault overrides the cursor of every
    /// control of the application; crDefault gives each control its own back.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);
    HCURSOR Cursors(TCursor index) const;
    void SetCursors(TCursor index, HCURSOR cursor);

private:
    TCursor cursor_ = crDefault;
    bool overriding_ = false;
    std::vector<std::pair<TCursor, HCURSOR>> cursors_;
};

/// The one screen object. It lives as long as the application object (platform/Application.h
/// makes and frees both).
extern TScreen* Screen;

}  // namespace quoril
