// The example form saved by Designer (examples/designer/TagForm.ui), compiled by uic: the
// properties set in Designer reach the widget through its setters, and the connections to its
// slots work.
#include "ui_TagForm.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class DesignerForm : public ::testing::Test {
protected:
    void SetUp() override { ui.setupUi(&form); }

    QWidget form;
    Ui::TagForm ui;
};

TEST_F(DesignerForm, PropertiesFromTheFormReachTheWidget) {
    EXPECT_EQ(ui.tagEdit->tags(), QStringList({"qt", "designer", "widgets"}));
    EXPECT_EQ(ui.tagEdit->count(), 3);
    EXPECT_EQ(ui.tagEdit->placeholderText(), QStringLiteral("Add a topic"));
    EXPECT_EQ(ui.tagEdit->maximumTagCount(), 8);
    EXPECT_EQ(ui.tagEdit->delimiters(), quoril::TagEdit::Comma | quoril::TagEdit::Semicolon);
    // Untouched in the form: the widget's own defaults stay.
    EXPECT_TRUE(ui.tagEdit->isMultiLine());
    EXPECT_FALSE(ui.tagEdit->isReadOnly());
    EXPECT_EQ(ui.tagEdit->parentWidget(), &form);
    EXPECT_EQ(ui.topicsLabel->buddy(), ui.tagEdit);
}

TEST_F(DesignerForm, ButtonsConnectedInTheFormCallTheSlots) {
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    ui.copyButton->click();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("qt,designer,widgets"));
    EXPECT_EQ(ui.tagEdit->count(), 3);

    ui.clearButton->click();
    EXPECT_EQ(ui.tagEdit->count(), 0);
}

}  // namespace
