#include "TagEditPlugin.h"

#include "quoril/TagEdit.h"

#include <QIcon>

namespace quoril {

TagEditPlugin::TagEditPlugin(QObject* parent) : QObject(parent) {}

QString TagEditPlugin::name() const { return QStringLiteral("quoril::TagEdit"); }

QString TagEditPlugin::group() const { return QStringLiteral("Quoril"); }

QString TagEditPlugin::toolTip() const { return QStringLiteral("Tag Edit: a list of tags"); }

QString TagEditPlugin::whatsThis() const {
    return QStringLiteral(
        "An input widget for a list of short texts (tags), each drawn as a box with a remove "
        "mark. Tags are typed and ended with Enter or a delimiter, removed, reordered by "
        "dragging, and exchanged with the clipboard as comma-delimited text.");
}

QString TagEditPlugin::includeFile() const { return QStringLiteral("quoril/TagEdit.h"); }

QIcon TagEditPlugin::icon() const { return QIcon(QStringLiteral(":/quoril/designer/tagedit.png")); }

bool TagEditPlugin::isContainer() const { return false; }

QWidget* TagEditPlugin::createWidget(QWidget* parent) { return new TagEdit(parent); }

bool TagEditPlugin::isInitialized() const { return initialized_; }

void TagEditPlugin::initialize(QDesignerFormEditorInterface*) { initialized_ = true; }

// What a new widget dropped onto a form starts with: a size that shows a row or two of tags
// and a placeholder that tells the user what to do.
QString TagEditPlugin::domXml() const {
    return QStringLiteral(R"(<ui language="c++" displayname="Tag Edit">
 <widget class="quoril::TagEdit" name="tagEdit">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>260</width>
    <height>64</height>
   </rect>
  </property>
  <property name="placeholderText">
   <string>Add a tag</string>
  </property>
 </widget>
</ui>
)");
}

}  // namespace quoril
