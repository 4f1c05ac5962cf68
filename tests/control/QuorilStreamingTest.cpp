// Reading a TQuoril from a stored description: every stored property reaches its own setter and
// no other, and exactly the properties the class publishes are accepted.
#include "control/Quoril.h"
#include "control/QuorilStreaming.h"
#include "platform/FormReader.h"
#include "platform/Forms.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quoril {
namespace {

struct Handlers {
    void Notify(TObject*) {}
    void TagClick(TObject*, int32_t, const UnicodeString&) {}
    void RemoveConfirm(TObject*, int32_t, const UnicodeString&, bool&) {}
};

class QuorilStreaming : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterQuorilClasses();
        bindings.Field("Q", quoril);
        bindings.Handler("Notify", &handlers, &Handlers::Notify);
        bindings.Handler("TagClick", &handlers, &Handlers::TagClick);
        bindings.Handler("RemoveConfirm", &handlers, &Handlers::RemoveConfirm);
    }

    /// Reads a form holding one TQuoril described by `lines`; the control is in `quoril`.
    void Read(const std::string& lines) {
        quoril = nullptr;
        form = std::make_unique<TForm>(nullptr);
        ReadComponent(*form, "object Main: TForm\n  object Q: TQuoril\n" + lines + "  end\nend\n", bindings);
    }

    Handlers handlers;
    FormBindings bindings;
    std::unique_ptr<TForm> form;
    TQuoril* quoril = nullptr;
};

std::string Hex(TColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(c));
    return text;
}
std::string Bool(bool b) { return b ? "True" : "False"; }
std::string Num(int64_t v) { return std::to_string(v); }

// One stored property: the line that stores a value other than the default, the getter that
// reads it back as text, and that text.
struct StoredCase {
    const char* property;
    const char* line;
    std::function<std::string(TQuoril&)> get;
    const char* expected;
};

const std::vector<StoredCase>& StoredCases() {
    static const std::vector<StoredCase> cases = {
        {"BgColor", "BgColor = clRed", [](TQuoril& q) { return Hex(q.BgColor()); }, "$000000FF"},
        {"BorderColor", "BorderColor = clNavy", [](TQuoril& q) { return Hex(q.BorderColor()); }, "$00800000"},
        {"TagBgColor", "TagBgColor = $00123456", [](TQuoril& q) { return Hex(q.TagBgColor()); }, "$00123456"},
        {"TagBorderColor", "TagBorderColor = $00654321",
         [](TQuoril& q) { return Hex(q.TagBorderColor()); }, "$00654321"},
        {"Spacing", "Spacing = 5", [](TQuoril& q) { return Num(q.Spacing()); }, "5"},
        {"Tags", "Tags = 'a,\"b c\"'", [](TQuoril& q) { return ToUtf8(q.Tags()->DelimitedText()); }, "a,\"b c\""},
        {"TextColor", "TextColor = clBlack", [](TQuoril& q) { return Hex(q.TextColor()); }, "$00000000"},
        {"SpaceAccepts", "SpaceAccepts = False", [](TQuoril& q) { return Bool(q.SpaceAccepts()); }, "False"},
        {"CommaAccepts", "CommaAccepts = False", [](TQuoril& q) { return Bool(q.CommaAccepts()); }, "False"},
        {"SemicolonAccepts", "SemicolonAccepts = False",
         [](TQuoril& q) { return Bool(q.SemicolonAccepts()); }, "False"},
        {"TrimInput", "TrimInput = False", [](TQuoril& q) { return Bool(q.TrimInput()); }, "False"},
        {"NoLeadingSpaceInput", "NoLeadingSpaceInput = False",
         [](TQuoril& q) { return Bool(q.NoLeadingSpaceInput()); }, "False"},
        {"AllowDuplicates", "AllowDuplicates = True", [](TQuoril& q) { return Bool(q.AllowDuplicates()); }, "True"},
        {"MultiLine", "MultiLine = True", [](TQuoril& q) { return Bool(q.MultiLine()); }, "True"},
        {"TagHeight", "TagHeight = 40", [](TQuoril& q) { return Num(q.TagHeight()); }, "40"},
        {"EditorColor", "EditorColor = clSkyBlue", [](TQuoril& q) { return Hex(q.EditorColor()); }, "$00F0CAA6"},
        {"AutoHeight", "AutoHeight = True", [](TQuoril& q) { return Bool(q.AutoHeight()); }, "True"},
        {"MaxHeight", "MaxHeight = 230", [](TQuoril& q) { return Num(q.MaxHeight()); }, "230"},
        {"OnTagClick", "OnTagClick = TagClick", [](TQuoril& q) { return Bool(bool(q.OnTagClick)); }, "True"},
        {"OnTagAdded", "OnTagAdded = Notify", [](TQuoril& q) { return Bool(bool(q.OnTagAdded)); }, "True"},
        {"OnTagRemoved", "OnTagRemoved = Notify", [](TQuoril& q) { return Bool(bool(q.OnTagRemoved)); }, "True"},
        {"OnChange", "OnChange = Notify", [](TQuoril& q) { return Bool(bool(q.OnChange)); }, "True"},
        {"OnRemoveConfirm", "OnRemoveConfirm = RemoveConfirm",
         [](TQuoril& q) { return Bool(bool(q.OnRemoveConfirm)); }, "True"},
        // The base properties the class republishes (TabOrder aside: the only control of a
        // window has tab order 0 whatever is stored).
        {"TabStop", "TabStop = False", [](TQuoril& q) { return Bool(q.TabStop()); }, "False"},
        {"Color", "Color = clRed", [](TQuoril& q) { return Hex(q.Color()); }, "$000000FF"},
        {"Anchors", "Anchors = [akRight, akBottom]", [](TQuoril& q) { return Num(q.Anchors()); }, "12"},
        {"Align", "Align = alClient", [](TQuoril& q) { return Num(static_cast<int>(q.Align())); }, "5"},
        {"Tag", "Tag = 7", [](TQuoril& q) { return Num(q.Tag()); }, "7"},
        {"Cursor", "Cursor = crHandPoint", [](TQuoril& q) { return Num(q.Cursor()); }, "-21"},
        {"Left", "Left = 16", [](TQuoril& q) { return Num(q.Left()); }, "16"},
        {"Top", "Top = 17", [](TQuoril& q) { return Num(q.Top()); }, "17"},
        {"Width", "Width = 289", [](TQuoril& q) { return Num(q.Width()); }, "289"},
        {"Height", "Height = 89", [](TQuoril& q) { return Num(q.Height()); }, "89"},
    };
    return cases;
}

// Each property is stored alone with a value other than its default: it must read back through
// its own getter while every other property keeps its default, which catches a value written
// through the wrong setter.
TEST_F(QuorilStreaming, EveryStoredPropertyReachesItsOwnSetterAndNoOther) {
    const std::vector<StoredCase>& cases = StoredCases();
    Read("");
    std::vector<std::string> defaults;
    for (const StoredCase& c : cases) defaults.push_back(c.get(*quoril));
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].property);
        ASSERT_NE(defaults[i], cases[i].expected) << "the case must store a value other than the default";
        Read(std::string("    ") + cases[i].line + "\n");
        ASSERT_NE(quoril, nullptr);
        for (size_t j = 0; j < cases.size(); ++j) {
            SCOPED_TRACE(cases[j].property);
            EXPECT_EQ(cases[j].get(*quoril), i == j ? cases[i].expected : defaults[j]);
        }
    }
}

// Properties and events of the base classes that the control does not publish are refused, as
// any unknown property is, naming the line.
TEST_F(QuorilStreaming, UnpublishedBasePropertiesAreRefusedNamingTheLine) {
    const char* const unpublished[] = {
        "Visible = False",   "Enabled = False",      "ParentFont = False",  "ClientWidth = 100",
        "ClientHeight = 50", "Font.Name = 'Arial'",  "Font.Height = -20",   "Font.Style = []",
        "OnClick = Notify",  "OnMouseDown = Notify", "OnMouseMove = Notify", "OnMouseUp = Notify",
        "OnKeyDown = Notify", "OnKeyPress = Notify", "OnKeyUp = Notify",    "OnEnter = Notify",
        "OnExit = Notify",
    };
    for (const char* line : unpublished) {
        SCOPED_TRACE(line);
        const std::string property(line, std::string_view(line).find(' '));
        try {
            Read("    Spacing = 4\n    " + std::string(line) + "\n");
            ADD_FAILURE() << "accepted";
        } catch (const EReadError& e) {
            EXPECT_EQ(e.what(), "Line 4: TQuoril has no property '" + property + "'");
        }
    }
}

}  // namespace
}  // namespace quoril
