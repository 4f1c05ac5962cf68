/*
 * Builds the test window from a textual description and ties its controls to the tag control. The
 * constructor registers the classes, collects component slots and handlers by name, then lets the
 * reader fill them in. From then on control runs through the handlers: check boxes write their
 * state to the tag control, Enter in the edit box replaces its tags, and its change event writes
 * the tags back to the edit box and logs a line. The component pointers are the shared state, and
 * the handlers use them without a null test.
 */
#include "testapp/mainWin.h"

#include "control/QuorilStreaming.h"
#include "platform/Dialogs.h"
#include "platform/FormReader.h"
#include "platform/Input.h"

namespace quoril {

TForm4* Form4 = nullptr;

namespace {

void RegisterForm4() {
    // The static's initialiser runs once per process, so creating a second window does not
    // register the classes again.
    static const bool registered = [] {
        RegisterQuorilClasses();
        ClassRegistrar<TForm4>("TForm4", "TForm", /*rootOnly=*/true);
        return true;
    }();
    (void)registered;
}

}  // namespace

TForm4::TForm4(TComponent* owner) : TForm4(owner, StoredFormText()) {}

// Registration comes first because the reader at the end is given a description that names these
// classes.
TForm4::TForm4(TComponent* owner, std::string_view description) : TForm(owner) {
    RegisterForm4();
    FormBindings bindings;
    // Each string is the key for its slot, so renaming a component means changing the description
    // and this string together.
    bindings.Field("Edit1", Edit1);
    bindings.Field("Quoril1", Quoril1);
    bindings.Field("PageControl1", PageControl1);
    bindings.Field("TabSheet1", TabSheet1);
    bindings.Field("cbAllowDuplicates", cbAllowDuplicates);
    bindings.Field("cbCommaAccepts", cbCommaAccepts);
    bindings.Field("cbSemicolonAccepts", cbSemicolonAccepts);
    bindings.Field("cbSpaceAccepts", cbSpaceAccepts);
    bindings.Field("cbTrimInput", cbTrimInput);
    bindings.Field("cbNoLeadingSpaceInput", cbNoLeadingSpaceInput);
    bindings.Field("cbMultiline", cbMultiline);
    bindings.Field("cbAutoHeight", cbAutoHeight);
    bindings.Field("TabSheet2", TabSheet2);
    bindings.Field("Memo1", Memo1);

    bindings.Handler("cbAllowDuplicatesClick", this, &TForm4::cbAllowDuplicatesClick);
    bindings.Handler("cbCommaAcceptsClick", this, &TForm4::cbCommaAcceptsClick);
    bindings.Handler("cbSemicolonAcceptsClick", this, &TForm4::cbSemicolonAcceptsClick);
    bindings.Handler("cbSpaceAcceptsClick", this, &TForm4::cbSpaceAcceptsClick);
    bindings.Handler("cbTrimInputClick", this, &TForm4::cbTrimInputClick);
    bindings.Handler("cbNoLeadingSpaceInputClick", this, &TForm4::cbNoLeadingSpaceInputClick);
    bindings.Handler("cbMultilineClick", this, &TForm4::cbMultilineClick);
    bindings.Handler("cbAutoHeightClick", this, &TForm4::cbAutoHeightClick);
    bindings.Handler("Edit1KeyPress", this, &TForm4::Edit1KeyPress);
    bindings.Handler("Quoril1Change", this, &TForm4::Quoril1Change);
    bindings.Handler("Quoril1TagAdded", this, &TForm4::Quoril1TagAdded);
    bindings.Handler("Quoril1TagRemoved", this, &TForm4::Quoril1TagRemoved);
    bindings.Handler("Quoril1TagClick", this, &TForm4::Quoril1TagClick);
    bindings.Handler("Quoril1RemoveConfirm", this, &TForm4::Quoril1RemoveConfirm);

    // Comes last: a slot or handler added to the bindings after this call would miss the reading.
    ReadComponent(*this, description, bindings);
}

// The six input options are plain stores: they take effect with the next key.
void TForm4::cbAllowDuplicatesClick(TObject*) { Quoril1->SetAllowDuplicates(cbAllowDuplicates->Checked()); }
void TForm4::cbCommaAcceptsClick(TObject*) { Quoril1->SetCommaAccepts(cbCommaAccepts->Checked()); }
void TForm4::cbSemicolonAcceptsClick(TObject*) { Quoril1->SetSemicolonAccepts(cbSemicolonAccepts->Checked()); }
void TForm4::cbSpaceAcceptsClick(TObject*) { Quoril1->SetSpaceAccepts(cbSpaceAccepts->Checked()); }
void TForm4::cbTrimInputClick(TObject*) { Quoril1->SetTrimInput(cbTrimInput->Checked()); }
void TForm4::cbNoLeadingSpaceInputClick(TObject*) { Quoril1->SetNoLeadingSpaceInput(cbNoLeadingSpaceInput->Checked()); }
// These two go through the layout writers: the control is laid out anew and repainted.
void TForm4::cbMultilineClick(TObject*) { Quoril1->SetMultiLine(cbMultiline->Checked()); }
void TForm4::cbAutoHeightClick(TObject*) { Quoril1->SetAutoHeight(cbAutoHeight->Checked()); }

// Other keys pass through unchanged. With "red,green" in the box, Enter hands that whole text over
// as the new list instead of appending to the old one.
void TForm4::Edit1KeyPress(TObject*, WideChar& Key) {
    if (Key != u'\r') return;
    Quoril1->Tags()->SetDelimitedText(Edit1->Text());
    Key = 0;  // the edit box must not handle Enter itself
}

// The edit box gets the list's own delimited form, which replaces whatever was being typed there.
void TForm4::Quoril1Change(TObject*) {
    Edit1->SetText(Quoril1->Tags()->DelimitedText());
    Memo1->AddLine(u"Tags changed");
}

void TForm4::Quoril1TagAdded(TObject*) { Memo1->AddLine(u"Tag added"); }

void TForm4::Quoril1TagRemoved(TObject*) { Memo1->AddLine(u"Tag removed"); }

void TForm4::Quoril1TagClick(TObject*, int32_t, const UnicodeString& TagCaption) {
    MessageBoxW(Handle(), u"Tag \"" + TagCaption + u"\" clicked.", Caption(), MB_ICONINFORMATION | MB_OK);
}

// The answer goes back through CanRemove: anything but IDYES sets it to false.
void TForm4::Quoril1RemoveConfirm(TObject*, int32_t, const UnicodeString& TagCaption, bool& CanRemove) {
    CanRemove = MessageBoxW(Handle(), u"Remove tag \"" + TagCaption + u"\"?", Caption(), MB_ICONQUESTION | MB_YESNO) == IDYES;
}

}  // namespace quoril
