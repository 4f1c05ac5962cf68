// The Designer plugin loaded as Designer loads it: from its file, through QPluginLoader, and
// asked for its widget through QDesignerCustomWidgetInterface.
#include "quoril/TagEdit.h"

#include <QtUiPlugin/QDesignerCustomWidgetInterface>

#include <QJsonObject>
#include <QMetaProperty>
#include <QPluginLoader>
#include <QRect>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The one widget the plugin offers, whether it is a single widget's plugin or a collection.
QDesignerCustomWidgetInterface* widgetInterface(QObject* instance) {
    if (auto* single = qobject_cast<QDesignerCustomWidgetInterface*>(instance)) return single;
    if (auto* collection = qobject_cast<QDesignerCustomWidgetCollectionInterface*>(instance)) {
        const QList<QDesignerCustomWidgetInterface*> widgets = collection->customWidgets();
        return widgets.size() == 1 ? widgets.front() : nullptr;
    }
    return nullptr;
}

class DesignerPlugin : public ::testing::Test {
protected:
    void SetUp() override {
        // Left loaded: Designer keeps its plugins for the whole session, too.
        loader.setFileName(QStringLiteral(QUORIL_DESIGNER_PLUGIN));
        QObject* instance = loader.instance();
        ASSERT_NE(instance, nullptr) << qPrintable(loader.errorString());
        plugin = widgetInterface(instance);
        ASSERT_NE(plugin, nullptr) << "the plugin offers no single Designer widget";
    }

    QPluginLoader loader;
    QDesignerCustomWidgetInterface* plugin = nullptr;
};

TEST_F(DesignerPlugin, DescribesTheWidgetForTheWidgetBox) {
    const QString iid = loader.metaData().value(QStringLiteral("IID")).toString();
    EXPECT_TRUE(iid == QStringLiteral("org.qt-project.Qt.QDesignerCustomWidgetInterface") ||
                iid == QStringLiteral(QDesignerCustomWidgetCollectionInterface_iid))
        << qPrintable(iid);
    EXPECT_EQ(plugin->name(), QStringLiteral("quoril::TagEdit"));
    EXPECT_EQ(plugin->group(), QStringLiteral("Quoril"));
    EXPECT_EQ(plugin->includeFile(), QStringLiteral("quoril/TagEdit.h"));
    EXPECT_FALSE(plugin->isContainer());
    EXPECT_FALSE(plugin->toolTip().isEmpty());
    EXPECT_FALSE(plugin->whatsThis().isEmpty());
    // The icon comes from the plugin's own resources.
    EXPECT_FALSE(plugin->icon().isNull());
    EXPECT_FALSE(plugin->icon().availableSizes().isEmpty());

    plugin->initialize(nullptr);
    EXPECT_TRUE(plugin->isInitialized());
}

TEST_F(DesignerPlugin, CreatesTheLibrarysTagEdit) {
    QWidget form;
    QWidget* widget = plugin->createWidget(&form);
    // A TagEdit of the one library the program loaded too: the cast compares meta-objects.
    auto* tagEdit = qobject_cast<quoril::TagEdit*>(widget);
    ASSERT_NE(tagEdit, nullptr);
    EXPECT_EQ(tagEdit->parentWidget(), &form);
    EXPECT_STREQ(widget->metaObject()->className(), "quoril::TagEdit");
    EXPECT_EQ(tagEdit->count(), 0);
    EXPECT_TRUE(tagEdit->addTag(QStringLiteral("works")));
}

// What a widget dropped on a form starts with: the widget element names the plugin's class, its
// properties are the widget's, and the geometry leaves room for the widget.
TEST_F(DesignerPlugin, DomXmlDescribesAWidgetOfTheClass) {
    QXmlStreamReader xml(plugin->domXml());
    QString widgetClass;
    std::vector<QString> properties;
    QRect geometry;
    QString property;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        const auto name = xml.name();
        if (name == QLatin1String("widget")) {
            widgetClass = xml.attributes().value(QLatin1String("class")).toString();
        } else if (name == QLatin1String("property")) {
            property = xml.attributes().value(QLatin1String("name")).toString();
            properties.push_back(property);
        } else if (property == QLatin1String("geometry")) {
            if (name == QLatin1String("width")) geometry.setWidth(xml.readElementText().toInt());
            if (name == QLatin1String("height")) geometry.setHeight(xml.readElementText().toInt());
        }
    }
    ASSERT_FALSE(xml.hasError()) << qPrintable(xml.errorString());
    EXPECT_EQ(widgetClass, plugin->name());
    ASSERT_FALSE(properties.empty());

    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    for (const QString& name : properties)
        EXPECT_GE(widget->metaObject()->indexOfProperty(name.toLatin1().constData()), 0)
            << "no property " << qPrintable(name);
    EXPECT_GE(geometry.width(), widget->minimumSizeHint().width());
    EXPECT_GE(geometry.height(), widget->minimumSizeHint().height());
}

// Designer's property editor lists the properties of the meta-object that are designable and
// writable, and saves the stored ones into the form: each of the widget's own must be all three.
TEST_F(DesignerPlugin, EveryPropertyOfTheWidgetIsEditableInDesigner) {
    std::unique_ptr<QWidget> widget(plugin->createWidget(nullptr));
    const QMetaObject* meta = widget->metaObject();
    ASSERT_GE(meta->indexOfProperty("tags"), meta->propertyOffset());
    for (int index = meta->propertyOffset(); index < meta->propertyCount(); ++index) {
        const QMetaProperty property = meta->property(index);
        SCOPED_TRACE(property.name());
        EXPECT_TRUE(property.isWritable());
        EXPECT_TRUE(property.isDesignable());
        EXPECT_TRUE(property.isStored());
        // A value written as Designer writes it (the one it read) is kept.
        const QVariant value = property.read(widget.get());
        EXPECT_TRUE(property.write(widget.get(), value));
        EXPECT_EQ(property.read(widget.get()), value);
    }
    // The flags are offered by their names, as Designer shows them.
    const QMetaProperty delimiters = meta->property(meta->indexOfProperty("delimiters"));
    EXPECT_TRUE(delimiters.isFlagType());
    EXPECT_EQ(delimiters.enumerator().keyToValue("Comma"), int(quoril::TagEdit::Comma));
}

}  // namespace
