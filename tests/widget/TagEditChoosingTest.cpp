// Choosing tags as the user meets it: suggestions from a QCompleter while typing, tags limited to
// the completer's entries, a QValidator, a maximum length, and every refusal told with its reason
// while the refused text stays in the editor.
#include <quoril/TagEdit.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCompleter>
#include <QContextMenuEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListView>
#include <QRegularExpressionValidator>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using quoril::TagEdit;

// Results are compared as std::string where a failure should print readable text, not a list of
// QChar values.
std::string Text(const QString& s) { return s.toStdString(); }
std::string Joined(const QStringList& list) { return Text(list.join(u',')); }

// The order matters: suggestions are expected in list order. "ap" begins two entries; "a" begins
// three when case is ignored and two when it counts, since "Avocado" is the one entry with a
// capital.
const QStringList kFruit = {"apple", "apricot", "Avocado", "banana", "blueberry", "cherry"};

/// A shown window with one TagEdit and the focus in it.
class Field {
public:
    // Both widgets are made without a parent; adding them to a layout already installed on the
    // window reparents them to it. The window must be shown and active before the focus is set,
    // because Press and Type send their keys to whatever widget has the focus.
    Field() : edit(new TagEdit), other(new QLineEdit) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addStretch();
        window.resize(360, 240);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        edit->setFocus();
        // Each refusal becomes one string, such as "12:InvalidTag", so a test can compare text,
        // reason and order in a single check. With the edit as context object, the connection ends
        // with the edit, so the captured pointer is not used after that.
        QObject::connect(edit, &TagEdit::tagRejected, edit, [this](const QString& text, TagEdit::RejectReason reason) {
            rejected.push_back(Text(text) + ":" + QMetaEnum::fromType<TagEdit::RejectReason>().valueToKey(reason));
        });
    }
    /// A key as the user presses it, to whatever has the keyboard.
    static void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // An open popup of type Qt::Popup, such as a menu, comes before the focus widget because
        // Qt gives it the keyboard. A suggestion popup that is no Qt::Popup does not count here,
        // so its keys go to the focus widget.
        QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
        QTest::keyClick(target, key, modifiers);
    }
    // Characters outside Latin-1 have no value in toLatin1, so such text cannot be typed this way;
    // the input method tests send it through Commit instead.
    static void Type(const QString& text) {
        for (const QChar c : text) {
            // Looked up again for each character, since the one before may have opened a popup or
            // moved the focus.
            QWidget* target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : QApplication::focusWidget();
            QTest::keyClick(target, c.toLatin1());
        }
    }
    /// The popup's current suggestion; empty when none is (the typed text is).
    static QString Current(QCompleter& completer) { return completer.popup()->currentIndex().data().toString(); }
    // Finds the line edit by visibility, so it gives null while no editor is shown. Callers that
    // use the result directly have to know that an editor is open.
    QLineEdit* Editor() const {
        for (QLineEdit* line : edit->findChildren<QLineEdit*>())
            if (line->isVisible()) return line;
        return nullptr;
    }
    // No visible editor and an editor without text both give an empty string here. A test that
    // must tell them apart checks Editor() for null as well.
    QString EditorText() const { return Editor() ? Editor()->text() : QString(); }
    /// The suggestions the popup shows, in order; empty when it is closed.
    QStringList Offered(QCompleter& completer) const {
        // Reads the popup's own model, which holds the completer's matches, and leaves out the
        // rows hidden in the view. A row count alone would include suggestions that the user
        // cannot see.
        QStringList shown;
        // isRowHidden belongs to QListView and not to QAbstractItemView, hence the cast. A popup
        // of another view type gives an empty list, as a closed one does.
        auto* popup = qobject_cast<QListView*>(completer.popup());
        if (!popup || !popup->isVisible()) return shown;
        QAbstractItemModel* model = popup->model();
        for (int row = 0; row < model->rowCount(); ++row)
            if (!popup->isRowHidden(row)) shown << model->index(row, 0).data().toString();
        return shown;
    }

    std::vector<std::string> rejected;  // first: it outlives the window, whose end moves the focus
    QWidget window;
    // Owned by the window through its layout, as is the field below; neither may be deleted by a
    // test.
    TagEdit* edit;
    QLineEdit* other;  // the next field, for Tab and clicks elsewhere
};

// ---- Suggestions -------------------------------------------------------------------------------

TEST(TagEditSuggestions, TypedTextAndTheCompletersSettingsDecideWhatIsOffered) {
    struct Case {
        const char* name;
        QStringList tags;  // already in the list
        bool duplicates;
        Qt::MatchFlags filter;
        Qt::CaseSensitivity caseSensitivity;
        const char* typed;
        QStringList offered;
    };
    // With "APPLE" in the list, "ap" matches apple and apricot, and apple is left out although its
    // case differs, so only apricot is offered. When both are tags already, the matches still
    // exist but none can be shown, and the popup must stay closed rather than open empty.
    const Case cases[] = {
        {"prefix, any case", {}, false, Qt::MatchStartsWith, Qt::CaseInsensitive, "a", {"apple", "apricot", "Avocado"}},
        {"a longer prefix", {}, false, Qt::MatchStartsWith, Qt::CaseInsensitive, "apr", {"apricot"}},
        {"case sensitive", {}, false, Qt::MatchStartsWith, Qt::CaseSensitive, "A", {"Avocado"}},
        {"contains", {}, false, Qt::MatchContains, Qt::CaseInsensitive, "rr", {"blueberry", "cherry"}},
        {"tags in the list are not offered", {"APPLE"}, false, Qt::MatchStartsWith, Qt::CaseInsensitive, "ap", {"apricot"}},
        {"unless duplicates are on", {"apple"}, true, Qt::MatchStartsWith, Qt::CaseInsensitive, "ap", {"apple", "apricot"}},
        {"nothing left to offer: no popup", {"apple", "apricot"}, false, Qt::MatchStartsWith, Qt::CaseInsensitive, "ap", {}},
        {"no match: no popup", {}, false, Qt::MatchStartsWith, Qt::CaseInsensitive, "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        // Declared after the field, so it is destroyed first, while the edit still has it set. The
        // widget has to cope with its completer going away before it does.
        QCompleter completer(kFruit);
        completer.setFilterMode(c.filter);
        completer.setCaseSensitivity(c.caseSensitivity);
        f.edit->setDuplicatesEnabled(c.duplicates);
        f.edit->setTags(c.tags);
        f.edit->setCompleter(&completer);
        EXPECT_EQ(f.edit->completer(), &completer);
        Field::Type(c.typed);
        QApplication::processEvents();  // the popup's window shows and takes its activation
        EXPECT_EQ(f.Offered(completer), c.offered);
        EXPECT_EQ(f.EditorText(), QString(c.typed)) << "the typed text stays in the editor";
        // Showing a popup can take the focus from the editor, and a lost focus turns typed text
        // into a tag. Unchanged tags and no refusal show that this did not happen.
        EXPECT_TRUE(f.edit->tags() == c.tags && f.rejected.empty()) << "the popup ended nothing";
    }
}

TEST(TagEditSuggestions, APickedSuggestionBecomesATagAtOnce) {
    // The three ways of picking must end in the same state. "ap" leaves apple in row 0 and apricot
    // in row 1, and each way aims at row 1, so a pick that simply took the first match would fail.
    enum Pick { DownEnter, DownTab, Click };
    for (const Pick pick : {DownEnter, DownTab, Click}) {
        SCOPED_TRACE(pick);
        Field f;
        QCompleter completer(kFruit);
        f.edit->setCompleter(&completer);
        Field::Type("ap");
        QAbstractItemView* popup = completer.popup();
        ASSERT_TRUE(popup->isVisible());
        if (pick == Click) {
            const QModelIndex second = popup->model()->index(1, 0);
            // An item view gets its mouse events through its viewport, and visualRect is in
            // viewport coordinates, so the click goes there and not to the popup itself.
            QTest::mouseClick(popup->viewport(), Qt::LeftButton, {}, popup->visualRect(second).center());
        } else {
            // The first Down goes from the typed text to apple, the second to apricot.
            Field::Press(Qt::Key_Down);
            Field::Press(Qt::Key_Down);
            Field::Press(pick == DownEnter ? Qt::Key_Return : Qt::Key_Tab);
        }
        EXPECT_EQ(f.edit->tags(), QStringList{"apricot"});
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(f.EditorText(), QString()) << "the editor is ready for the next tag";
        EXPECT_EQ(QApplication::focusWidget(), f.edit) << "Tab in the popup picks; it moves no focus";
    }
}

TEST(TagEditSuggestions, EscapeClosesThePopupFirstAndEnterOrADelimiterEndTheTagAsTyped) {
    Field f;
    QCompleter completer(kFruit);
    f.edit->setCompleter(&completer);
    // With two matches the popup is open, so the first Escape has something to close before it can
    // reach the text.
    Field::Type("ap");
    Field::Press(Qt::Key_Escape);
    EXPECT_FALSE(completer.popup()->isVisible());
    EXPECT_EQ(f.EditorText(), QString("ap")) << "the first Escape closes the popup only";
    Field::Press(Qt::Key_Escape);
    EXPECT_EQ(f.EditorText(), QString()) << "the second discards the typed text";
    // EditorText is empty for a missing editor too, so the check above alone would also pass if
    // the second Escape had closed the editor.
    ASSERT_NE(f.Editor(), nullptr) << "the keys stay in the editor";
    EXPECT_TRUE(f.edit->tags().isEmpty());

    // Typing after an Escape opens the popup again: closing it holds for that moment and does not
    // switch suggestions off.
    Field::Type("apr");
    ASSERT_TRUE(completer.popup()->isVisible());
    Field::Press(Qt::Key_Return);  // no suggestion current: the tag as typed
    // "ban" still matches banana when the comma arrives, but nothing was stepped to, so the tag is
    // "ban" and not the suggestion.
    Field::Type("ban,");           // a delimiter with the popup open: as typed too
    EXPECT_EQ(f.edit->tags(), (QStringList{"apr", "ban"}));
    EXPECT_FALSE(completer.popup()->isVisible());
}

TEST(TagEditSuggestions, UpAndDownStepThroughTheShownSuggestionsAsTheCompleterWouldThroughThemAll) {
    struct Case {
        const char* name;
        QStringList tags;  // hidden rows among apple, apricot, Avocado, which "a" begins
        bool wrap;
        // Keys and expected suggestions run in parallel: entry i of the next field is what must be
        // current after key i, so both lists need the same length.
        std::vector<Qt::Key> keys;
        std::vector<const char*> current;  // after each key; "" for the typed text
    };
    // The typed text is one stop in the circle when wrapping is on. With apple and avocado hidden,
    // Down goes to apricot, Down again to the typed text, Up back to apricot, Up to the typed
    // text. Without wrapping a key at either end changes nothing: with apricot hidden, a third
    // Down stays on Avocado, and Up from apple stays on apple instead of returning to the typed
    // text.
    const Case cases[] = {
        {"hidden rows at both ends", {"apple", "avocado"}, true, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up},
         {"apricot", "", "apricot", ""}},
        {"a hidden row between", {"apricot"}, true, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
         {"apple", "Avocado", "", "apple"}},
        {"up from the typed text to the last shown", {"AVOCADO"}, true, {Qt::Key_Up, Qt::Key_Up, Qt::Key_Up},
         {"apricot", "apple", ""}},
        {"without wrapping the ends hold", {"apricot"}, false,
         {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up}, {"apple", "Avocado", "Avocado", "apple", "apple"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.edit->setTags(c.tags);
        QCompleter completer(kFruit);
        completer.setCaseSensitivity(Qt::CaseInsensitive);
        completer.setWrapAround(c.wrap);
        f.edit->setCompleter(&completer);
        Field::Type("a");
        ASSERT_TRUE(completer.popup()->isVisible());
        for (size_t i = 0; i < c.keys.size(); ++i) {
            Field::Press(c.keys[i]);
            EXPECT_EQ(Text(Field::Current(completer)), c.current[i]) << "after key " << i;
        }
        EXPECT_EQ(f.EditorText(), QString("a")) << "stepping leaves the typed text";
    }

    // Enter picks the suggestion stepped to, never a hidden row.
    Field f;
    // The hidden row comes first here, so one Down must pass over it to apricot. Had it landed on
    // apple, Enter would pick a duplicate, which the check for refusals below would show.
    f.edit->setTags({"apple"});
    QCompleter completer(kFruit);
    completer.setCaseSensitivity(Qt::CaseInsensitive);
    f.edit->setCompleter(&completer);
    Field::Type("a");
    Field::Press(Qt::Key_Down);
    Field::Press(Qt::Key_Return);
    EXPECT_EQ(f.edit->tags(), (QStringList{"apple", "apricot"}));
    EXPECT_TRUE(f.rejected.empty());
}

TEST(TagEditSuggestions, ThePopupNeverTakesTheKeyboardAndItsKeysAreCarriedOutByTheWidget) {
    Field f;
    QStringList words;
    // Zero-padded to two digits, w00 to w39: enough rows for the popup to have pages, and exactly
    // ten of them, w30 to w39, begin with "w3".
    for (int i = 0; i < 40; ++i) words << QString("w%1").arg(i, 2, 10, QChar('0'));
    QCompleter completer(words);
    f.edit->setCompleter(&completer);
    QWindow* window = f.window.windowHandle();
    // Created once the window is active, so the window's own activation is not counted, and before
    // the first key, so one caused by the popup would be.
    QSignalSpy activations(qApp, &QGuiApplication::focusWindowChanged);

    Field::Type("w");
    // Activation changes may arrive through the event loop; without this the focus checks could
    // pass before a change had been delivered.
    QApplication::processEvents();
    QAbstractItemView* popup = completer.popup();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_EQ(QGuiApplication::focusWindow(), window) << "the popup's window took no activation";
    EXPECT_EQ(QApplication::focusWidget(), f.edit);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "nothing grabs the keyboard";

    // Page Down and Page Up move by the view's pages; the keys reach the widget, as the
    // keyboard stays with it.
    Field::Press(Qt::Key_Down);
    // Fixes the starting row at 0, on which the comparisons of rows below rest.
    ASSERT_EQ(Field::Current(completer), QString("w00"));
    Field::Press(Qt::Key_PageDown);
    const int paged = popup->currentIndex().row();
    // How many rows make a page depends on the view's size and style, so only the direction is
    // checked, and that the step was longer than a single Down.
    EXPECT_GT(paged, 1);
    Field::Press(Qt::Key_PageUp);
    EXPECT_LT(popup->currentIndex().row(), paged);

    // Typing goes on with the popup open, and filters it.
    Field::Type("3");
    // The prefix is now "w3", which leaves w30 to w39.
    EXPECT_EQ(f.Offered(completer).size(), 10);
    EXPECT_EQ(f.EditorText(), QString("w3"));

    // Tab with no suggestion current leaves as Tab does: the typed text becomes a tag.
    Field::Press(Qt::Key_Tab);
    EXPECT_EQ(f.edit->tags(), QStringList{"w3"});
    EXPECT_EQ(QApplication::focusWidget(), f.other);
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(activations.count(), 0) << "the keyboard never left the window";
}

TEST(TagEditSuggestions, ThePopupClosesWhereAPopupWould) {
    struct Case {
        const char* name;
        std::function<void(Field&)> act;
        // Read together with the tags: either the text has become a tag and the editor is empty,
        // or the text is still there and no tag was made. Closing the popup must neither lose the
        // text nor pick a suggestion.
        QString editor;  // the typed text after it: the focus leaving makes it a tag
        QStringList tags;
    };
    // Moving the focus to another field or hiding the widget ends the tag. Another window becoming
    // active, or a menu opening, also takes the keyboard but leaves "ap" being typed, so the
    // widget must tell these kinds of focus loss apart.
    const Case cases[] = {
        {"a click on another field", [](Field& f) {
             QTest::mouseClick(f.other, Qt::LeftButton, {}, f.other->rect().center());
         }, "", {"ap"}},
        {"a click where the editor is", [](Field& f) {
             // Near the right edge at half height, in the widget's own area, so this click closes
             // the popup without the focus moving to another field.
             QTest::mouseClick(f.edit, Qt::LeftButton, {}, QPoint(f.edit->width() - 4, f.edit->height() / 2));
         }, "ap", {}},
        {"the program moving the focus", [](Field& f) { f.other->setFocus(); }, "", {"ap"}},
        {"another window taking the keyboard", [](Field& f) {
             // The Qt::Window flag makes it a window of its own despite the parent, and the parent
             // deletes it with the field.
             auto* dialog = new QWidget(&f.window, Qt::Window);
             dialog->show();
             dialog->activateWindow();
             (void)QTest::qWaitForWindowActive(dialog);
         }, "ap", {}},
        {"the widget hidden, the focus going with it", [](Field& f) { f.edit->hide(); }, "", {"ap"}},
        {"Escape", [](Field&) { Field::Press(Qt::Key_Escape); }, "ap", {}},
        {"the field's menu opening from the keyboard", [](Field& f) {
             // sendEvent returns after the event is handled and the next line needs the menu open
             // by then, so the widget has to show the menu without waiting for it to close.
             QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), f.edit->mapToGlobal(QPoint()));
             QApplication::sendEvent(f.edit, &asked);
             ASSERT_NE(QApplication::activePopupWidget(), nullptr);
             QApplication::activePopupWidget()->close();
         }, "ap", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        QCompleter completer(kFruit);
        f.edit->setCompleter(&completer);
        Field::Type("ap");
        ASSERT_TRUE(completer.popup()->isVisible());
        c.act(f);
        // Lets pending focus and window events arrive before the popup and the tags are looked at.
        QApplication::processEvents();
        EXPECT_FALSE(completer.popup()->isVisible());
        // Asked of the widget and not through Editor(), which finds visible line edits only, while
        // one of the cases hides the whole widget.
        EXPECT_EQ(f.edit->editText(), c.editor);
        EXPECT_EQ(f.edit->tags(), c.tags);
    }
}

TEST(TagEditSuggestions, TheCompletersPopupIsPutBackAsItWasWhenTheWidgetLetsItGo) {
    enum Release { AnotherCompleter, NoCompleter, WidgetGone };
    for (const Release release : {AnotherCompleter, NoCompleter, WidgetGone}) {
        SCOPED_TRACE(release);
        // Declared outside the block that holds the field, so completer and popup outlive the
        // widget and can be inspected after it is gone. For WidgetGone the end of that block is
        // the whole release.
        QCompleter completer(kFruit);
        QAbstractItemView* popup = completer.popup();
        // Taken before the widget has seen the completer, as the state that must come back.
        const Qt::WindowFlags flags = popup->windowFlags();
        {
            Field f;
            f.edit->setCompleter(&completer);
            Field::Type("ap");
            ASSERT_TRUE(popup->isVisible());
            // Shows that the widget does change the flags while it uses the popup; otherwise
            // finding them equal at the end would prove nothing.
            ASSERT_NE(popup->windowFlags(), flags);
            if (release == AnotherCompleter) {
                // Lives only in this branch, so it is destroyed while the edit still has it set,
                // after the first completer has been let go.
                QCompleter another(kFruit);
                f.edit->setCompleter(&another);
            } else if (release == NoCompleter) {
                f.edit->setCompleter(nullptr);
            }
        }
        EXPECT_FALSE(popup->isVisible());
        EXPECT_EQ(popup->windowFlags(), flags);
        EXPECT_FALSE(popup->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    // A model set on the completer makes its popup a Qt::Popup again: the next showing is
    // the widget's all the same.
    Field f;
    QCompleter completer(kFruit);
    f.edit->setCompleter(&completer);
    Field::Type("ap");
    Field::Press(Qt::Key_Escape);
    // Declared after the completer, which does not own it, so the model goes first when the test
    // ends.
    QStringListModel model(QStringList{"apple", "apricot"});
    completer.setModel(&model);
    QSignalSpy activations(qApp, &QGuiApplication::focusWindowChanged);
    // Escape left "ap" in the editor, so this makes it "apr", which matches apricot alone in the
    // new model.
    Field::Type("r");
    QApplication::processEvents();
    EXPECT_EQ(f.Offered(completer), QStringList{"apricot"});
    EXPECT_EQ(activations.count(), 0);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// ---- Known tags, validation, length: every refusal told -----------------------------------------

/// Lower-case letters only; upper case is Intermediate and fixup lowers it.
class LowerCaseValidator : public QValidator {
public:
    // Decides at the first character that is not a lower-case letter. "Abc" is Intermediate at its
    // A, so it can be typed and is settled when the tag ends; "ab1" is Invalid at the digit, so
    // that keystroke is refused. Empty text is Intermediate, which lets the editor be cleared but
    // is no acceptable tag.
    State validate(QString& text, int&) const override {
        for (const QChar c : text) {
            if (c.isUpper()) return Intermediate;
            if (!c.isLower()) return Invalid;
        }
        return text.isEmpty() ? Intermediate : Acceptable;
    }
    void fixup(QString& text) const override { text = text.toLower(); }
};

TEST(TagEditRules, KeystrokesTheValidatorCallsInvalidAreRefusedAndOnlyAcceptableTextBecomesATag) {
    struct Case {
        const char* typed;  // then Enter
        const char* tags;
        const char* editor;  // what stays
        std::vector<std::string> rejected;
    };
    // In "ab1c" the digit would make "ab1", which is Invalid, so the text stays "ab" and the c
    // makes it "abc". The empty refusal lists matter as well: a refused keystroke emits no
    // tagRejected, which is kept for text that was to become a tag.
    const Case cases[] = {
        {"abc", "abc", "", {}},
        {"ab1c", "abc", "", {}},            // the digit is refused as a line edit refuses it
        {"Abc", "abc", "", {}},             // Intermediate while typed, fixed up when ended
        {"ab-", "ab", "", {}},               // '-' refused
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Field f;
        LowerCaseValidator validator;
        f.edit->setValidator(&validator);
        EXPECT_EQ(f.edit->validator(), &validator);
        Field::Type(c.typed);
        Field::Press(Qt::Key_Return);
        EXPECT_EQ(Joined(f.edit->tags()), c.tags);
        EXPECT_EQ(Text(f.EditorText()), c.editor);
        EXPECT_EQ(f.rejected, c.rejected);
    }

    // A validator that leaves text Intermediate after fixup refuses it, and the text stays.
    Field f;
    // "12" is the beginning of a match and so Intermediate. This validator has no fixup of its own
    // and the inherited one changes nothing, so Enter cannot make the text acceptable.
    QRegularExpressionValidator digits(QRegularExpression("[0-9]{3}"));
    f.edit->setValidator(&digits);
    Field::Type("12");
    Field::Press(Qt::Key_Return);
    EXPECT_TRUE(f.edit->tags().isEmpty());
    EXPECT_EQ(f.EditorText(), QString("12"));
    EXPECT_EQ(f.Editor()->selectedText(), QString("12")) << "selected, to be corrected or typed over";
    EXPECT_EQ(f.rejected, std::vector<std::string>{"12:InvalidTag"});
    // A screen reader reads the editor as the user sees it: the refused text still there.
    QAccessibleInterface* editor = QAccessible::queryAccessibleInterface(f.Editor());
    // Both pointers are checked before use, since Qt may give no interface for an object, or one
    // without text.
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor->textInterface(), nullptr);
    EXPECT_EQ(editor->textInterface()->text(0, editor->textInterface()->characterCount()), QString("12"));
    // Were the refused text not selected, the 3 would complete it to "123" and the 4 and 5 would
    // be refused, giving the tag "123" instead of "345".
    Field::Type("345");
    Field::Press(Qt::Key_Return);
    EXPECT_EQ(f.edit->tags(), QStringList{"345"}) << "typing replaced the selected refused text";
}

TEST(TagEditRules, EachRefusalIsToldOnceWithItsReasonAndTheTypedTextStays) {
    struct Case {
        const char* name;
        const char* typed;  // then Enter
        std::string told;
    };
    // Blanks are trimmed before the refusal is told, so its text is empty. "Red" differs from the
    // tag "red" only in case and still counts as a duplicate.
    const Case cases[] = {
        {"blanks alone", "   ", ":EmptyTag"},
        {"a duplicate", "Red", "Red:DuplicateTag"},
        {"not a known tag", "purple", "purple:UnknownTag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.edit->setTags({"red"});
        f.edit->setMaximumTagLength(8);
        // "red" is among the known tags, so "Red" can fail for being a duplicate and for no other
        // reason; "purple" is neither in the list nor known.
        QCompleter completer(QStringList{"red", "green", "blue", "abcdefghi"});
        completer.setCaseSensitivity(Qt::CaseInsensitive);
        f.edit->setCompleter(&completer);
        f.edit->setCompletionsOnly(true);
        f.edit->setLeadingSpaceIgnored(false);  // blanks type into the editor
        // With the comma as the one delimiter, a blank is text and does not end the tag.
        f.edit->setDelimiters(TagEdit::Comma);
        Field::Type(c.typed);
        // Drops whatever typing may have told, so that the count below is that of Enter alone.
        f.rejected.clear();
        if (QApplication::activePopupWidget()) Field::Press(Qt::Key_Escape);
        Field::Press(Qt::Key_Return);
        // An assertion and not an expectation, because front() on an empty vector is undefined.
        ASSERT_EQ(f.rejected.size(), 1u);
        EXPECT_EQ(f.rejected.front(), c.told);
        EXPECT_EQ(f.edit->tags(), QStringList{"red"});
    }

    // Too long: typing stops at the limit, so only a picked suggestion can be; it stays too.
    {
        Field f;
        f.edit->setTags({"red"});
        f.edit->setMaximumTagLength(8);
        // Nine characters against a limit of eight.
        QCompleter completer(QStringList{"abcdefghi"});
        f.edit->setCompleter(&completer);
        Field::Type("abc");
        ASSERT_TRUE(completer.popup()->isVisible());
        Field::Press(Qt::Key_Down);
        Field::Press(Qt::Key_Return);
        EXPECT_EQ(f.rejected, std::vector<std::string>{"abcdefghi:TagTooLong"});
        // The whole suggestion is put in the editor, past the limit and not cut to it, so the user
        // sees exactly what was refused.
        EXPECT_EQ(f.EditorText(), QString("abcdefghi"));
        EXPECT_EQ(f.edit->tags(), QStringList{"red"});
    }

    // The list full, told as such.
    Field f;
    // One tag already fills the list, so "green", which breaks no other rule, is refused for the
    // count.
    f.edit->setMaximumTagCount(1);
    f.edit->setTags({"red"});
    Field::Type("green");
    Field::Press(Qt::Key_Return);
    EXPECT_EQ(f.rejected, std::vector<std::string>{"green:TagLimitReached"});
    EXPECT_EQ(f.EditorText(), QString("green"));
}

TEST(TagEditRules, CompletionsOnlyHoldsForTypedPastedAndPickedTags) {
    struct Case {
        const char* name;
        Qt::CaseSensitivity caseSensitivity;
        const char* clipboard;
        const char* tags;
        std::vector<std::string> rejected;
    };
    // "green, purple,Blue" is split at the commas and the blank before purple is dropped. Blue is
    // known through "blue" when case is ignored, yet becomes a tag as it was pasted. In the last
    // case the second green is a duplicate of the first from the same paste, so each piece is
    // judged against the tags added just before it.
    const Case cases[] = {
        {"known and unknown pieces", Qt::CaseInsensitive, "green, purple,Blue", "green,Blue", {"purple:UnknownTag"}},
        {"case counts when the completer says so", Qt::CaseSensitive, "green,Blue", "green", {"Blue:UnknownTag"}},
        {"each refused piece told in order", Qt::CaseInsensitive, "x,green,green,y", "green",
         {"x:UnknownTag", "green:DuplicateTag", "y:UnknownTag"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        QCompleter completer(QStringList{"red", "green", "blue"});
        completer.setCaseSensitivity(c.caseSensitivity);
        f.edit->setCompleter(&completer);
        f.edit->setCompletionsOnly(true);
        QApplication::clipboard()->setText(c.clipboard);
        f.edit->paste();
        EXPECT_EQ(Joined(f.edit->tags()), c.tags);
        EXPECT_EQ(f.rejected, c.rejected);
    }

    // A suggestion picked from a model that changed since: the model is read again.
    Field f;
    // Declared before the completer, which uses it without owning it, so it outlives the
    // completer.
    QStringListModel model(QStringList{"red"});
    QCompleter completer(&model);
    f.edit->setCompleter(&completer);
    f.edit->setCompletionsOnly(true);
    Field::Type("red");
    // Closes the popup so that Return ends the typed "red" and has no suggestion to deal with.
    Field::Press(Qt::Key_Escape);
    Field::Press(Qt::Key_Return);
    // Resets the model while the completer is in use. "rose" was unknown when the completer was
    // set, so a list of known tags copied at that time would refuse it.
    model.setStringList({"red", "rose"});
    Field::Type("ro");
    ASSERT_TRUE(completer.popup()->isVisible());
    Field::Press(Qt::Key_Down);
    Field::Press(Qt::Key_Return);
    EXPECT_EQ(f.edit->tags(), (QStringList{"red", "rose"}));
    EXPECT_TRUE(f.rejected.empty());
}

/// An input method's commit, replacing `replaced` characters from `from` after the cursor.
void Commit(const QString& text, int from = 0, int replaced = 0) {
    QInputMethodEvent event;
    // A negative start reaches back before the cursor. With "abcd" and the cursor at the end, a
    // start of -2 and a length of 2 replace "cd".
    event.setCommitString(text, from, replaced);
    QApplication::sendEvent(QGuiApplication::focusObject(), &event);
}

/// Every way text goes into the editor, the keys one by one or several in one event, an input
/// method's commit, a paste into the editor, stops at maximumTagLength as a line edit's maxLength
/// stops it; a delimiter after the cut still ends the tag, and a pasted piece that becomes a tag
/// on its own is refused as too long and told.
TEST(TagEditRules, TypingStopsAtTheLengthLimit) {
    struct Case {
        const char* name;
        std::function<void(Field&)> act;
        const char* editor;  // what the editor holds then
        const char* tags;    // after Enter
        std::vector<std::string> rejected;
    };
    // Gives back an action to run later on a field, so that a table entry can type first and paste
    // afterwards. The pointer is captured by value; it refers to a string literal, which lives as
    // long as the program.
    const auto paste = [](const char* text) {
        return [text](Field&) {
            QApplication::clipboard()->setText(text);
            Field::Press(Qt::Key_V, Qt::ControlModifier);
        };
    };
    // The limit is five. "ab" leaves room for three of the six Korean characters. The commit over
    // "cd" first frees two places, so "ab" takes three characters of "wxyz" and becomes "abwxy". A
    // selection frees its places in the same way. Pasting "cdefgh" after "ab" is cut to "abcde",
    // but in "cdefgh,ij" the comma would make "abcdefgh" a tag at once: it is refused whole
    // instead of being shortened unnoticed, and "ij" still becomes a tag.
    const Case cases[] = {
        {"keys one by one", [](Field&) { Field::Type("abcdefgh"); }, "abcde", "red,abcde", {}},
        {"keys in one event", [](Field&) { QTest::keyClicks(QApplication::focusWidget(), "a"); QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QStringLiteral("bcdefgh"), {}); },
         "abcde", "red,abcde", {}},
        {"keys before the text", [](Field&) { Field::Type("abcd"); Field::Press(Qt::Key_Home); Field::Type("xyz"); },
         "xabcd", "red,xabcd", {}},
        {"keys over a selection", [](Field&) { Field::Type("abcde"); Field::Press(Qt::Key_Home, Qt::ShiftModifier); Field::Type("uvwxyz"); },
         "uvwxy", "red,uvwxy", {}},
        {"a delimiter after the cut ends the tag", [](Field&) { Field::Type("abcdefg,hi"); }, "hi", "red,abcde,hi", {}},
        {"an input method's commit", [](Field&) { Field::Type("ab"); Commit(QString::fromUtf8("한국어입니다")); },
         "ab한국어", "red,ab한국어", {}},
        {"a commit replacing the text before the cursor", [](Field&) { Field::Type("abcd"); Commit("wxyz", -2, 2); },
         "abwxy", "red,abwxy", {}},
        {"a paste into the editor", [&](Field& f) { Field::Type("ab"); paste("cdefgh")(f); }, "abcde", "red,abcde", {}},
        {"the paste slot", [](Field& f) {
             Field::Type("ab");
             QApplication::clipboard()->setText("cdefgh");
             f.edit->paste();
         },
         "abcde", "red,abcde", {}},
        {"a pasted piece too long for a tag of its own is refused",
         [&](Field& f) { Field::Type("ab"); paste("cdefgh,ij")(f); }, "", "red,ij", {"abcdefgh:TagTooLong"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.edit->setTags({"red"});
        f.edit->setMaximumTagLength(5);
        c.act(f);
        EXPECT_EQ(f.EditorText(), QString::fromUtf8(c.editor));
        EXPECT_EQ(f.rejected, c.rejected);
        // The refusals from the action have been checked; cleared, so that the last check sees
        // only what Enter causes.
        f.rejected.clear();
        if (!f.EditorText().isEmpty()) Field::Press(Qt::Key_Return);
        EXPECT_EQ(Joined(f.edit->tags()), c.tags);
        EXPECT_TRUE(f.rejected.empty()) << "what the editor took is never too long";
    }
}

// An edit in place is limited the same way; a tag the program made longer can be shortened.
TEST(TagEditRules, AnEditInPlaceStopsAtTheLengthLimit) {
    struct Case {
        const char* name;
        const char* keys;  // typed over the tag's selected text
        // editTag leaves the tag's text selected, so the first key would replace it. Pressing End
        // drops the selection and the keys are added after the text instead.
        bool collapse;     // the cursor put at the end first
        const char* editor;
    };
    // "toolongtag" has ten characters, twice the limit, and is neither cut nor refused while the
    // user merely types at its end. In the last case the edited tag ends as "abcde", and "hi" goes
    // on in the editor as the next one.
    const Case cases[] = {
        {"its text typed over", "yellowish", false, "yello"},
        {"typed after the program's longer text: nothing goes in", "xyz", true, "toolongtag"},
        {"a delimiter still ends it where it stops", "abcdefg,hi", false, "hi"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Field f;
        f.edit->setTags({"toolongtag", "red"});
        // Set after the tags, and it leaves them as they are: a limit does not shorten what the
        // list already holds.
        f.edit->setMaximumTagLength(5);
        f.edit->editTag(0);
        if (c.collapse) Field::Press(Qt::Key_End);
        Field::Type(c.keys);
        EXPECT_EQ(f.EditorText(), QString(c.editor));
        EXPECT_TRUE(f.rejected.empty());
    }
    // Shortened to the limit, the program's tag is taken.
    Field f;
    f.edit->setTags({"toolongtag", "red"});
    f.edit->setMaximumTagLength(5);
    f.edit->editTag(0);
    Field::Press(Qt::Key_End);
    // Six of ten characters go, leaving "tool"; the x then brings it to five, exactly the limit,
    // which is allowed.
    for (int i = 0; i < 6; ++i) Field::Press(Qt::Key_Backspace);
    Field::Type("x");
    Field::Press(Qt::Key_Return);
    EXPECT_EQ(Joined(f.edit->tags()), "toolx,red") << "typing goes in again below the limit";
    EXPECT_TRUE(f.rejected.empty());
}

TEST(TagEditRules, TheProgramsOwnCallsKeepTheirTerms) {
    Field f;
    LowerCaseValidator validator;
    f.edit->setValidator(&validator);
    f.edit->setMaximumTagLength(3);
    QCompleter completer(QStringList{"red"});
    f.edit->setCompleter(&completer);
    f.edit->setCompletionsOnly(true);
    // Breaks all three of the user's rules at once: characters the validator refuses, nine of them
    // against a limit of three, and no entry in the completer.
    EXPECT_TRUE(f.edit->addTag("Purple 42")) << "the user's rules do not bind the program";
    EXPECT_TRUE(f.edit->insertTag(0, "x-y"));
    // Differs from the tag just added only in case. The ban on duplicates belongs to the list
    // itself and so binds the program too, which learns of it from the return value and not from
    // tagRejected.
    EXPECT_FALSE(f.edit->addTag("purple 42")) << "a duplicate still is one";
    // Replaces the list instead of adding to it, hence a count of two and not four.
    f.edit->setTags({"ANY", "length at all"});
    EXPECT_EQ(f.edit->count(), 2);
    EXPECT_TRUE(f.rejected.empty()) << "nothing is told for the program's calls";
}

}  // namespace
