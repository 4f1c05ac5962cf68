// TagField: a field of tags for Qt Quick, on the engine of the Qt widget TagEdit. A Qt Quick
// Controls Control, so that its colours and font come from the current style's palette; the
// tags are drawn by TagFieldView, and the user types into a TextInput (input methods, cursor and
// selection are its own) that the view places after the last tag.
import QtQuick
import QtQuick.Controls
import Quoril

Control {
    id: control

    property alias tags: view.tags
    readonly property alias count: view.count
    property alias readOnly: view.readOnly
    property alias maximumTagCount: view.maximumTagCount
    property alias maximumTagLength: view.maximumTagLength
    property alias duplicatesEnabled: view.duplicatesEnabled
    property alias trimInput: view.trimInput
    property alias delimiters: view.delimiters
    property alias tagHeight: view.tagHeight
    property string placeholderText
    /// The text being typed, not yet a tag.
    readonly property alias editText: input.text
    readonly property alias markedIndex: view.markedIndex
    /// The TextInput the user types into and the item that draws the tags.
    readonly property alias editor: input
    readonly property alias view: view

    signal tagAdded(string tag)
    signal tagRemoved(string tag)
    signal tagMoved(int from, int to)
    signal tagClicked(int index)
    signal tagRejected(string text, int reason)

    function addTag(tag) { return view.addTag(tag) }
    function removeTag(index) { view.removeTag(index) }
    function moveTag(from, to) { view.moveTag(from, to) }
    function tagAt(x, y) { return view.tagAt(x - view.x, y - view.y) }
    function tagRect(index) {
        const r = view.tagRect(index)
        return Qt.rect(r.x + view.x, r.y + view.y, r.width, r.height)
    }
    function removeMarkRect(index) {
        const r = view.removeMarkRect(index)
        return Qt.rect(r.x + view.x, r.y + view.y, r.width, r.height)
    }
    function copy() { view.copy() }
    function paste() { view.paste() }

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset, 200 + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             view.contentHeight + topPadding + bottomPadding)
    padding: 2
    spacing: 4

    // The field given the focus hands it to where the user types (its contentItem is put in
    // place after the TextInput asked for the focus, which the scope then forgets).
    onActiveFocusChanged: if (activeFocus && !input.activeFocus && !view.activeFocus) input.forceActiveFocus()

    // As the widget: a grouping named by the field, holding the list of the tags (the view's own
    // interface, quick/TagFieldAccessible.cpp), whose last child is the editor.
    Accessible.role: Accessible.Grouping
    Accessible.name: placeholderText

    contentItem: TagFieldView {
        id: view
        // Makes the view a node of Qt Quick's accessible tree; its interface is Quoril's list.
        Accessible.role: Accessible.List
        editor: input
        mirrored: control.mirrored
        font: control.font
        spacing: control.spacing
        clip: true
        tagColor: control.palette.highlight
        tagBorderColor: Qt.darker(control.palette.highlight, 1.25)
        tagTextColor: control.palette.highlightedText
        markColor: control.palette.text

        onTagAdded: tag => control.tagAdded(tag)
        onTagRemoved: tag => control.tagRemoved(tag)
        onTagMoved: (from, to) => control.tagMoved(from, to)
        onTagClicked: index => control.tagClicked(index)
        onTagRejected: (text, reason) => control.tagRejected(text, reason)

        TextInput {
            id: input
            focus: true
            activeFocusOnTab: true
            readOnly: view.readOnly
            font: control.font
            color: control.palette.text
            selectionColor: control.palette.highlight
            selectedTextColor: control.palette.highlightedText
            verticalAlignment: TextInput.AlignVCenter
            clip: true
            Accessible.role: Accessible.EditableText
            Accessible.name: control.placeholderText

            Text {
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                horizontalAlignment: Text.AlignLeft
                elide: Text.ElideRight
                text: control.placeholderText
                font: control.font
                color: control.palette.placeholderText
                visible: view.count === 0 && input.length === 0 && input.preeditText.length === 0
            }
        }
    }

    background: Rectangle {
        implicitWidth: 200
        color: control.palette.base
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? control.palette.highlight : control.palette.mid
    }
}
