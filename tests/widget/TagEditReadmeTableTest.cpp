// The README's table of keyboard and mouse rules, read as it stands and checked row by row
// against the widget: the row's place set up (Where), its gesture done (Keys), its outcome
// checked (What happens) on the whole state a user sees: the tags, the selection, the mark, the
// editor, the clipboard, the focus, an open menu and the signals in order. A row the test cannot
// read (an unknown place, gesture or outcome) fails, as a row that is wrong does.
#include "widget/TagEditField.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tagedit_testing;

// ---- The table -----------------------------------------------------------------------------------

struct Row {
    // Counted from one: ReadTable stores its zero-based index plus one, so the trace of a failing
    // row points at the line an editor shows.
    int line;
    // The three cells, trimmed. The last one is the full text with its explanation; OutcomeOf cuts
    // it down when the outcome is looked up.
    QString keys, where, what;
};

/// The rows of the first table after the heading, which must have the columns Keys, Where and
/// What happens; empty (with a failure) when there is none.
std::vector<Row> ReadTable(const QString& path, const QString& heading) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        ADD_FAILURE() << "cannot read " << Text(path);
        return {};
    }
    // The heading and the header row are compared as whole lines, so the file is opened in text
    // mode, where Qt turns "\r\n" into "\n"; a leftover "\r" would make both comparisons fail.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // Matches a complete line, "#" marks included; a line that merely contains the heading's words
    // is passed over.
    const qsizetype at = lines.indexOf(heading);
    if (at < 0) {
        ADD_FAILURE() << "no heading " << Text(heading);
        return {};
    }
    // Text between the heading and its table is skipped, but the next heading of whatever level
    // ends the search, so a table of another section is not taken for this one.
    qsizetype i = at + 1;
    while (i < lines.size() && !lines[i].startsWith(u'|') && !lines[i].startsWith(u'#')) ++i;
    // The bound comes first: it covers a search that ran off the end as well as a header with no
    // line after it, and both lines can then be indexed.
    if (i + 1 >= lines.size() || lines[i] != QLatin1String("| Keys | Where | What happens |") ||
        !lines[i + 1].startsWith(QLatin1String("|---"))) {
        ADD_FAILURE() << "no table of Keys, Where and What happens under " << Text(heading);
        return {};
    }
    std::vector<Row> rows;
    // Starts behind the header and the dashes and ends at the first line without a leading pipe. A
    // malformed row is reported and left out, and the rows after it are still read.
    for (i += 2; i < lines.size() && lines[i].startsWith(u'|'); ++i) {
        // The outer pipes leave an empty part at each end: "| a | b | c |" splits into "", " a ",
        // " b ", " c " and "", which is five. A pipe inside a cell gives six, so such a row is
        // reported.
        QStringList cells = lines[i].split(u'|');
        if (cells.size() != 5 || !cells.front().isEmpty() || !cells.back().trimmed().isEmpty()) {
            ADD_FAILURE() << "line " << i + 1 << " is no row of three cells: " << Text(lines[i]);
            continue;
        }
        rows.push_back({static_cast<int>(i + 1), cells[1].trimmed(), cells[2].trimmed(), cells[3].trimmed()});
    }
    return rows;
}

/// The outcome a row names: its words before the first parenthesis or semicolon.
QString OutcomeOf(const QString& what) {
    // The earlier of the two stops wins, and with neither the whole text is the outcome. In
    // "removes the marked tag (asking first); the mark goes on" the parenthesis is at 23 and the
    // semicolon at 37, so 23 characters are kept and the trim drops the space at their end.
    qsizetype end = what.size();
    for (const QChar stop : {QChar(u'('), QChar(u';')})
        if (const qsizetype at = what.indexOf(stop); at >= 0) end = std::min(end, at);
    return what.left(end).trimmed();
}

// ---- Places, gestures and outcomes ---------------------------------------------------------------

struct Place {
    // Not explicit, so that the map in Places can build its entries from nested braces. Undo and
    // redo data stay empty here; only a place that comes after a change fills them through the
    // other constructor.
    Place(std::function<void(Field&)> how, int tag = -1) : setUp(std::move(how)), target(tag) {}
    Place(std::function<void(Field&)> how, int tag, QStringList before, QStringList after, Log undo, Log redo)
        : setUp(std::move(how)), target(tag), undone(std::move(before)), redone(std::move(after)),
          undoLog(std::move(undo)), redoLog(std::move(redo)) {}

    // Run on a fresh Field before the test starts listening, so it may use any keys it likes
    // without adding to the signals a row is checked for.
    std::function<void(Field&)> setUp;
    int target = -1;  // the tag a mouse gesture acts on; -1: the empty area
    // For the places after a change: the list and the signals undo and redo come to.
    QStringList undone, redone;
    Log undoLog, redoLog;
};

// The keys must equal the trimmed Where cell character for character. The setups count on a field
// that starts with the tags a, b, c, d, the list that `four` spells out.
std::map<QString, Place> Places() {
    // With Home marking tag 0 and Right moving the mark to 1, Shift+Right selects 1 and 2 and
    // leaves the mark on 2. Tags 0 and 3 stay outside, so a row can tell the selected tags from
    // the others.
    const auto selectTwo = [](Field& f) { f.Keys({Qt::Key_Home, Qt::Key_Right, Qt::ShiftModifier | Qt::Key_Right}); };
    const auto typeE = [](Field& f) {
        f.Key(Qt::Key_End);
        f.Type("e");
        f.Key(Qt::Key_Return);
    };
    // One change seen from both sides: undo ends at `four` and redo at `five`. Both places below
    // share the lists and logs, and the row's outcome decides which pair is read.
    const QStringList four{"a", "b", "c", "d"}, five{"a", "b", "c", "d", "e"};
    const Log undoLog{"removed e", "edited", "changed a,b,c,d"}, redoLog{"added e", "edited", "changed a,b,c,d,e"};
    return {
        {"the empty editor", {[](Field& f) { f.Key(Qt::Key_End); }}},
        {"the editor with text", {[](Field& f) {
             f.Key(Qt::Key_End);
             f.Type("xy");
         }}},
        {"a marked tag", {[](Field& f) { f.Keys({Qt::Key_Home, Qt::Key_Right}); }}},
        {"the last tag marked", {[](Field& f) { f.Keys({Qt::Key_End, Qt::Key_Left}); }}},
        {"selected tags", {selectTwo}},
        {"after a typed tag", {typeE, -1, four, five, undoLog, redoLog}},
        {"after an undo", {[typeE](Field& f) {
                               // The lambda is captured by value because this function is called
                               // from the map long after Places has returned.
                               typeE(f);
                               f.Key(Qt::ControlModifier | Qt::Key_Z);
                           },
                           -1, four, five, undoLog, redoLog}},
        {"a tag", {[](Field& f) { f.Keys({Qt::Key_Home, Qt::Key_Right}); }, 3}},
        {"a selected tag", {selectTwo, 1}},
        {"the empty area", {[](Field& f) { f.Key(Qt::Key_End); }}},
    };
}

/// Does the gesture a row names on the field; false for one the test does not know.
bool DoGesture(const QString& keys, Field& f, const Place& place) {
    const int t = place.target;
    // Worked out only when a mouse branch asks for it, so key gestures need no point, and Body is
    // not called with -1.
    const auto at = [&] { return t >= 0 ? f.Body(t) : f.Empty(); };
    if (keys == "click") {
        f.Click(at(), Qt::LeftButton);
    } else if (keys == "Shift+click") {
        f.Click(at(), Qt::LeftButton, Qt::ShiftModifier);
    } else if (keys == "Ctrl+click") {
        f.Click(at(), Qt::LeftButton, Qt::ControlModifier);
    } else if (keys == "double-click") {
        // This gesture needs a tag. On the empty area it counts as unknown and the row fails,
        // instead of -1 being used as an index.
        if (t < 0) return false;
        f.DoubleClick(at());
    } else if (keys == "right-click") {
        f.Click(at(), Qt::RightButton);
    } else if (keys == QString::fromUtf8("click on \u00D7")) {
        if (t < 0) return false;
        f.Click(f.RemoveMark(t), Qt::LeftButton);
    } else if (keys == "drag") {
        if (t < 0) return false;
        // The drop is at place 0, which the outcomes for moved tags take for granted: change one
        // and the other must follow.
        f.Drag(t, 0);
    } else if (keys == "drag off the field") {
        if (t < 0) return false;
        f.DragOff(t);
    } else if (keys == "a character") {
        f.Type("x");
    } else {
        // Whatever is left must be exactly one key combination in Qt's portable spelling, such as
        // "Ctrl+Z". The count rejects an empty cell and a sequence of several strokes; the unknown
        // key rejects a name Qt cannot read.
        const QKeySequence sequence(keys, QKeySequence::PortableText);
        if (sequence.count() != 1 || sequence[0].key() == Qt::Key_unknown) return false;
        f.Key(sequence[0]);
    }
    return true;
}

/// The signals of a list replaced as a whole: the tags after the common start removed, then added.
Log Replaced(const QStringList& before, const QStringList& after) {
    // Only the common start is kept, not a common end. From a,b,c to a,x,c one tag is kept, and
    // the log is removed b, removed c, added x, added c.
    qsizetype kept = 0;
    while (kept < before.size() && kept < after.size() && before[kept] == after[kept]) ++kept;
    Log log;
    for (qsizetype i = kept; i < before.size(); ++i) log.push_back("removed " + Text(before[i]));
    for (qsizetype i = kept; i < after.size(); ++i) log.push_back("added " + Text(after[i]));
    return log;
}

// Puts the two signals that close an edit behind the ones for single tags, "edited" first. Adding
// xy to a,b,c,d gives "added xy", "edited", "changed a,b,c,d,xy".
Log Edited(Log log, const QStringList& after) {
    log.push_back("edited");
    log.push_back("changed " + Text(after.join(u',')));
    return log;
}

// Both ends are included, and they may come in either order: Range(3, 2) is 2, 3. The result is
// ascending, as the comparison with the widget's selection needs, since lists compare in order.
QList<int> Range(int first, int last) {
    QList<int> range;
    for (int i = std::min(first, last); i <= std::max(first, last); ++i) range << i;
    return range;
}

// The indexes refer to the list as it was, so taking out one tag does not shift the place of the
// next.
QStringList Without(const QStringList& tags, const QList<int>& indexes) {
    QStringList kept;
    for (qsizetype i = 0; i < tags.size(); ++i)
        if (!indexes.contains(static_cast<int>(i))) kept << tags[i];
    return kept;
}

// Joined by commas in the order of the indexes, which must all be valid: 1 and 2 of a,b,c,d give
// "b,c".
QString Picked(const QStringList& tags, const QList<int>& indexes) {
    QStringList picked;
    for (const int i : indexes) picked << tags[i];
    return picked.join(u',');
}

/// Where the mark goes when the list is replaced as a whole: its place, on whatever tag is there.
int KeptPlace(int marked, const QStringList& tags) { return marked < 0 || tags.isEmpty() ? -1 : std::min<int>(marked, tags.size() - 1); }

/// What each outcome makes of the state before the gesture; `t` is the tag the gesture acted on
/// (the marked one for keys).
using Outcome = std::function<void(State& expected, const State& before, const Place& place, int t)>;

// Each function changes a copy of the state before the gesture whose log has been emptied. What it
// leaves alone is therefore checked as unchanged, so a side effect the README does not name fails
// the row.
std::map<QString, Outcome> Outcomes() {
    const auto removeSelected = [](State& e, const State& b, const Place&, int) {
        e.tags = Without(b.tags, b.selected);
        e.selected = {};
        // The mark keeps its index, not its tag. With b and c selected and the mark on 2, a,d is
        // left and the mark goes to 1, on d.
        e.marked = KeptPlace(b.marked, e.tags);
        // The removals are put in at position 1, from the last selected to the first, so they end
        // up ascending between the other signals: "selection", "removed b", "removed c", "edited",
        // "changed a,d".
        e.log = Edited(Log{"selection"}, e.tags);
        // In one change, told tag by tag: exactly the selected ones.
        for (qsizetype k = b.selected.size(); k-- > 0;)
            e.log.insert(e.log.begin() + 1, "removed " + Text(b.tags[b.selected[k]]));
    };
    const auto removeAll = [](State& e, const State& b, const Place&, int) {
        e.tags = {};
        e.marked = -1;
        e.log = Edited(Replaced(b.tags, {}), {});
    };
    // Targets from 0 up are tag indexes; negative ones are codes resolved against the state
    // before: -2 the last tag, -3 the one before the mark, -4 the one after. With the mark on 3,
    // code -3 selects 2 and 3 and marks 2.
    const auto extendTo = [](int target) {
        return [target](State& e, const State& b, const Place&, int) {
            const int to = target == -2 ? b.tags.size() - 1 : target == -3 ? b.marked - 1 : target == -4 ? b.marked + 1 : target;
            e.selected = Range(b.marked, to);
            e.marked = to;
            e.log = {"selection"};
        };
    };
    return {
        {"marks the last tag", [](State& e, const State& b, const Place&, int) {
             e.marked = b.tags.size() - 1;
             // The editor's state is one string: "closed", or "open:" and its text, followed by
             // the selected part of the text in brackets.
             e.editor = "closed";
         }},
        {"marks the first tag", [](State& e, const State&, const Place&, int) {
             e.marked = 0;
             e.editor = "closed";
         }},
        {"marks the tag before", [](State& e, const State& b, const Place&, int) { e.marked = b.marked - 1; }},
        {"marks the tag after", [](State& e, const State& b, const Place&, int) { e.marked = b.marked + 1; }},
        {"goes back to the editor", [](State& e, const State&, const Place&, int) {
             e.marked = -1;
             e.editor = "open:";
         }},
        {"removes the marked tag", [](State& e, const State& b, const Place&, int) {
             e.tags.removeAt(b.marked);
             // The next tag moves up under the mark: removing b at 1 leaves the mark on 1, now c.
             // Removing the last of four takes it from 3 to 2.
             e.marked = KeptPlace(b.marked, e.tags);
             e.log = Edited({"removed " + Text(b.tags[b.marked])}, e.tags);
         }},
        {"removes the last tag", [](State& e, const State& b, const Place&, int) {
             e.tags.removeLast();
             e.log = Edited({"removed " + Text(b.tags.back())}, e.tags);
         }},
        {"clicks the marked tag", [](State& e, const State& b, const Place&, int) {
             e.log = {"clicked " + std::to_string(b.marked) + " " + Text(b.tags[b.marked])};
         }},
        {"opens the tag's menu", [](State& e, const State& b, const Place&, int t) {
             // Menu entries in order, joined by pipes. A right-click also moves the mark to its
             // tag; for a key, `t` is the marked tag already.
             e.menu = "Delete tag \"" + b.tags[t] + "\"|Edit|Copy";
             e.marked = t;
         }},
        {"opens the selection's menu", [](State& e, const State& b, const Place&, int t) {
             e.menu = QString("Delete %1 tags|Copy").arg(b.selected.size());
             e.marked = t;
         }},
        {"opens the field's menu", [](State& e, const State&, const Place&, int) {
             e.menu = "Undo|Redo|Cut|Copy|Paste|Delete|Select All";
         }},
        {"edits the tag where it stands", [](State& e, const State& b, const Place& p, int t) {
             // All of the tag's text is selected, so tag b gives "open:b[b]".
             e.editor = "open:" + b.tags[t] + "[" + b.tags[t] + "]";
             e.marked = -1;  // the keys are the editor's while it is open
             // A double-click is a click first, as in every Qt view.
             if (p.target >= 0) e.log = {"clicked " + std::to_string(t) + " " + Text(b.tags[t])};
         }},
        {"opens the editor with it", [](State& e, const State&, const Place&, int) {
             e.marked = -1;
             // The letter DoGesture types for "a character"; the two must stay the same.
             e.editor = "open:x";
         }},
        {"adds the typed tag", [](State& e, const State& b, const Place&, int) {
             // The text that the place "the editor with text" types.
             e.tags.append("xy");
             e.editor = "open:";
             e.log = Edited({"added xy"}, e.tags);
             (void)b;
         }},
        {"moves the focus on", [](State& e, const State&, const Place&, int) {
             e.focused = false;
             e.marked = -1;  // shown only while the widget has the focus
         }},
        {"selects from the marked tag to the tag before", extendTo(-3)},
        {"selects from the marked tag to the tag after", extendTo(-4)},
        {"selects from the marked tag to the first", extendTo(0)},
        {"selects from the marked tag to the last", extendTo(-2)},
        {"selects the last tag", [](State& e, const State& b, const Place&, int) {
             e.selected = {static_cast<int>(b.tags.size()) - 1};
             e.marked = b.tags.size() - 1;
             e.editor = "closed";
             e.log = {"selection"};
         }},
        {"selects every tag", [](State& e, const State& b, const Place&, int) {
             // The mark and the editor are not touched here, so selecting everything must leave
             // both as they were.
             e.selected = Range(0, b.tags.size() - 1);
             e.log = {"selection"};
         }},
        {"selects the editor's text", [](State& e, const State&, const Place&, int) { e.editor = "open:xy[xy]"; }},
        {"clears the selection", [](State& e, const State&, const Place&, int) {
             e.selected = {};
             e.log = {"selection"};
         }},
        {"removes the selected tags", removeSelected},
        {"copies the selected tags", [](State& e, const State& b, const Place&, int) {
             e.clipboard = Picked(b.tags, b.selected);
         }},
        {"cuts the selected tags", [removeSelected](State& e, const State& b, const Place& p, int t) {
             removeSelected(e, b, p, t);
             // Read from the state before, because removeSelected has already emptied the expected
             // selection and shortened the tags.
             e.clipboard = Picked(b.tags, b.selected);
         }},
        {"copies every tag", [](State& e, const State& b, const Place&, int) { e.clipboard = b.tags.join(u','); }},
        {"cuts every tag", [removeAll](State& e, const State& b, const Place& p, int t) {
             removeAll(e, b, p, t);
             e.clipboard = b.tags.join(u',');
         }},
        {"pastes the clipboard's tags", [](State& e, const State&, const Place&, int) {
             // The two tags of the "p,q" that the test puts on the clipboard before every row.
             e.tags << "p" << "q";
             e.log = Edited({"added p", "added q"}, e.tags);
         }},
        {"removes every tag", removeAll},
        {"removes nothing", [](State&, const State&, const Place&, int) {}},
        {"reaches the window", [](State& e, const State&, const Place&, int) { e.log = {"the window's key"}; }},
        {"discards the typed text", [](State& e, const State&, const Place&, int) { e.editor = "open:"; }},
        {"takes back the last change", [](State& e, const State&, const Place& p, int) {
             // Meaningful only at a place that carries undo data; elsewhere this would expect an
             // empty list and no signals.
             e.tags = p.undone;
             e.log = p.undoLog;
         }},
        {"takes back the typing in the editor", [](State& e, const State&, const Place&, int) { e.editor = "open:"; }},
        {"does the change again", [](State& e, const State&, const Place& p, int) {
             e.tags = p.redone;
             e.log = p.redoLog;
         }},
        {"marks and clicks the tag", [](State& e, const State& b, const Place&, int t) {
             e.marked = t;
             e.selected = {};
             e.editor = "closed";
             e.log = {"clicked " + std::to_string(t) + " " + Text(b.tags[t])};
             // A selection that was there is dropped first, so its signal comes before the click.
             // With none selected there is no such signal.
             if (!b.selected.isEmpty()) e.log.insert(e.log.begin(), "selection");
         }},
        {"selects from the marked tag to the tag", [](State& e, const State& b, const Place&, int t) {
             e.selected = Range(b.marked, t);
             e.marked = t;
             e.log = {"selection"};
         }},
        {"adds the tag to the selection", [](State& e, const State& b, const Place&, int t) {
             e.selected = b.selected;
             e.selected << t;
             // Selections are compared in order, so the new index has to be sorted in: adding 0 to
             // 1, 2 must give 0, 1, 2.
             std::sort(e.selected.begin(), e.selected.end());
             e.marked = t;
             e.log = {"selection"};
         }},
        {"takes the tag out of the selection", [](State& e, const State& b, const Place&, int t) {
             e.selected = b.selected;
             e.selected.removeAll(t);
             // The mark goes to the clicked tag even though that tag is no longer selected.
             e.marked = t;
             e.log = {"selection"};
         }},
        {"removes the tag", [](State& e, const State& b, const Place&, int t) {
             e.tags.removeAt(t);
             // Here the mark stays with its tag: one down when an earlier tag goes, unchanged when
             // a later one does. At the place "a tag", tag 3 goes and the mark stays on 1. Only
             // when the marked tag itself goes does KeptPlace decide.
             e.marked = t < b.marked ? b.marked - 1 : t > b.marked ? b.marked : KeptPlace(b.marked, e.tags);
             e.log = Edited({"removed " + Text(b.tags[t])}, e.tags);
         }},
        {"moves the tag where it is dropped", [](State& e, const State& b, const Place&, int t) {
             e.tags.move(t, 0);
             // The mark follows its tag. Moving 3 to the front turns a,b,c,d into d,a,b,c, and the
             // mark on b goes from 1 to 2.
             e.marked = b.marked == t ? 0 : b.marked < t ? b.marked + 1 : b.marked;
             e.log = Edited({"moved " + std::to_string(t) + ">0"}, e.tags);
         }},
        {"moves nothing", [](State&, const State&, const Place&, int) {}},
        {"moves the selected tags together", [](State& e, const State& b, const Place&, int) {
             QStringList moved;
             for (const int i : b.selected) moved << b.tags[i];
             e.tags = moved + Without(b.tags, b.selected);
             e.selected = Range(0, b.selected.size() - 1);
             // Unlike a single move, the mark keeps its index: b and c moved to the front give
             // b,c,a,d, and a mark on 2 is then on a.
             e.marked = KeptPlace(b.marked, e.tags);
             // Each moved tag told as a single move; to the front, the first of them first.
             Log moves;
             // The old indexes still hold when their turn comes, as a move to the front shifts
             // only the tags it passes. For 1 and 2 the log has "moved 1>0" and "moved 2>1"; a tag
             // already in its place, such as 0 in 0 and 2, is not told.
             for (int k = 0; k < b.selected.size(); ++k)
                 if (b.selected[k] != k) moves.push_back("moved " + std::to_string(b.selected[k]) + ">" + std::to_string(k));
             e.log = Edited(moves, e.tags);
         }},
    };
}

// ---- The test ------------------------------------------------------------------------------------

TEST(TagEditReadmeTable, EveryRowIsWhatTheWidgetDoes) {
    const std::vector<Row> rows = ReadTable(QStringLiteral(QUORIL_README_FILE), QStringLiteral("### Keyboard and mouse"));
    // Without this, a README that could not be read to any row would leave the loop nothing to do.
    ASSERT_FALSE(rows.empty());
    const std::map<QString, Place> places = Places();
    const std::map<QString, Outcome> outcomes = Outcomes();
    for (const Row& row : rows) {
        // Names the row in every failure until the end of this pass; the checks below do not say
        // which row they belong to.
        SCOPED_TRACE("README line " + std::to_string(row.line) + ": " + Text(row.keys) + " | " + Text(row.where) +
                     " | " + Text(row.what));
        const auto place = places.find(row.where);
        const auto outcome = outcomes.find(OutcomeOf(row.what));
        if (place == places.end()) {
            ADD_FAILURE() << "no such place in the test: " << Text(row.where);
            // A row that cannot be read fails by itself, and the rows after it are still checked.
            continue;
        }
        if (outcome == outcomes.end()) {
            ADD_FAILURE() << "no such outcome in the test: " << Text(OutcomeOf(row.what));
            continue;
        }
        Field f;
        // The clipboard belongs to the application and outlives the Field, so without this a row
        // that copies or cuts would change what a later row starts from.
        QApplication::clipboard()->setText("p,q");
        place->second.setUp(f);
        // Lets work the setup has queued finish before listening starts, so that it is not counted
        // as the gesture's.
        QApplication::processEvents();
        f.Listen();
        const State before = f.Read();
        // An open menu would be copied into the expected state and hide itself there. Unlike the
        // failures above, this one ends the whole test.
        ASSERT_TRUE(before.menu.isEmpty());
        if (!DoGesture(row.keys, f, place->second)) {
            ADD_FAILURE() << "no such gesture in the test: " << Text(row.keys);
            continue;
        }
        QApplication::processEvents();
        const State after = f.Read();
        const bool mouse = row.keys.contains(QLatin1String("click")) || row.keys == "drag";  // double-click too
        // The pointer and the mark can be on different tags: at "a tag" a click acts on 3 while a
        // key acts on the marked 1.
        const int acted = mouse ? place->second.target : before.marked;
        State expected = before;
        expected.log = {};
        outcome->second(expected, before, place->second, acted);
        // These checks do not stop at the first difference, so a failing row shows everything that
        // is off. Single strings go through Text because gtest prints std::string readably.
        EXPECT_EQ(after.tags, expected.tags);
        EXPECT_EQ(after.selected, expected.selected);
        EXPECT_EQ(after.marked, expected.marked);
        EXPECT_EQ(Text(after.editor), Text(expected.editor));
        EXPECT_EQ(Text(after.clipboard), Text(expected.clipboard));
        EXPECT_EQ(after.focused, expected.focused);
        EXPECT_EQ(Text(after.menu), Text(expected.menu));
        EXPECT_EQ(after.log, expected.log);
    }
}

// The reading itself: a table it cannot find, or a row it cannot read, is a failure of its own.
TEST(TagEditReadmeTable, OutcomesAreTheWordsBeforeTheExplanation) {
    EXPECT_EQ(OutcomeOf("removes the marked tag (asking first); the mark goes on"), QString("removes the marked tag"));
    EXPECT_EQ(OutcomeOf("marks and clicks the tag; nothing stays selected"), QString("marks and clicks the tag"));
    EXPECT_EQ(OutcomeOf("selects every tag"), QString("selects every tag"));
}

}  // namespace
