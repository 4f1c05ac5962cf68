// The description reader: parsing, building the component tree, and clear errors for bad input.
#include "platform/ComCtrls.h"
#include "platform/FormReader.h"
#include "platform/Forms.h"
#include "platform/StdCtrls.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quoril {
namespace {

// A component that records how the reader treats it.
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    const char* ClassName() const override { return "TProbe"; }

    // Loading() is sampled at the moment of the write, because the reader has left the loading
    // state by the time a test can look. A probe whose description stores no Value keeps
    // loadingWhileWritten at false.
    void SetValue(int v) {
        value = v;
        loadingWhileWritten = Loading();
    }
    // Copies value and buddy as they stand when the reader calls it, so a test can tell an
    // assignment made before Loaded from one made after. If references were resolved too late,
    // buddyWhenLoaded would stay null even though buddy is set in the end. The count shows a
    // second call as well as a missing one.
    void Loaded() override {
        TComponent::Loaded();
        ++loadedCount;
        valueWhenLoaded = value;
        buddyWhenLoaded = buddy;
    }

    int value = 0;
    bool loadingWhileWritten = false;
    int loadedCount = 0;
    // Starts at a number the descriptions do not store and that differs from value's own 0, so a
    // probe whose Loaded did not run cannot look as if it had seen its value.
    int valueWhenLoaded = -1;
    TComponent* buddy = nullptr;
    TComponent* buddyWhenLoaded = nullptr;
};

// The fixture calls this from SetUp, so tests sharing a process register TProbe repeatedly and the
// registry has to accept that. The three properties stand for a plain setter, a reference to
// another component and a setter that fails.
void RegisterProbe() {
    ClassRegistrar<TProbe>("TProbe", "TComponent")
        .Integer("Value", &TProbe::SetValue)
        .Property("Buddy",
                  [](TProbe& probe, const StoredValue& v, ReadContext& context) {
                      // The named component may be described further down, so only the name is
                      // read now and the assignment waits in a callback. The callback holds the
                      // probe by reference, so the probe must still exist when references are
                      // resolved.
                      context.ResolveLater(ReadIdentifier(v), [&probe](TComponent& c) { probe.buddy = &c; });
                  })
        .Property("Refuse", [](TProbe&, const StoredValue&, ReadContext&) {
            // Throws whatever value is stored. The reader has to turn this into an EReadError that
            // puts the line and "P.Refuse" before the text, which the last fault case checks.
            throw EInvalidOperation(u"the probe refuses");
        });
}

// Two handlers with different signatures: binding each to a fitting event must work, and binding
// KeyPressed to OnClick must be refused. The test owns the recorder, and the bindings refer to it
// by address.
struct Recorder {
    int clicks = 0;
    TObject* lastSender = nullptr;
    void Clicked(TObject* sender) {
        ++clicks;
        lastSender = sender;
    }
    // The key comes by reference, so replacing it shows both that the handler ran and that its
    // change gets back to whoever raised the event.
    void KeyPressed(TObject*, WideChar& key) { key = u'!'; }
};

std::string Utf8(const UnicodeString& s) { return ToUtf8(s); }

// ---------------------------------------------------------------------------------------------

TEST(DescriptionParser, ReadsTreeAndEveryKindOfValue) {
    // The text starts with a UTF-8 byte order mark and mixes both kinds of line ending, neither of
    // which may upset the line count. The Caption literal is split before its last "e" because a
    // C++ hex escape takes in every hex digit that follows, and \x9Fe would be one escape too
    // large for a char.
    const StoredObject root = ParseDescription(
        "\xEF\xBB\xBF"
        "object Form: TForm\r\n"
        "  Left = -11\r\n"
        "\r\n"
        "  Color = $FF000005\n"
        "  Caption = 'it''s Gr\xC3\xBC\xC3\x9F" "e'\n"
        "  Empty = ''\n"
        "  Font.Style = []\n"
        "  Anchors = [ akLeft ,akTop ]\n"
        "  Flag = True\n"
        "  object Inner: TPanel\n"
        "    object Deepest: TEdit\n"
        "    end\n"
        "  end\n"
        "  Edge = -2147483648\n"
        "end\n");
    EXPECT_EQ(root.name, "Form");
    EXPECT_EQ(root.className, "TForm");
    EXPECT_EQ(root.line, 1);
    // Stops the test here if a property is missing, since the lines below index up to p[7].
    ASSERT_EQ(root.properties.size(), 8u);

    const auto& p = root.properties;
    EXPECT_EQ(p[0].name, "Left");
    EXPECT_EQ(p[0].line, 2);
    EXPECT_EQ(p[0].value.kind, StoredValue::Kind::Integer);
    EXPECT_EQ(p[0].value.integer, -11);
    EXPECT_EQ(p[1].line, 4) << "blank lines still count";
    // Eight hex digits fill all 32 bits and are kept as a bit pattern, not refused as too large:
    // $FF000005 reads as -16777211.
    EXPECT_EQ(p[1].value.integer, static_cast<int32_t>(0xFF000005));
    EXPECT_EQ(p[2].value.kind, StoredValue::Kind::String);
    // The doubled quote inside the string gives one quote, and the UTF-8 pairs C3 BC and C3 9F
    // become one UTF-16 unit each.
    EXPECT_EQ(p[2].value.text, u"it's Gr\u00FC\u00DFe");
    EXPECT_EQ(p[3].value.text, u"");
    // A dotted name stays one string here; the parser does not split it into an object and its
    // property.
    EXPECT_EQ(p[4].name, "Font.Style");
    EXPECT_EQ(p[4].value.kind, StoredValue::Kind::Set);
    EXPECT_TRUE(p[4].value.members.empty());
    // Blanks on either side of a member or comma are dropped, so " akLeft ,akTop " gives two bare
    // names.
    EXPECT_EQ(p[5].value.members, (std::vector<std::string>{"akLeft", "akTop"}));
    EXPECT_EQ(p[6].value.kind, StoredValue::Kind::Identifier);
    // The parser knows no property types, so True stays a plain identifier. Whether it fits is
    // decided when the property is written, as the boolean cases of the fault test show.
    EXPECT_EQ(p[6].value.identifier, "True");
    EXPECT_EQ(p[7].name, "Edge") << "a property after a child object still belongs to the parent";
    // The lowest 32-bit number has no positive counterpart, so the range check must take the sign
    // into account: 2147483648 without the minus is refused in the malformed cases.
    EXPECT_EQ(p[7].value.integer, INT32_MIN);

    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_EQ(root.children[0].name, "Inner");
    EXPECT_EQ(root.children[0].line, 10);
    ASSERT_EQ(root.children[0].children.size(), 1u);
    EXPECT_EQ(root.children[0].children[0].className, "TEdit");
}

// The message is the complete expected text, line number included, so rewording an error in the
// parser means changing its row here.
struct MalformedCase {
    const char* what;
    std::string text;
    const char* message;
};

TEST(DescriptionParser, MalformedTextIsRefusedNamingTheLine) {
    const MalformedCase cases[] = {
        {"empty", "", "The description is empty"},
        {"only blanks", "  \n\t\n", "The description is empty"},
        {"no object", "Left = 1\n", "Line 1: expected 'object Name: TClass', found 'Left = 1'"},
        {"missing end", "object F: TForm\n  Left = 1\n", "Line 1: object F has no 'end'"},
        {"missing inner end", "object F: TForm\n  object E: TEdit\nend\n", "Line 1: object F has no 'end'"},
        {"text after root", "object F: TForm\nend\nend\n", "Line 3: text after the end of the root object"},
        {"no colon", "object F TForm\nend\n", "Line 1: expected ':' after the component name, found 'TForm'"},
        {"no class", "object F:\nend\n", "Line 1: expected a class name, found the end of the line"},
        {"junk after class", "object F: TForm extra\nend\n", "Line 1: unexpected text 'extra'"},
        {"no equals", "object F: TForm\n  Left 3\nend\n", "Line 2: expected '=' after the property name, found '3'"},
        {"no value", "object F: TForm\n  Left =\nend\n", "Line 2: expected a value, found the end of the line"},
        {"bad value", "object F: TForm\n  Left = @\nend\n", "Line 2: expected a value, found '@'"},
        {"two values", "object F: TForm\n  Left = 1 2\nend\n", "Line 2: unexpected text '2'"},
        {"digits run into letters", "object F: TForm\n  Left = 12px\nend\n", "Line 2: unexpected text 'px'"},
        {"unterminated string", "object F: TForm\n  Caption = 'abc\nend\n", "Line 2: the string has no closing quote"},
        {"too large", "object F: TForm\n  Left = 2147483648\nend\n", "Line 2: the number does not fit in 32 bits"},
        {"far too large", "object F: TForm\n  Left = -99999999999999999999999\nend\n",
         "Line 2: the number does not fit in 32 bits"},
        {"long hex", "object F: TForm\n  Color = $123456789\nend\n", "Line 2: a hexadecimal number has at most 8 digits"},
        {"empty hex", "object F: TForm\n  Color = $\nend\n", "Line 2: expected hexadecimal digits after '$'"},
        {"lone minus", "object F: TForm\n  Left = -\nend\n", "Line 2: expected digits after '-'"},
        {"set without comma", "object F: TForm\n  Anchors = [akLeft akTop]\nend\n",
         "Line 2: expected ',' or ']', found 'akTop]'"},
        {"open set", "object F: TForm\n  Anchors = [akLeft,\nend\n",
         "Line 2: expected a set member, found the end of the line"},
        {"dangling dot", "object F: TForm\n  Font. = 1\nend\n", "Line 2: expected a property name after '.', found '= 1'"},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            ParseDescription(c.text);
            // ADD_FAILURE records the failure and goes on, so one accepted text does not hide the
            // results of the rows after it.
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.what(), std::string(c.message));
        }
    }
}

TEST(DescriptionParser, DeepNestingIsRefusedNotRecursedInto) {
    std::string text;
    // No object is closed, so the depth limit must strike before the missing ends are noticed. A
    // parser that recursed without a limit could exhaust the stack and take down the whole test
    // program instead of failing this test.
    for (int i = 0; i < 100000; ++i) text += "object A: TPanel\n";
    try {
        ParseDescription(text);
        FAIL() << "accepted";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.what(), std::string("Line 65: objects are nested too deeply"));
    }
}

// ---------------------------------------------------------------------------------------------

class FormReaderTest : public ::testing::Test {
protected:
    // The classes must be registered before a description is read, because the reader finds them
    // by the name in the text. The form has no owner, so the fixture's pointer frees it together
    // with the components it owns.
    void SetUp() override {
        RegisterPlatformClasses();
        RegisterProbe();
        form = std::make_unique<TForm>(nullptr);
    }
    std::unique_ptr<TForm> form;
    FormBindings bindings;
};

TEST_F(FormReaderTest, BuildsComponentsWithNamesParentsFieldsPropertiesAndHandlers) {
    TEdit* edit = nullptr;
    TPageControl* pages = nullptr;
    TTabSheet* second = nullptr;
    TCheckBox* box = nullptr;
    Recorder recorder;
    // The binding refers to the local pointer itself, which is why ReadComponent can fill it.
    // Fields and handlers must be bound before the read and must stay alive through it.
    bindings.Field("Edit", edit);
    bindings.Field("Pages", pages);
    bindings.Field("Second", second);
    bindings.Field("Box", box);
    bindings.Handler("BoxClick", &recorder, &Recorder::Clicked);
    bindings.Handler("EditKey", &recorder, &Recorder::KeyPressed);

    // The order of the text is deliberate: Edit asks for tab order 1 while no sibling has been
    // described yet, and ActivePage names a page that comes two objects later. Both need the
    // reader to put work off until the tree is built.
    ReadComponent(*form,
                  "object Main: TForm\n"
                  "  Caption = 'Probe window'\n"
                  "  Font.Name = 'Tahoma'\n"
                  "  Font.Height = -11\n"
                  "  object Edit: TEdit\n"
                  "    Left = 7\n"
                  "    Top = 9\n"
                  "    Width = 120\n"
                  "    Text = 'seed'\n"
                  "    TabOrder = 1\n"
                  "    OnKeyPress = EditKey\n"
                  "  end\n"
                  "  object Pages: TPageControl\n"
                  "    ActivePage = Second\n"
                  "    TabOrder = 0\n"
                  "    object First: TTabSheet\n"
                  "      Caption = 'One'\n"
                  "    end\n"
                  "    object Second: TTabSheet\n"
                  "      Caption = 'Two'\n"
                  "      ImageIndex = 4\n"
                  "      object Box: TCheckBox\n"
                  "        Caption = 'Tick'\n"
                  "        Tag = -3\n"
                  "        OnClick = BoxClick\n"
                  "      end\n"
                  "    end\n"
                  "  end\n"
                  "end\n",
                  bindings);

    EXPECT_EQ(Utf8(form->Name()), "Main");
    EXPECT_EQ(Utf8(form->Caption()), "Probe window");
    EXPECT_EQ(Utf8(form->Font().Name()), "Tahoma");
    EXPECT_EQ(form->Font().Height(), -11);

    // The four pointers are used without further checks below, so an unfilled one has to end the
    // test here.
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(pages, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(edit->Owner(), form.get());
    // Owner and parent are different relations: Box lies on the page Second, as checked further
    // down, yet belongs to the form, which is what frees it and what finds it by name.
    EXPECT_EQ(box->Owner(), form.get()) << "every component is owned by the root";
    EXPECT_EQ(Utf8(edit->Name()), "Edit");
    EXPECT_EQ(edit->Parent(), form.get());
    EXPECT_EQ(edit->Left(), 7);
    EXPECT_EQ(edit->Top(), 9);
    EXPECT_EQ(edit->Width(), 120);
    EXPECT_EQ(Utf8(edit->Text()), "seed");
    EXPECT_EQ(edit->TabOrder(), 1) << "tab orders hold even when stored before the sibling exists";
    EXPECT_EQ(pages->TabOrder(), 0);

    ASSERT_EQ(pages->PageCount(), 2);
    EXPECT_EQ(Utf8(pages->Pages(0)->Caption()), "One");
    EXPECT_EQ(pages->Pages(1), second);
    // The link is checked from both ends: the page control lists the sheet, and the sheet knows
    // its page control.
    EXPECT_EQ(second->PageControl(), pages);
    EXPECT_EQ(second->ImageIndex(), 4);
    EXPECT_EQ(pages->ActivePage(), second) << "a reference to a page described further down";
    EXPECT_EQ(box->Parent(), second);
    EXPECT_EQ(box->Tag(), -3);

    // The box starts unticked, so this is a real change and raises OnClick once without a mouse.
    // It proves that the handler named in the description was bound to this recorder.
    box->SetChecked(true);
    EXPECT_EQ(recorder.clicks, 1);
    EXPECT_EQ(recorder.lastSender, box);
    WideChar key = u'a';
    ASSERT_TRUE(edit->OnKeyPress.Assigned());
    // The event is called directly, with no window shown. The key goes in as 'a' and comes back as
    // '!', so the stored handler receives the caller's own variable.
    edit->OnKeyPress(edit, key);
    EXPECT_EQ(key, u'!');
}

TEST_F(FormReaderTest, LoadedRunsOnceForEveryComponentAfterAllPropertiesAndReferences) {
    ReadComponent(*form,
                  "object Main: TForm\n"
                  "  object P1: TProbe\n"
                  "    Value = 5\n"
                  "    Buddy = P2\n"
                  "  end\n"
                  "  object P2: TProbe\n"
                  "    Value = 6\n"
                  "    Buddy = Main\n"
                  "  end\n"
                  "end\n",
                  bindings);
    // The probes are taken by index next, in the order in which they were described: P1, then P2.
    ASSERT_EQ(form->ComponentCount(), 2);
    auto* p1 = dynamic_cast<TProbe*>(form->Components(0));
    auto* p2 = dynamic_cast<TProbe*>(form->Components(1));
    ASSERT_TRUE(p1 && p2);
    for (TProbe* p : {p1, p2}) {
        // True while Value was written and false now: the loading state covers the writing of
        // properties and ends with the read.
        EXPECT_TRUE(p->loadingWhileWritten);
        EXPECT_FALSE(p->Loading());
        EXPECT_EQ(p->loadedCount, 1);
        // The two sides are 5 for P1 and 6 for P2. Had Loaded run before Value was written, it
        // would have recorded 0; had it not run, -1 would remain.
        EXPECT_EQ(p->valueWhenLoaded, p->value);
    }
    EXPECT_EQ(p1->buddyWhenLoaded, p2) << "forward reference resolved before Loaded";
    // The root can be named like a component inside it, although it was created by the caller and
    // not by the reader.
    EXPECT_EQ(p2->buddyWhenLoaded, form.get());
    EXPECT_FALSE(form->Loading());
}

struct FaultCase {
    const char* what;
    std::string text;
    const char* message;
};

// Because the field Edit is bound, a description without that component is refused too. The shared
// head supplies it, so most cases get as far as the fault they are about.
TEST_F(FormReaderTest, FaultsRaiseReadErrorNamingLineAndSubject) {
    TEdit* edit = nullptr;
    Recorder recorder;
    bindings.Field("Edit", edit);
    bindings.Handler("Clicked", &recorder, &Recorder::Clicked);
    bindings.Handler("KeyPressed", &recorder, &Recorder::KeyPressed);
    const std::string head = "object Main: TForm\n  object Edit: TEdit\n  end\n";

    // Values are not converted: '3' is no integer, 1 is no boolean, and true differs from True. An
    // enumeration value counts only for its own type, so alClient is unknown to Position. A
    // missing field has no line to point at, so its message carries no number.
    const FaultCase cases[] = {
        {"root of another class", "object Main: TForm4\nend\n", "Line 1: the description is of a TForm4, not of a TForm"},
        {"unknown class", head + "  object X: TGadget\n  end\nend\n", "Line 4: unknown class 'TGadget'"},
        {"abstract class", head + "  object X: TWinControl\n  end\nend\n",
         "Line 4: class TWinControl cannot be created inside a description"},
        {"unknown property", head + "  Colour = clRed\nend\n", "Line 4: TForm has no property 'Colour'"},
        {"property of another class", head + "  object B: TCheckBox\n    Text = 'x'\n  end\nend\n",
         "Line 5: TCheckBox has no property 'Text'"},
        {"string for integer", head + "  Left = '3'\nend\n", "Line 4: Main.Left: expected an integer, found a string"},
        {"integer for boolean", head + "  Visible = 1\nend\n", "Line 4: Main.Visible: expected True or False, found the number 1"},
        {"lower-case boolean", head + "  Visible = true\nend\n", "Line 4: Main.Visible: expected True or False, found 'true'"},
        {"unknown enum value", head + "  BorderStyle = bsFancy\nend\n", "Line 4: Main.BorderStyle: unknown value 'bsFancy'"},
        {"enum of another type", head + "  Position = alClient\nend\n", "Line 4: Main.Position: unknown value 'alClient'"},
        {"unknown colour", head + "  Color = clPlaid\nend\n", "Line 4: Main.Color: unknown value 'clPlaid'"},
        {"unknown set member", head + "  Anchors = [akLeft, akMiddle]\nend\n", "Line 4: Main.Anchors: unknown value 'akMiddle'"},
        {"set for integer", head + "  Tag = []\nend\n", "Line 4: Main.Tag: expected an integer, found a set"},
        {"unknown handler", head + "  OnClick = Nobody\nend\n", "Line 4: Main.OnClick: no event handler named 'Nobody'"},
        {"handler of another signature", head + "  OnClick = KeyPressed\nend\n",
         "Line 4: Main.OnClick: handler 'KeyPressed' does not fit this event"},
        {"name used twice", head + "  object Edit: TEdit\n  end\nend\n", "Line 4: the name 'Edit' is used twice"},
        {"field of another class", "object Main: TForm\n  object Edit: TMemo\n  end\nend\n",
         "Line 2: component Edit (TMemo) does not fit the form's field of that name"},
        {"field not described", "object Main: TForm\nend\n", "The description has no component 'Edit' for the form's field"},
        {"sheet outside page control", head + "  object S: TTabSheet\n  end\nend\n",
         "Line 4: placing S: a TTabSheet must lie inside a TPageControl"},
        {"control inside a plain component", head + "  object P: TProbe\n    object E2: TEdit\n    end\n  end\nend\n",
         "Line 5: placing E2: a control must lie inside a windowed control"},
        {"reference to nothing", head + "  object Pc: TPageControl\n    ActivePage = Ghost\n  end\nend\n",
         "Line 5: Pc.ActivePage: no component named 'Ghost'"},
        {"reference to a foreign page", head + "  object Pc: TPageControl\n    ActivePage = Edit\n  end\nend\n",
         "Line 5: Pc.ActivePage = Edit: not a page of this page control"},
        {"setter that throws", head + "  object P: TProbe\n    Refuse = 1\n  end\nend\n", "Line 5: P.Refuse: the probe refuses"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case reads into a root of its own instead of the fixture's form. A refused
        // description may already have created Edit, and that component would otherwise still be
        // there when the next case creates its own.
        auto root = std::make_unique<TForm>(nullptr);
        try {
            ReadComponent(*root, c.text, bindings);
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.what(), std::string(c.message));
        }
        root.reset();  // whatever was created before the fault goes with its owner
    }
}

}  // namespace
}  // namespace quoril
