// TagField as a user meets it: typing, refusals, Backspace and the keyboard's mark, the remove
// mark, dragging, the clipboard, right to left and read-only. Run by qmltestrunner, offscreen.
import QtQuick
import QtQuick.Controls
import QtTest
import Quoril

Item {
    id: root
    width: 400
    height: 300

    Component {
        id: fieldComponent
        TagField {
            width: 360
            font.pixelSize: 14
        }
    }

    TextField {
        id: next
        y: 260
        activeFocusOnTab: true
    }

    SignalSpy { id: addedSpy; signalName: "tagAdded" }
    SignalSpy { id: removedSpy; signalName: "tagRemoved" }
    SignalSpy { id: movedSpy; signalName: "tagMoved" }
    SignalSpy { id: rejectedSpy; signalName: "tagRejected" }
    SignalSpy { id: clickedSpy; signalName: "tagClicked" }

    TestCase {
        name: "TagField"
        when: windowShown

        property var field: null

        function init() {
            field = createTemporaryObject(fieldComponent, root, { x: 20, y: 20 })
            verify(field)
            for (const spy of [addedSpy, removedSpy, movedSpy, rejectedSpy, clickedSpy]) {
                spy.clear()
                spy.target = field
            }
            field.editor.forceActiveFocus()
            tryVerify(() => field.editor.activeFocus)
        }

        function type(text) {
            for (const c of text) keyClick(c)
        }

        function centerOf(rect) { return Qt.point(rect.x + rect.width / 2, rect.y + rect.height / 2) }

        function test_typing_data() {
            return [
                { tag: "Enter ends a tag", keys: "red", end: Qt.Key_Return, tags: ["red"] },
                { tag: "a comma ends a tag", keys: "red,", end: 0, tags: ["red"] },
                { tag: "a semicolon ends a tag", keys: "red;", end: 0, tags: ["red"] },
                { tag: "a blank ends a tag", keys: "red ", end: 0, tags: ["red"] },
                { tag: "two tags in a row", keys: "red,green,", end: 0, tags: ["red", "green"] },
                { tag: "a leading blank is dropped", keys: " red", end: Qt.Key_Return, tags: ["red"] },
                { tag: "an empty Enter adds nothing", keys: "", end: Qt.Key_Return, tags: [] },
            ]
        }

        function test_typing(data) {
            type(data.keys)
            if (data.end) keyClick(data.end)
            compare(field.tags, data.tags)
            compare(field.editText, "")
            compare(addedSpy.count, data.tags.length)
        }

        // The field itself given the focus (focus: true, Tab, a program's call) types into its editor.
        function test_focusOnTheFieldReachesTheEditor() {
            next.forceActiveFocus()
            field.forceActiveFocus()
            verify(field.editor.activeFocus)
            type("q")
            keyClick(Qt.Key_Return)
            compare(field.tags, ["q"])
        }

        function test_delimitersOff() {
            field.delimiters = TagFieldView.Comma
            type("new york,")
            compare(field.tags, ["new york"])
        }

        function test_refusals_data() {
            return [
                { tag: "duplicate, ignoring case", setup: f => { f.tags = ["Red"] }, keys: "red",
                  reason: TagFieldView.DuplicateTag, tags: ["Red"] },
                { tag: "limit reached", setup: f => { f.tags = ["a", "b"]; f.maximumTagCount = 2 }, keys: "c",
                  reason: TagFieldView.TagLimitReached, tags: ["a", "b"] },
                { tag: "too long", setup: f => { f.maximumTagLength = 3 }, keys: "abcd",
                  reason: TagFieldView.TagTooLong, tags: [] },
            ]
        }

        function test_refusals(data) {
            data.setup(field)
            addedSpy.clear()
            type(data.keys)
            keyClick(Qt.Key_Return)
            compare(field.tags, data.tags)
            compare(rejectedSpy.count, 1)
            compare(rejectedSpy.signalArguments[0][0], data.keys)
            compare(rejectedSpy.signalArguments[0][1], data.reason)
            // The refused text stays for the user to correct.
            compare(field.editText, data.keys)
            compare(addedSpy.count, 0)
        }

        function test_duplicatesEnabled() {
            field.tags = ["red"]
            field.duplicatesEnabled = true
            type("RED")
            keyClick(Qt.Key_Return)
            compare(field.tags, ["red", "RED"])
        }

        function test_backspaceInEmptyEditorRemovesLastTag() {
            field.tags = ["a", "b", "c"]
            type("x")
            keyClick(Qt.Key_Backspace)  // the editor's own: the x goes
            compare(field.tags, ["a", "b", "c"])
            keyClick(Qt.Key_Backspace)
            compare(field.tags, ["a", "b"])
            compare(removedSpy.count, 1)
            compare(removedSpy.signalArguments[0][0], "c")
        }

        function test_markKeys() {
            field.tags = ["a", "b", "c"]
            keyClick(Qt.Key_Left)            // from the empty editor to the last tag
            compare(field.markedIndex, 2)
            keyClick(Qt.Key_Left)
            compare(field.markedIndex, 1)
            keyClick(Qt.Key_Delete)          // the marked tag goes, the mark to its neighbour
            compare(field.tags, ["a", "c"])
            compare(field.markedIndex, 1)
            compare(removedSpy.signalArguments[0][0], "b")
            keyClick(Qt.Key_Home)
            compare(field.markedIndex, 0)
            keyClick(Qt.Key_Space)           // clicks the marked tag
            compare(clickedSpy.count, 1)
            compare(clickedSpy.signalArguments[0][0], 0)
            keyClick(Qt.Key_End)             // back to the editor
            compare(field.markedIndex, -1)
            verify(field.editor.activeFocus)
        }

        function test_typingOnTheMarkGoesToTheEditor() {
            field.tags = ["a"]
            keyClick(Qt.Key_Left)
            compare(field.markedIndex, 0)
            keyClick("z")
            compare(field.markedIndex, -1)
            verify(field.editor.activeFocus)
            compare(field.editText, "z")
        }

        function test_clickOnRemoveMark() {
            field.tags = ["one", "two", "three"]
            const mark = field.removeMarkRect(1)
            verify(mark.width > 0)
            const p = centerOf(mark)
            mouseClick(field, p.x, p.y)
            compare(field.tags, ["one", "three"])
            compare(removedSpy.signalArguments[0][0], "two")
        }

        function test_clickOnCaptionRemovesNothing() {
            field.tags = ["one", "two"]
            const box = field.tagRect(0)
            mouseClick(field, box.x + 4, box.y + box.height / 2)
            compare(field.tags, ["one", "two"])
            compare(clickedSpy.count, 1)
            compare(clickedSpy.signalArguments[0][0], 0)
            compare(field.markedIndex, 0)
        }

        function test_dragReorders() {
            field.tags = ["one", "two", "three"]
            const from = field.tagRect(0)
            const to = field.tagRect(2)
            // Press on the first tag's caption, release after the last tag.
            mousePress(field, from.x + 4, from.y + from.height / 2)
            mouseMove(field, from.x + 10, from.y + from.height / 2)
            mouseMove(field, to.x + to.width + 2, to.y + to.height / 2)
            mouseRelease(field, to.x + to.width + 2, to.y + to.height / 2)
            compare(field.tags, ["two", "three", "one"])
            compare(movedSpy.count, 1)
            compare(movedSpy.signalArguments[0][0], 0)
            compare(movedSpy.signalArguments[0][1], 2)
            // Dropped on the middle tag: before it.
            const middle = field.tagRect(1)
            const last = field.tagRect(2)
            mousePress(field, last.x + 4, last.y + last.height / 2)
            mouseMove(field, middle.x + 6, middle.y + middle.height / 2)
            mouseRelease(field, middle.x + 6, middle.y + middle.height / 2)
            compare(field.tags, ["two", "one", "three"])
            // A press and release in place is a click, no move.
            mouseClick(field, last.x + 4, last.y + last.height / 2)
            compare(movedSpy.count, 2)
        }

        function test_copyAndPaste() {
            field.tags = ["a b", "c"]
            keySequence(StandardKey.Copy)  // nothing selected in the editor: the tags
            field.tags = []
            addedSpy.clear()
            keySequence(StandardKey.Paste)
            compare(field.tags, ["a b", "c"])
            // A paste is one change of the list; each tag it added is told.
            compare(addedSpy.count, 2)
            compare(addedSpy.signalArguments[1][0], "c")
        }

        // A list replaced as a whole tells what it took away and what it brought after the
        // longest common start.
        function test_replacedListTellsItsTail() {
            field.tags = ["a", "b", "c"]
            addedSpy.clear()
            field.tags = ["a", "x"]
            compare(removedSpy.count, 2)
            compare(removedSpy.signalArguments[0][0], "b")
            compare(removedSpy.signalArguments[1][0], "c")
            compare(addedSpy.count, 1)
            compare(addedSpy.signalArguments[0][0], "x")
        }

        function test_pasteRefusalsAreTold() {
            field.tags = ["x,y"]
            field.copy()
            field.tags = ["y"]
            field.paste()  // "x,y" quoted comes back as one piece
            compare(field.tags, ["y", "x,y"])
            field.tags = ["x,y"]
            field.maximumTagLength = 1
            field.paste()
            compare(rejectedSpy.count, 1)
            compare(rejectedSpy.signalArguments[0][1], TagFieldView.TagTooLong)
        }

        function test_rightToLeft() {
            field.tags = ["one", "two"]
            const ltrFirst = field.tagRect(0)
            field.LayoutMirroring.enabled = true
            verify(field.mirrored)
            const rtlFirst = field.tagRect(0)
            // The first tag at the right edge, as far from it as it stood from the left one.
            compare(rtlFirst.y, ltrFirst.y)
            compare(rtlFirst.width, ltrFirst.width)
            fuzzyCompare(field.view.width - (rtlFirst.x - field.view.x) - rtlFirst.width, ltrFirst.x - field.view.x, 0.5)
            verify(field.tagRect(1).x < rtlFirst.x)
            // Left moves on screen: towards the second tag, which is further left.
            keyClick(Qt.Key_Right)
            compare(field.markedIndex, 1)
            // The remove mark is where it is drawn.
            const p = centerOf(field.removeMarkRect(0))
            verify(p.x < rtlFirst.x + rtlFirst.width / 2)
            mouseClick(field, p.x, p.y)
            compare(field.tags, ["two"])
        }

        function test_readOnly() {
            field.tags = ["one", "two"]
            field.readOnly = true
            compare(field.removeMarkRect(0).width, 0)  // no marks
            type("x")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Backspace)
            compare(field.tags, ["one", "two"])
            keyClick(Qt.Key_Left)
            compare(field.markedIndex, 1)
            keyClick(Qt.Key_Delete)
            compare(field.tags, ["one", "two"])
            const box = field.tagRect(1)
            mouseClick(field, box.x + box.width - 3, box.y + box.height / 2)
            compare(field.tags, ["one", "two"])
        }

        function test_focusLeavingEndsTheTag() {
            type("half")
            keyClick(Qt.Key_Tab)
            verify(next.activeFocus)
            compare(field.tags, ["half"])
            compare(field.editText, "")
        }

        // What is drawn where the geometry says: a tag's fill inside its box, its border on its
        // edge, the field's background beside it; mirrored, the same at the mirrored place.
        function test_paint_data() {
            return [ { tag: "left to right", mirrored: false }, { tag: "right to left", mirrored: true } ]
        }

        function test_paint(data) {
            field.tags = ["one", "two"]
            field.LayoutMirroring.enabled = data.mirrored
            const view = field.view
            // A fill no style uses, so that a pixel of it can only come from a tag.
            view.tagColor = "#12ab34"
            view.tagBorderColor = "#a01020"
            waitForRendering(view)
            const image = grabImage(root)
            // The view's pixel (x, y), read from the window's picture.
            const at = (x, y) => { const p = view.mapToItem(root, x, y); return image.pixel(p.x, p.y) }
            const box = view.tagRect(1)
            verify(Qt.colorEqual(at(box.x + 2, box.y + box.height - 3), view.tagColor), "fill")
            verify(Qt.colorEqual(at(box.x, box.y + box.height / 2), view.tagBorderColor), "border")
            // Between the two tags, past the gap's middle: neither fill nor border.
            const first = view.tagRect(0)
            const gapX = data.mirrored ? box.x + box.width + 1 : first.x + first.width + 1
            const gap = at(gapX, box.y + box.height / 2)
            verify(!Qt.colorEqual(gap, view.tagColor) && !Qt.colorEqual(gap, view.tagBorderColor), "gap at " + gapX)
            if (data.mirrored) verify(box.x < first.x)
            else verify(box.x > first.x)
        }

        // The program's calls: on the terms of typing less the user's length limit; indexes
        // outside the list change nothing.
        function test_programCalls_data() {
            return [
                { tag: "addTag trims", call: f => f.addTag("  new  "), returns: true, tags: ["a", "b", "new"] },
                { tag: "addTag refuses a duplicate", call: f => f.addTag("A"), returns: false, tags: ["a", "b"] },
                { tag: "addTag ignores the length limit", call: f => { f.maximumTagLength = 1; return f.addTag("long") },
                  returns: true, tags: ["a", "b", "long"] },
                { tag: "addTag stops at the limit", call: f => { f.maximumTagCount = 2; return f.addTag("c") },
                  returns: false, tags: ["a", "b"] },
                { tag: "removeTag", call: f => f.removeTag(0), returns: undefined, tags: ["b"] },
                { tag: "removeTag before the list", call: f => f.removeTag(-1), returns: undefined, tags: ["a", "b"] },
                { tag: "removeTag past the list", call: f => f.removeTag(2), returns: undefined, tags: ["a", "b"] },
                { tag: "moveTag", call: f => f.moveTag(0, 1), returns: undefined, tags: ["b", "a"] },
                { tag: "moveTag past the list", call: f => f.moveTag(0, 2), returns: undefined, tags: ["a", "b"] },
            ]
        }

        function test_programCalls(data) {
            field.tags = ["a", "b"]
            compare(data.call(field), data.returns)
            compare(field.tags, data.tags)
            compare(rejectedSpy.count, 0)  // refusals are told to the user's input only
        }

        function test_hitsAndRects() {
            field.tags = ["one", "two"]
            for (let i = 0; i < 2; ++i) {
                const p = centerOf(field.tagRect(i))
                compare(field.tagAt(p.x, p.y), i)
            }
            compare(field.tagAt(field.width - 5, field.height / 2), -1)  // the editor's place
            compare(field.tagRect(2).width, 0)
            compare(field.tagRect(-1).width, 0)
        }

        function test_rowsWrapAndHeightFollows() {
            const one = field.implicitHeight
            const many = []
            for (let i = 0; i < 40; ++i) many.push("tag" + i)
            field.tags = many
            verify(field.implicitHeight > one)
            const last = field.tagRect(39)
            verify(last.y > field.tagRect(0).y)
        }
    }
}
