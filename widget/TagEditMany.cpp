// Several tags changed at once: the list tells such a change as Replaced, so the widget keeps
// what it asked for, and the program hears of exactly the tags removed, added or moved, as it
// would of the same changes made one tag at a time.
#include "TagEditPrivate.h"

#include "engine/BlockMove.h"

#include <utility>

namespace quoril {

void TagEditPrivate::DeleteTags(std::span<const int32_t> sortedRows) {
    MakeMany({ProposedChange::Op::DeleteMany, {sortedRows.begin(), sortedRows.end()}},
             [&] { list.DeleteMany(sortedRows); });
}

void TagEditPrivate::InsertTags(std::span<const int32_t> sortedRows, const StringColumn& texts) {
    MakeMany({ProposedChange::Op::InsertMany, {sortedRows.begin(), sortedRows.end()}},
             [&] { list.InsertMany(sortedRows, texts); });
}

void TagEditPrivate::MoveTags(std::span<const int32_t> sortedRows, int32_t to) {
    MakeMany({ProposedChange::Op::MoveMany, {sortedRows.begin(), sortedRows.end()}, to},
             [&] { list.MoveMany(sortedRows, to); });
}

void TagEditPrivate::MakeMany(ManyChange change, const std::function<void()>& make) {
    // The change is told once made: at once, or when an open update closes.
    change.revision = list.Revision() + 1;
    many = std::move(change);
    try {
        make();
    } catch (...) {
        many = {};
        throw;
    }
    // Refused (by the gate) or changing nothing: no later change may be taken for it.
    if (list.Revision() < many.revision) many = {};
}

bool TagEditPrivate::TellMany() {
    const ManyChange change = std::exchange(many, {});
    if (change.revision != list.Revision() || change.rows.empty()) return false;
    using Op = ProposedChange::Op;
    const auto count = static_cast<qsizetype>(list.Count());
    const auto added = static_cast<qsizetype>(change.rows.size());
    const auto first = static_cast<qsizetype>(change.rows.front());
    switch (change.op) {
        case Op::DeleteMany: {
            if (mirror.size() != count + added) return false;
            // The kept tags close up from the first removed one on: the cost is the tail's.
            QStringList removed;
            removed.reserve(added);
            qsizetype write = first;
            size_t k = 0;
            for (qsizetype read = first; read < mirror.size(); ++read) {
                if (k < change.rows.size() && change.rows[k] == read) {
                    removed.append(std::move(mirror[read]));
                    ++k;
                } else {
                    mirror[write++] = std::move(mirror[read]);
                }
            }
            mirror.resize(write);
            for (const QString& tag : removed) emit q->tagRemoved(tag);
            return true;
        }
        case Op::InsertMany: {
            if (mirror.size() + added != count) return false;
            // The tags after the first new one make room from the back, as the list's do.
            qsizetype from = mirror.size();
            mirror.resize(count);
            qsizetype to = count;
            for (size_t k = change.rows.size(); k-- > 0;) {
                const auto place = static_cast<qsizetype>(change.rows[k]);
                while (to > place + 1) mirror[--to] = std::move(mirror[--from]);
                mirror[--to] = ToQString(list.View(change.rows[k]));
            }
            // Told from a copy: a slot may change the list, and the mirror, again.
            QStringList fresh;
            fresh.reserve(added);
            for (const int32_t row : change.rows) fresh.append(mirror[row]);
            for (const QString& tag : fresh) emit q->tagAdded(tag);
            return true;
        }
        case Op::MoveMany: {
            if (mirror.size() != count) return false;
            // Each moved tag told as a single move, in an order that replays into the new list.
            const std::vector<SingleMove> steps = BlockMoveSteps(change.rows, change.to);
            for (const SingleMove& step : steps) mirror.move(step.From, step.To);
            for (const SingleMove& step : steps) emit q->tagMoved(step.From, step.To);
            return true;
        }
        default: return false;
    }
}

}  // namespace quoril
