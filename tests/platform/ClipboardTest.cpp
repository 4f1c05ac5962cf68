/*
 * Checks the clipboard as a place for text: what is written comes back unit for unit, cleared or
 * foreign content reads as empty, and a forced failure raises an exception. The tests work through
 * Clipboard() and go directly to Qt's clipboard where they need content from elsewhere or want to
 * see what was really stored. The clipboard is shared and is not emptied between tests, so each
 * test first puts there what it needs.
 */
#include "platform/Clipboard.h"
#include "platform/Exceptions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <gtest/gtest.h>

#include <string>

namespace quoril {
namespace {

using namespace std::string_literals;

class ClipboardTest : public ::testing::Test {
protected:
    // The forced failure is global; left on by a test that ended early, it would make the
    // following ones fail.
    void TearDown() override { SetClipboardFailureForTesting(std::nullopt); }
};

TEST_F(ClipboardTest, TextRoundTripsAsUtf16) {
    // Lone surrogates have no valid UTF-8 form, so they are lost if the text passes through UTF-8
    // on its way. The `s` suffix keeps the length of the text with the NUL inside; a plain literal
    // would end at the a.
    const std::u16string texts[] = {
        u"a,\"b c\"",
        u"",
        u"gr\u00fcn \u0437\u0435\u043b\u0451\u043d\u044b\u0439",
        u"\U0001F600\U00010400",   // outside the basic plane
        u"x\xD800y\xDC00",         // lone surrogates, both halves
        u"a\0b"s,                  // a NUL inside
        u"\r\n\t",
    };
    for (const auto& text : texts) {
        Clipboard()->SetAsText(text);
        EXPECT_EQ(Clipboard()->AsText(), text) << ::testing::PrintToString(text);
        EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
        EXPECT_TRUE(Clipboard()->HasFormat(CF_UNICODETEXT));
    }
}

TEST_F(ClipboardTest, EmptyTextIsStillText) {
    Clipboard()->SetAsText(u"");
    // An empty text and a cleared clipboard both read as u""; the format alone tells them apart.
    EXPECT_TRUE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(ClipboardTest, ClearLeavesNoText) {
    Clipboard()->SetAsText(u"tags");
    Clipboard()->Clear();
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(ClipboardTest, OtherFormatsAreNotOffered) {
    Clipboard()->SetAsText(u"tags");
    EXPECT_FALSE(Clipboard()->HasFormat(2));  // a bitmap
    EXPECT_FALSE(Clipboard()->HasFormat(0));
}

TEST_F(ClipboardTest, ReadsTextPlacedByOthersAndReplacesEveryFormat) {
    auto* data = new QMimeData;
    data->setHtml(QStringLiteral("<b>bold</b>"));
    data->setText(QStringLiteral("plain"));
    // Qt's clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_EQ(Clipboard()->AsText(), u"plain");

    Clipboard()->SetAsText(u"ours");
    const QMimeData* now = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(now, nullptr);
    EXPECT_FALSE(now->hasHtml()) << "setting text empties the clipboard first";
    EXPECT_EQ(now->text(), QStringLiteral("ours"));
}

TEST_F(ClipboardTest, NonTextContentReadsAsEmpty) {
    auto* data = new QMimeData;
    data->setData(QStringLiteral("application/octet-stream"), QByteArray("\x01\x02", 2));
    QGuiApplication::clipboard()->setMimeData(data);
    EXPECT_FALSE(Clipboard()->HasFormat(CF_TEXT));
    EXPECT_EQ(Clipboard()->AsText(), u"");
}

TEST_F(ClipboardTest, LargeTextRoundTrips) {
    std::u16string text(16u << 20, u'x');
    // The commas break up the uniform run, so a lost or misplaced stretch shows in the comparison
    // and not just in the length. The text has 16 * 1024 * 1024 units.
    for (size_t i = 0; i < text.size(); i += 4099) text[i] = u',';
    text[text.size() - 2] = u'\xD83D';  // ends in a character outside the basic plane
    text[text.size() - 1] = u'\xDE00';
    Clipboard()->SetAsText(text);
    const std::u16string back = Clipboard()->AsText();
    EXPECT_EQ(back.size(), text.size());
    EXPECT_TRUE(back == text);  // not EXPECT_EQ: a failure would print 32 MiB
}

TEST_F(ClipboardTest, FailureRaisesWithTheReasonAndChangesNothing) {
    Clipboard()->SetAsText(u"kept");
    SetClipboardFailureForTesting(u"Access is denied.");

    // Runs one operation and expects the fixed prefix followed by the reason handed to the seam.
    // An operation that returns normally counts as a failure.
    const auto expectFailure = [](const char* what, const auto& operation) {
        SCOPED_TRACE(what);
        try {
            operation();
            ADD_FAILURE() << "no exception";
        } catch (const EClipboardException& e) {
            EXPECT_EQ(e.Message(), u"Cannot open clipboard: Access is denied.");
        }
    };
    expectFailure("write", [] { Clipboard()->SetAsText(u"lost"); });
    expectFailure("read", [] { (void)Clipboard()->AsText(); });
    expectFailure("format", [] { (void)Clipboard()->HasFormat(CF_TEXT); });
    expectFailure("clear", [] { Clipboard()->Clear(); });

    // Has to come before the read, which would raise otherwise. The old text proves that neither
    // the failed write nor the failed clear took effect.
    SetClipboardFailureForTesting(std::nullopt);
    EXPECT_EQ(Clipboard()->AsText(), u"kept");
}

}  // namespace
}  // namespace quoril
