// The options the control has beyond the classic one (read-only, a tag limit, no border, a text
// hint, keyboard navigation, right-to-left layout, a paste as typed input, no needless scroll
// bar, the menu item's caption): off on a new control and on the test
// window's, and out of reach of a stored description, which refuses each of them by name.
#include "control/Quoril.h"
#include "platform/Exceptions.h"
#include "platform/FormReader.h"
#include "testapp/mainWin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace quoril {
namespace {

std::string Bool(bool b) { return b ? "True" : "False"; }
std::string Hex(TColor c) {
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(c));
    return text;
}

// One option as a description would name it: the line storing a value other than the default,
// the getter that reads the option back as text, and the text it reads while the option is off.
struct ExtendedOption {
    std::string line;
    std::function<std::string(const TQuoril&)> get;
    std::string off;
};

// Options added beyond the classic control belong here too.
const std::vector<ExtendedOption>& ExtendedOptions() {
    static const std::vector<ExtendedOption> options = {
        {"ReadOnly = True", [](const TQuoril& q) { return Bool(q.ReadOnly()); }, "False"},
        {"MaxTagCount = 3", [](const TQuoril& q) { return std::to_string(q.MaxTagCount()); }, "0"},
        {"BorderStyle = bsNone",
         [](const TQuoril& q) { return q.BorderStyle() == TBorderStyle::bsSingle ? "bsSingle" : "bsNone"; },
         "bsSingle"},
        {"TextHint = 'Type a tag'", [](const TQuoril& q) { return ToUtf8(q.TextHint()); }, ""},
        {"TextHintColor = clRed", [](const TQuoril& q) { return Hex(q.TextHintColor()); }, Hex(clGrayText)},
        {"KeyboardNavigation = True", [](const TQuoril& q) { return Bool(q.KeyboardNavigation()); }, "False"},
        // Right to left under the name of the window's own switch and under the classic one.
        {"RightToLeftLayout = True", [](const TQuoril& q) { return Bool(q.RightToLeftLayout()); }, "False"},
        {"BiDiMode = bdRightToLeft", [](const TQuoril& q) { return Bool(q.RightToLeftLayout()); }, "False"},
        {"PasteAsTyped = True", [](const TQuoril& q) { return Bool(q.PasteAsTyped()); }, "False"},
        {"HideNeedlessScrollBar = True", [](const TQuoril& q) { return Bool(q.HideNeedlessScrollBar()); }, "False"},
        {"OnTagMenuCaption = Quoril1TagMenuCaption",
         [](const TQuoril& q) { return Bool(static_cast<bool>(q.OnTagMenuCaption)); }, "False"},
    };
    return options;
}

// The test window's stored description with `line` added to Quoril1's properties; `lineNumber`
// receives the number the added line has in it.
std::string WindowDescriptionWith(const std::string& line, int& lineNumber) {
    std::string text(StoredFormText());
    const std::string control = "object Quoril1: TQuoril\n";
    const size_t found = text.find(control);
    if (found == std::string::npos) return {};
    const size_t at = found + control.size();
    lineNumber = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<ptrdiff_t>(at), '\n'));
    return text.insert(at, "    " + line + "\n");
}

std::string PropertyName(const std::string& line) { return line.substr(0, line.find(' ')); }

TEST(ExtendedOptions, OffOnANewControlAndOnTheTestWindowAndRefusedByStoredDescriptions) {
    const auto fresh = std::make_unique<TQuoril>(nullptr);
    const auto window = std::make_unique<TForm4>(nullptr);
    ASSERT_NE(window->Quoril1, nullptr);

    // The window reads a description with a line added where the options would go: a property
    // of the classic control is taken there, so a refusal below is the option's own.
    int tagHeightLine = 0;
    const std::string withTagHeight = WindowDescriptionWith("TagHeight = 23", tagHeightLine);
    ASSERT_FALSE(withTagHeight.empty()) << "the window's description holds Quoril1";
    EXPECT_EQ(TForm4(nullptr, withTagHeight).Quoril1->TagHeight(), 23);

    for (const ExtendedOption& option : ExtendedOptions()) {
        SCOPED_TRACE(option.line);
        EXPECT_EQ(option.get(*fresh), option.off) << "a new control";
        EXPECT_EQ(option.get(*window->Quoril1), option.off) << "the test window's control";

        int lineNumber = 0;
        const std::string description = WindowDescriptionWith(option.line, lineNumber);
        try {
            TForm4 variant(nullptr, description);
            ADD_FAILURE() << "accepted, and read back as " << option.get(*variant.Quoril1);
        } catch (const EReadError& e) {
            EXPECT_EQ(e.what(), "Line " + std::to_string(lineNumber) + ": TQuoril has no property '" +
                                    PropertyName(option.line) + "'");
        }
    }
}

}  // namespace
}  // namespace quoril
