// The Qt widget as assistive technology reads it: the tag list named by the program, as a Qt
// program names any widget.
#include <quoril/TagEdit.h>

#include <QAccessible>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using quoril::TagEdit;

/// The list a screen reader meets in the widget.
QAccessibleInterface* TagList(TagEdit& edit) {
    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(&edit);
    for (int i = 0; outer && i < outer->childCount(); ++i)
        if (QAccessibleInterface* child = outer->child(i); child && child->role() == QAccessible::List) return child;
    return nullptr;
}

TEST(TagEditAccessibility, TheTagListIsNamedByItsLabelOrItsAccessibleName) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel("&Keywords:");
    auto* edit = new TagEdit;
    label->setBuddy(edit);
    layout->addWidget(label);
    layout->addWidget(edit);
    edit->setTags({"red", "green"});
    window.show();

    QAccessibleInterface* list = TagList(*edit);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QString("Keywords:")) << "the label's buddy text";
    ASSERT_GE(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QString("red"));
    EXPECT_EQ(list->indexOfChild(list->child(1)), 1);

    edit->setAccessibleName("Search terms");
    EXPECT_EQ(list->text(QAccessible::Name), QString("Search terms")) << "a name the program gives wins";
}

}  // namespace
