// The test window: one tag-entry control, eight check boxes switching its options, an edit box
// mirroring its tags as delimited text, and a log of its events. Built from mainWin.dfm.
#pragma once

#include "control/Quoril.h"
#include "platform/ComCtrls.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <string_view>

namespace quoril {

/// The stored description of TForm4 (mainWin.dfm), compiled into the program.
std::string_view StoredFormText();

class TForm4 : public TForm {
public:
    /// Creates the window and everything on it from the stored description.
    explicit TForm4(TComponent* owner);
    /// The same from another description of the window, for tests that read variants of it.
    /// Raises EReadError as the reader does.
    TForm4(TComponent* owner, std::string_view description);
    const char* ClassName() const override { return "TForm4"; }

    // Components, bound by name while the description is read.
    TEdit* Edit1 = nullptr;
    TQuoril* Quoril1 = nullptr;
    TPageControl* PageControl1 = nullptr;
    TTabSheet* TabSheet1 = nullptr;
    TCheckBox* cbAllowDuplicates = nullptr;
    TCheckBox* cbCommaAccepts = nullptr;
    TCheckBox* cbSemicolonAccepts = nullptr;
    TCheckBox* cbSpaceAccepts = nullptr;
    TCheckBox* cbTrimInput = nullptr;
    TCheckBox* cbNoLeadingSpaceInput = nullptr;
    TCheckBox* cbMultiline = nullptr;
    TCheckBox* cbAutoHeight = nullptr;
    TTabSheet* TabSheet2 = nullptr;
    TMemo* Memo1 = nullptr;

    // Handlers, connected by name from the description.
    void cbAllowDuplicatesClick(TObject* Sender);
    void cbCommaAcceptsClick(TObject* Sender);
    void cbSemicolonAcceptsClick(TObject* Sender);
    void cbSpaceAcceptsClick(TObject* Sender);
    void cbTrimInputClick(TObject* Sender);
    void cbNoLeadingSpaceInputClick(TObject* Sender);
    void cbMultilineClick(TObject* Sender);
    void cbAutoHeightClick(TObject* Sender);
    /// Enter replaces the tag list with the edit box's text, read as delimited text.
    void Edit1KeyPress(TObject* Sender, WideChar& Key);
    void Quoril1Change(TObject* Sender);
    void Quoril1TagAdded(TObject* Sender);
    void Quoril1TagRemoved(TObject* Sender);
    void Quoril1TagClick(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption);
    void Quoril1RemoveConfirm(TObject* Sender, int32_t TagIndex, const UnicodeString& TagCaption, bool& CanRemove);
};

/// The program's main window, once Application->CreateForm has made it.
extern TForm4* Form4;

}  // namespace quoril
