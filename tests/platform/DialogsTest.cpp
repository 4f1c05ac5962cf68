/*
 * Tests MessageBoxW in two ways: with a hook installed, where the test's callback receives the
 * call and supplies the answer, and with a real QMessageBox on screen. A real box blocks its
 * caller until it is answered, so those tests go through RunBox. Its timer fires while the box is
 * open, copies what the box shows into a ShownBox, and then runs the test's action, which clicks a
 * button or closes the box. Each test then compares that copy, the returned ID code, or both with
 * what the flags passed in should give.
 */
#include "platform/Dialogs.h"
#include "platform/Forms.h"
#include "platform/QtEmbed.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace quoril {
namespace {

class DialogsTest : public ::testing::Test {
protected:
    // The hook is set through a free function and so outlives the fixture object. Left in place,
    // it would answer the calls of later tests that expect a real box, through a lambda whose
    // captured locals are gone.
    void TearDown() override { SetMessageBoxHook(nullptr); }
};

TEST_F(DialogsTest, HookReceivesTheCallAndAnswers) {
    // Stays empty unless the hook runs, so has_value() below tells a call that never reached the
    // hook from one with wrong arguments.
    std::optional<MessageBoxCall> seen;
    SetMessageBoxHook([&](const MessageBoxCall& call) {
        seen = call;
        return IDNO;
    });
    const int answer = MessageBoxW(nullptr, u"Remove tag \"red\"?", u"Quoril Test Project", MB_ICONQUESTION | MB_YESNO);
    EXPECT_EQ(answer, IDNO);
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(seen->owner, nullptr);
    EXPECT_EQ(seen->text, u"Remove tag \"red\"?");
    EXPECT_EQ(seen->caption, u"Quoril Test Project");
    // The flags must arrive combined and unchanged: MB_ICONQUESTION is 0x20 and MB_YESNO is 0x04,
    // which together give 0x24.
    EXPECT_EQ(seen->type, 0x24u);
}

/// What a real box showed, read while it is open.
struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool modal = false;
    // Kept only to compare addresses; ShownBox does not own the widget.
    QWidget* parent = nullptr;
};

/// Waits for the modal message box, records it, then acts on it (clicks a button, presses a
/// key). Gives up (closing whatever is modal) after a few seconds so that a fault cannot hang
/// the suite.
std::optional<ShownBox> RunBox(const std::function<int()>& show, const std::function<void(QMessageBox*)>& act,
                               int* answer) {
    std::optional<ShownBox> shown;
    // Has no parent, so RunBox deletes it itself once show() has returned. That also ends the
    // connection, whose lambda refers to locals of this function.
    auto* poll = new QTimer;
    int attempts = 0;
    QObject::connect(poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box) {
            // Everything is copied before act() runs, because answering the box ends it and the
            // pointer must not be read afterwards. defaultButton() may be null, which is recorded
            // as NoButton.
            shown = ShownBox{box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
                             box->defaultButton() ? box->standardButton(box->defaultButton()) : QMessageBox::NoButton,
                             box->isModal(), box->parentWidget()};
            // Stopped before acting, so that a further tick during the click or close cannot
            // record the box or act on it a second time.
            poll->stop();
            act(box);
        } else if (++attempts > 500) {
            // Ticks come every 10 ms, so the 501st miss falls after roughly five seconds. Closing
            // the modal widget lets a blocked show() return; `shown` stays empty and the caller's
            // has_value() assertion reports it.
            poll->stop();
            if (modal) modal->close();
        }
    });
    // Must be started before show(), which does not return until the box is answered.
    poll->start(10);
    *answer = show();
    delete poll;
    return shown;
}

void ClickButton(QMessageBox* box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

TEST_F(DialogsTest, RealBoxShowsQuestionWithYesAndNoAndAnswersYes) {
    int answer = 0;
    const auto shown = RunBox(
        [] { return MessageBoxW(nullptr, u"Remove tag \"a&b\"?", u"Quoril Test Project", MB_ICONQUESTION | MB_YESNO); },
        [](QMessageBox* box) { ClickButton(box, QMessageBox::Yes); }, &answer);
    ASSERT_TRUE(shown.has_value()) << "no message box appeared";
    EXPECT_EQ(shown->title, QStringLiteral("Quoril Test Project"));
    EXPECT_EQ(shown->text, QStringLiteral("Remove tag \"a&b\"?"));
    EXPECT_EQ(shown->icon, QMessageBox::Question);
    EXPECT_EQ(shown->buttons, QMessageBox::Yes | QMessageBox::No);
    // No default button is named in the flags, so the first one, Yes, is expected to be the
    // default.
    EXPECT_EQ(shown->defaultButton, QMessageBox::Yes);
    EXPECT_TRUE(shown->modal);
    EXPECT_EQ(answer, IDYES);
}

TEST_F(DialogsTest, RealBoxBelongsToTheOwnersWindow) {
    TForm form(nullptr);
    form.SetCaption(u"Owner");
    // Creates the form's widget without showing the form, so that there is a window for the box to
    // belong to.
    form.HandleNeeded();
    int answer = 0;
    const auto shown = RunBox([&] { return MessageBoxW(&form, u"text", u"title", MB_OK); },
                              [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); }, &answer);
    ASSERT_TRUE(shown.has_value()) << "no message box appeared";
    ASSERT_NE(WidgetOf(&form), nullptr);
    // The parent is the top-level window around the owner's widget, which window() finds by
    // walking up from it.
    EXPECT_EQ(shown->parent, WidgetOf(&form)->window());
    EXPECT_EQ(answer, IDOK);

    const auto ownerless = RunBox([] { return MessageBoxW(nullptr, u"text", u"title", MB_OK); },
                                  [](QMessageBox* box) { ClickButton(box, QMessageBox::Ok); }, &answer);
    ASSERT_TRUE(ownerless.has_value());
    EXPECT_EQ(ownerless->parent, nullptr);
}

// Each row opens one real box, presses `press` and expects `answer`. The rows vary the button
// pressed as well as the flags, so an implementation that returned the same ID every time would
// fail.
TEST_F(DialogsTest, RealBoxMapsIconsButtonsAndAnswers) {
    struct Case {
        const char* name;
        uint32_t type;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {"InformationOk", MB_ICONINFORMATION | MB_OK, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok, IDOK},
        {"QuestionNo", MB_ICONQUESTION | MB_YESNO, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::No, IDNO},
        {"WarningYesNoCancel", MB_ICONWARNING | MB_YESNOCANCEL, QMessageBox::Warning,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Cancel, IDCANCEL},
        {"ErrorOkCancel", MB_ICONERROR | MB_OKCANCEL, QMessageBox::Critical, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok, IDOK},
        {"NoIcon", MB_OK, QMessageBox::NoIcon, QMessageBox::Ok, QMessageBox::Ok, IDOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answer = 0;
        const auto shown = RunBox([&] { return MessageBoxW(nullptr, u"text", u"title", c.type); },
                                  [&](QMessageBox* box) { ClickButton(box, c.press); }, &answer);
        ASSERT_TRUE(shown.has_value()) << "no message box appeared";
        EXPECT_EQ(shown->icon, c.icon);
        EXPECT_EQ(shown->buttons, c.buttons);
        EXPECT_EQ(answer, c.answer);
    }
}

// Closing gives the answer of the button that declines: IDCANCEL where the box has a Cancel
// button, and IDNO for a plain Yes/No box, which has none.
TEST_F(DialogsTest, ClosingTheBoxAnswersNoOrCancel) {
    struct Case {
        const char* name;
        uint32_t type;
        int answer;
    };
    const Case cases[] = {{"YesNo", MB_YESNO, IDNO}, {"YesNoCancel", MB_YESNOCANCEL, IDCANCEL}, {"OkCancel", MB_OKCANCEL, IDCANCEL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int answer = 0;
        const auto shown = RunBox([&] { return MessageBoxW(nullptr, u"text", u"title", c.type); },
                                  [](QMessageBox* box) { box->close(); }, &answer);
        ASSERT_TRUE(shown.has_value()) << "no message box appeared";
        EXPECT_EQ(answer, c.answer);
    }
}

}  // namespace
}  // namespace quoril
