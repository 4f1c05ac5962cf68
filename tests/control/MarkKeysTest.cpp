// The control's keys as the focus mark sees them: each virtual key the mark uses names its key,
// every other key is none of the mark's, and only Shift, Alt and Ctrl count as modifiers.
#include "control/MarkKeys.h"

#include <gtest/gtest.h>

namespace quoril {
namespace {

TEST(MarkKeys, VirtualKeysNameTheMarksKeys) {
    struct Case {
        const char* name;
        uint16_t vk;
        Key key;
    };
    const Case cases[] = {
        {"Left", VK_LEFT, Key::Left},
        {"Right", VK_RIGHT, Key::Right},
        {"Home", VK_HOME, Key::Home},
        {"End", VK_END, Key::End},
        {"Delete", VK_DELETE, Key::Delete},
        {"Backspace", VK_BACK, Key::Backspace},
        {"Enter", VK_RETURN, Key::Enter},
        {"Space", VK_SPACE, Key::Space},
        {"the Menu key", 0x5D, Key::Menu},
        {"F10", VK_F1 + 9, Key::F10},
        {"Escape", VK_ESCAPE, Key::Escape},
        {"a letter", 'X', Key::Other},
        {"Insert", VK_INSERT, Key::Other},
        {"F9", VK_F1 + 8, Key::Other},
        {"Up", VK_UP, Key::Other},
        {"Tab", VK_TAB, Key::Other},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkKeyOf(c.vk), c.key);
    }
}

TEST(MarkKeys, OnlyShiftAltAndCtrlAreModifiers) {
    struct Case {
        const char* name;
        TShiftState shift;
        KeyModifiers modifiers;
    };
    const Case cases[] = {
        {"none", 0, NoModifier},
        {"Shift", ssShift, ShiftModifier},
        {"Alt", ssAlt, AltModifier},
        {"Ctrl", ssCtrl, ControlModifier},
        {"all three", ssShift | ssAlt | ssCtrl, ShiftModifier | AltModifier | ControlModifier},
        {"mouse buttons", ssLeft | ssRight | ssMiddle, NoModifier},
        {"a double click with Ctrl", ssDouble | ssCtrl, ControlModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(KeyModifiersOf(c.shift), c.modifiers);
    }
}

// The keys as the control hands them to the mark (four tags, the second marked): those the mark
// does not use go on to the control's other keys.
TEST(MarkKeys, TheControlsKeysReachTheMark) {
    struct Case {
        const char* name;
        uint16_t vk;
        TShiftState shift;
        MarkStep expected;
    };
    const Case cases[] = {
        {"a letter goes on to the editor", 'X', 0, {}},
        {"Insert goes on to the paste", VK_INSERT, 0, {}},
        {"mouse buttons held do not count", VK_LEFT, ssLeft, {MarkCommand::Mark, 1}},
        {"Shift+F10", VK_F1 + 9, ssShift, {MarkCommand::Menu, -1}},
        {"Ctrl+Right keeps its meaning", VK_RIGHT, ssCtrl, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MarkKeyStep(MarkKeyOf(c.vk), KeyModifiersOf(c.shift), 2, 4, false), c.expected);
    }
}

}  // namespace
}  // namespace quoril
