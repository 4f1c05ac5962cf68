// A window with a TagField and a label that follows its tags.
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quoril

ApplicationWindow {
    id: window
    width: 460
    height: 120
    visible: true
    title: "Quoril in Qt Quick"

    property alias field: field

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        Label { text: "Fruit" }

        TagField {
            id: field
            objectName: "field"
            Layout.fillWidth: true
            focus: true
            placeholderText: "Type a fruit, then Enter"
            tags: ["kiwi", "mango", "papaya"]
            maximumTagCount: 10
            onTagRejected: (text, reason) => status.text = "\u201c" + text + "\u201d refused"
        }

        Label {
            id: shown
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: field.count + " tags: " + field.tags.join(", ")
        }

        Label {
            id: status
            Layout.fillWidth: true
            color: window.palette.placeholderText
        }

        Item { Layout.fillHeight: true }
    }
}
