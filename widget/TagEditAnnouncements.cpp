// What a screen reader user hears of the changes they make: each added, refused or removed tag
// is told once, in a short translatable sentence, without the focus moving.
//
// Qt before 6.8 has no announcement event, and Orca 43 voices none of the ways a focused Qt
// widget could tell a change on its own: a name or description change comes over Qt's bridge
// with an object where the new text belongs, a list's children-changed is not voiced, and text
// set into the editor would be the user's text. What Orca does voice, whatever has the focus,
// is a notification that shows (scripts/default.py, onShowingChanged for ROLE_NOTIFICATION),
// and under a status bar it speaks only the notification's name, without its role. So each
// announcement is a notification object in a status region of the widget: Qt sends its
// ObjectShow as object:state-changed:showing, and the screen reader reads its name.
#include "TagEditPrivate.h"

#include <QAccessible>
#include <QHash>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <deque>
#include <iterator>
#include <utility>

namespace quoril {

namespace {

class AnnouncementRegion;

/// One announcement: a notification named with its text.
class AccessibleAnnouncement final : public QAccessibleInterface {
public:
    AccessibleAnnouncement(AnnouncementRegion* region, QString text) : region_(region), text_(std::move(text)) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::Notification; }
    QAccessible::State state() const override { return {}; }

private:
    AnnouncementRegion* region_;
    QString text_;
};

/// Where a widget's announcements live: a status region with no place on screen. It is not
/// among the widget's children (tools that walk the widget find its tags and its editor only);
/// its announcements name it as their parent, which is what a screen reader asks of them.
class AnnouncementRegion final : public QAccessibleInterface {
public:
    explicit AnnouncementRegion(QWidget* widget) : widget_(widget) {}
    ~AnnouncementRegion() override {
        // By id: Qt may have deleted some already (its cache deletes what is left as it goes).
        for (const Told& told : told_) QAccessible::deleteAccessibleInterface(told.id);
    }

    /// Tells assistive technology text now.
    void Tell(const QString& text) {
        auto* told = new AccessibleAnnouncement(this, text);
        told_.push_back({told, QAccessible::registerAccessibleInterface(told)});
        // A screen reader reads an announcement after it was shown, from its own thread: the
        // last few stay readable, older ones go.
        while (told_.size() > kKept) {
            QAccessible::deleteAccessibleInterface(told_.front().id);
            told_.pop_front();
        }
        QAccessibleEvent shown(told, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }

    bool isValid() const override { return !widget_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        QAccessibleInterface* outer = parent();
        return outer ? outer->window() : nullptr;
    }
    QAccessibleInterface* parent() const override {
        return widget_ ? QAccessible::queryAccessibleInterface(widget_.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        return index >= 0 && static_cast<size_t>(index) < told_.size() ? told_[static_cast<size_t>(index)].iface : nullptr;
    }
    int childCount() const override { return static_cast<int>(told_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (size_t i = 0; i < told_.size(); ++i)
            if (told_[i].iface == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return QAccessible::StatusBar; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invisible = true;  // nothing drawn: only told
        return state;
    }

private:
    static constexpr size_t kKept = 4;
    struct Told {
        AccessibleAnnouncement* iface;
        QAccessible::Id id;
    };

    QPointer<QWidget> widget_;
    std::deque<Told> told_;
};

QWindow* AccessibleAnnouncement::window() const { return region_->window(); }
QAccessibleInterface* AccessibleAnnouncement::parent() const { return region_; }

/// A sentence with a count. Qt's %n has its plural forms from a translation only; untranslated,
/// English has its own singular.
QString Counted(const char* one, const char* many, int n) {
    return n == 1 ? TagEdit::tr(one) : TagEdit::tr(many, nullptr, n);
}

/// "alpha, beta and gamma" in the user's language.
QString NamesOf(const QStringList& tags) { return QLocale().createSeparatedList(tags); }

/// The tags of `from` that `to` lacks, as many times as they are missing.
QStringList Missing(const QStringList& from, const QStringList& to) {
    QHash<QString, int> left;
    for (const QString& tag : to) ++left[tag];
    QStringList missing;
    for (const QString& tag : from) {
        int& n = left[tag];
        if (n > 0)
            --n;
        else
            missing.append(tag);
    }
    return missing;
}

}  // namespace

// ---- Saying it ---------------------------------------------------------------------------------

TagEditPrivate::Announcer::Announcer() = default;

TagEditPrivate::Announcer::~Announcer() {
    if (region) QAccessible::deleteAccessibleInterface(region);  // by id: Qt may have deleted it
}

void TagEditPrivate::SetUpAnnouncements() {
    QObject::connect(q, &TagEdit::tagRejected, q,
                     [this](const QString& text, TagEdit::RejectReason reason) { AnnounceRejection(text, reason); });
}

void TagEditPrivate::Announce(const QString& text) {
    if (text.isEmpty() || !QAccessible::isActive()) return;  // nobody to tell
    announcer.pending.append(text);
    if (announcer.pending.size() > 1) return;
    // Said once the event that caused it is over, after the editor's own text changes (which a
    // screen reader speaks too, and would speak over it); what one key did is said at once.
    QMetaObject::invokeMethod(q, [this] { SayAnnouncements(); }, Qt::QueuedConnection);
}

void TagEditPrivate::SayAnnouncements() {
    const QStringList texts = std::exchange(announcer.pending, {});
    const bool focusAfter = std::exchange(announcer.focusAfter, false);
    if (texts.isEmpty() || !QAccessible::isActive()) return;  // the tool went meanwhile
    auto* region = static_cast<AnnouncementRegion*>(QAccessible::accessibleInterface(announcer.region));
    if (!region) {
        region = new AnnouncementRegion(q);
        announcer.region = QAccessible::registerAccessibleInterface(region);
    }
    region->Tell(texts.join(QStringLiteral(". ")));
    if (focusAfter) TellKeysFocused();
}

bool TagEditPrivate::FocusAfterWords() {
    // A screen reader speaks events in the order they come. What the user did comes first, then
    // where the keys went: "beta removed", then the tag the mark went to, not the other way
    // round. So while words wait to be said, the focus waits for them.
    if (announcer.pending.isEmpty()) return false;
    announcer.focusAfter = true;
    return true;
}

void TagEditPrivate::TellKeysFocused() {
    if (!q->hasFocus()) return;
    if (marked >= 0) return TellMarkFocused();
    if (!editing || !announcer.editorFocusTold) return;
    QAccessibleEvent focus(editor, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void TagEditPrivate::TellMarkFocused() {
    if (FocusAfterWords()) return;
    NotifyAccessibleTagChange(q, AccessibleTagChange::Marked, marked);
}

// ---- What is said ------------------------------------------------------------------------------

void TagEditPrivate::AnnounceListChange() {
    if (programmatic > 0 || announcer.quiet > 0 || !QAccessible::isActive()) return;
    const ListChange& change = list.LastChange();
    const int count = static_cast<int>(list.Count());
    if (announcer.pasting > 0) return;  // told by its count when the paste is over
    const bool one = change.Revision == mirrorRevision + 1 && !replacing;
    const auto index = static_cast<qsizetype>(change.Index);
    if (one && change.kind == ListChange::Kind::Added) {
        const QString tag = tagText(change.Index);
        Announce(Counted(QT_TRANSLATE_NOOP("quoril::TagEdit", "%1 added, 1 tag"),
                         QT_TRANSLATE_N_NOOP("quoril::TagEdit", "%1 added, %n tags"), count)
                     .arg(tag));
    } else if (one && change.kind == ListChange::Kind::Deleted && index < mirror.size()) {
        Announce(TagEdit::tr("%1 removed").arg(mirror[index]));
    } else if (one && change.kind == ListChange::Kind::Moved) {
        Announce(TagEdit::tr("%1 moved to %2 of %3").arg(tagText(change.To)).arg(change.To + 1).arg(count));
    } else if (one && change.kind == ListChange::Kind::Renamed && index < mirror.size()) {
        Announce(TagEdit::tr("%1 changed to %2").arg(mirror[index], tagText(change.Index)));
    } else if (!one || change.kind == ListChange::Kind::Replaced) {
        QStringList now;
        now.reserve(count);
        for (int i = 0; i < count; ++i) now.append(tagText(i));
        const QStringList removed = Missing(mirror, now);
        const QStringList added = Missing(now, mirror);
        // Names while they are few enough to listen to; a count beyond.
        constexpr qsizetype kNamed = 3;
        if (!removed.isEmpty())
            Announce(removed.size() <= kNamed ? TagEdit::tr("%1 removed").arg(NamesOf(removed))
                                              : TagEdit::tr("%n tags removed", nullptr, static_cast<int>(removed.size())));
        if (!added.isEmpty())
            Announce(added.size() <= kNamed ? TagEdit::tr("%1 added").arg(NamesOf(added))
                                            : TagEdit::tr("%n tags added", nullptr, static_cast<int>(added.size())));
    }
}

void TagEditPrivate::AnnounceRejection(const QString& text, TagEdit::RejectReason reason) {
    switch (reason) {
        case TagEdit::EmptyTag: return Announce(TagEdit::tr("Empty tag not added"));
        case TagEdit::DuplicateTag: return Announce(TagEdit::tr("%1 is already a tag").arg(text));
        case TagEdit::TagLimitReached:
            return Announce(Counted(QT_TRANSLATE_NOOP("quoril::TagEdit", "%1 not added, at most 1 tag"),
                                    QT_TRANSLATE_N_NOOP("quoril::TagEdit", "%1 not added, at most %n tags"),
                                    entry.Options().MaxTagCount)
                                .arg(text));
        case TagEdit::TagTooLong:
            return Announce(Counted(QT_TRANSLATE_NOOP("quoril::TagEdit", "%1 is too long, at most 1 character"),
                                    QT_TRANSLATE_N_NOOP("quoril::TagEdit", "%1 is too long, at most %n characters"),
                                    entry.Options().MaxTagLength)
                                .arg(text));
        case TagEdit::InvalidTag: return Announce(TagEdit::tr("%1 is not a valid tag").arg(text));
        case TagEdit::UnknownTag: return Announce(TagEdit::tr("%1 is not a known tag").arg(text));
        case TagEdit::RefusedByModel:
            switch (std::exchange(announcer.forbidden, Forbidden::Nothing)) {
                case Forbidden::Removing: return Announce(TagEdit::tr("%1 cannot be removed").arg(text));
                case Forbidden::Moving: return Announce(TagEdit::tr("%1 cannot be moved").arg(text));
                case Forbidden::Nothing: break;
            }
            return Announce(TagEdit::tr("%1 not changed, the list refused it").arg(text));
    }
}

void TagEditPrivate::AnnounceSelection(const std::vector<int32_t>& before) {
    if (!QAccessible::isActive()) return;
    // The screen reader says where the mark went, not that the tags under it were selected: the
    // words say what the selection gained or lost. One tag in or out by its name (Shift with an
    // arrow, Ctrl+click), a larger change by what is selected after it.
    const std::vector<int32_t> after = selection.Indexes();
    std::vector<int32_t> gained;
    std::vector<int32_t> lost;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(gained));
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
    if (gained.size() + lost.size() == 1) {
        if (!gained.empty()) return Announce(TagEdit::tr("%1 selected", "one tag").arg(tagText(gained.front())));
        return Announce(TagEdit::tr("%1 not selected", "one tag").arg(tagText(lost.front())));
    }
    if (after.empty()) return Announce(TagEdit::tr("Selection cleared", "no tag selected any more"));
    if (after.size() == 1) return Announce(TagEdit::tr("%1 selected", "one tag").arg(tagText(after.front())));
    Announce(TagEdit::tr("%n tags selected", nullptr, static_cast<int>(after.size())));
}

TagEditPrivate::PasteAnnouncement::PasteAnnouncement(TagEditPrivate& d)
    : d_(d), before_(static_cast<int>(d.list.Count())), at_(d.announcer.pending.size()) {
    ++d_.announcer.pasting;
}

TagEditPrivate::PasteAnnouncement::~PasteAnnouncement() {
    if (--d_.announcer.pasting > 0) return;
    const int added = static_cast<int>(d_.list.Count()) - before_;
    if (added <= 0) return;
    // Before what was refused on the way, which is said after it.
    d_.Announce(Counted(QT_TRANSLATE_NOOP("quoril::TagEdit", "1 tag pasted"),
                        QT_TRANSLATE_N_NOOP("quoril::TagEdit", "%n tags pasted"), added));
    QStringList& pending = d_.announcer.pending;
    if (!pending.isEmpty()) pending.move(pending.size() - 1, std::min(at_, pending.size() - 1));
}

// ---- The editor as a screen reader names it ----------------------------------------------------

void TagEditPrivate::TellEditorFocused() {
    // Typing goes to the editor whenever the widget has the focus and no tag is marked: that is
    // where the screen reader's focus belongs, named as the field, with the hint. Told once
    // each time it comes there, not again as the editor opens under it.
    if (announcer.editorFocusTold || !QAccessible::isActive() || !q->hasFocus() || marked >= 0 || readOnly) return;
    announcer.editorFocusTold = true;
    NameEditor();
    if (FocusAfterWords()) return;
    QAccessibleEvent focus(editor, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void TagEditPrivate::TellFocusLater() {
    // Qt tells that the widget took the focus after its focus-in event; what has the keys in
    // it, the marked tag or the editor, is told after that.
    announcer.editorFocusTold = false;
    if (!QAccessible::isActive()) return;
    QMetaObject::invokeMethod(
        q,
        [this] {
            if (!q->hasFocus()) return;
            if (marked >= 0)
                NotifyAccessibleTagChange(q, AccessibleTagChange::Marked, marked);
            else
                TellEditorFocused();
        },
        Qt::QueuedConnection);
}

void TagEditPrivate::NameEditor() {
    // Qt names a line edit by its own accessible name or label only; the editor's label is the
    // widget's, and the widget's hint says what to type.
    if (!QAccessible::isActive()) return;
    QAccessibleInterface* outer = QAccessible::queryAccessibleInterface(q);
    const QString name = outer ? outer->text(QAccessible::Name) : q->accessibleName();
    if (editor->accessibleName() != name) editor->setAccessibleName(name);
    if (editor->accessibleDescription() != placeholder) editor->setAccessibleDescription(placeholder);
}

}  // namespace quoril
