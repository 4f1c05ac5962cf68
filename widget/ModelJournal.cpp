/*
 * Records the row changes of the source model at the bottom of a proxy chain, through its signals,
 * and plays them backwards on request. The constructor walks down the chain and connects; the
 * signal handlers and NoteText append to one list of changes, kept in source coordinates, and
 * TakeBack pops that list from its end, handing each entry to Undo. WriteAdded reads the same list
 * to find a new row and maps it back up the chain. A reset, layout or column change marks the
 * whole record as lost, after which TakeBack refuses.
 */
#include "ModelJournal.h"

#include <QAbstractItemModel>
#include <QAbstractProxyModel>

#include <algorithm>
#include <utility>

namespace quoril {

namespace {

// Null for a null model as well as for one that is no proxy, so a proxy destroyed meanwhile ends a
// walk like a plain model.
QAbstractProxyModel* AsProxy(QAbstractItemModel* model) { return qobject_cast<QAbstractProxyModel*>(model); }

}  // namespace

ModelJournal::ModelJournal(QAbstractItemModel* model) {
    for (QAbstractItemModel* level = model; level;) {
        chain_.emplace_back(level);
        QAbstractProxyModel* proxy = AsProxy(level);
        level = proxy ? proxy->sourceModel() : nullptr;
        // A chain that comes round again would have no bottom: what was found stands.
        if (std::find(chain_.begin(), chain_.end(), level) != chain_.end()) break;
    }
    if (chain_.empty()) return;
    source_ = chain_.back();
    using M = QAbstractItemModel;
    const auto rows = [](Change::Kind kind, const QModelIndex& parent, int first, int last) {
        Change change;
        change.kind = kind;
        change.parent = parent;
        // Kept apart because an invalid persistent index alone cannot tell the top level from a
        // parent row that has since gone.
        change.parentWasRow = parent.isValid();
        change.first = first;
        change.last = last;
        return change;
    };
    // Sticks once set, but only while writing, so signals caused by the undoing itself do not
    // count.
    const auto lost = [this] { lost_ = lost_ || writing_; };
    connections_ = {
        QObject::connect(source_, &M::rowsInserted, [this, rows](const QModelIndex& parent, int first, int last) {
            if (writing_) changes_.push_back(rows(Change::Kind::Added, parent, first, last));
        }),
        QObject::connect(source_, &M::rowsAboutToBeRemoved,
                         [this](const QModelIndex& parent, int first, int last) { Removing(parent, first, last); }),
        QObject::connect(source_, &M::rowsMoved,
                         [this, rows](const QModelIndex& parent, int first, int last, const QModelIndex& to, int row) {
                             if (!writing_) return;
                             Change change = rows(Change::Kind::Moved, parent, first, last);
                             change.destination = to;
                             change.destinationWasRow = to.isValid();
                             change.to = row;
                             changes_.push_back(std::move(change));
                         }),
        QObject::connect(source_, &M::modelReset, lost),
        QObject::connect(source_, &M::layoutChanged, lost),
        QObject::connect(source_, &M::columnsInserted, lost),
        QObject::connect(source_, &M::columnsRemoved, lost),
        QObject::connect(source_, &M::columnsMoved, lost),
    };
}

ModelJournal::~ModelJournal() {
    // The lambdas capture `this` and were connected without a context object, so Qt would go on
    // calling them after the journal is gone.
    for (const QMetaObject::Connection& connection : connections_) QObject::disconnect(connection);
}

// Runs before the rows go, the last moment their data can still be read from the source.
void ModelJournal::Removing(const QModelIndex& parent, int first, int last) {
    if (!writing_) return;
    Change change;
    change.kind = Change::Kind::Removed;
    change.parent = parent;
    change.parentWasRow = parent.isValid();
    change.first = first;
    change.last = last;
    if (keepRemoved_) {
        const int columns = source_->columnCount(parent);
        for (int row = first; row <= last; ++row) {
            QList<QMap<int, QVariant>> cells;
            cells.reserve(columns);
            for (int column = 0; column < columns; ++column) cells.append(source_->itemData(source_->index(row, column, parent)));
            change.rows.append(std::move(cells));
        }
    }
    changes_.push_back(std::move(change));
}

// Maps once per proxy, so a chain of one model returns the index unchanged. An index that a proxy
// cannot map comes back invalid.
QModelIndex ModelJournal::InSource(QModelIndex index) const {
    for (size_t level = 0; level + 1 < chain_.size() && index.isValid(); ++level) {
        QAbstractProxyModel* proxy = AsProxy(chain_[level]);
        if (!proxy) return {};
        index = proxy->mapToSource(index);
    }
    return index;
}

void ModelJournal::NoteText(const QModelIndex& index) {
    const QModelIndex item = InSource(index);
    if (!item.isValid()) return;
    Change change;
    change.kind = Change::Kind::Text;
    change.parent = item.parent();
    change.parentWasRow = item.parent().isValid();
    change.first = change.last = item.row();
    change.column = item.column();
    change.text = item.data(Qt::EditRole);
    changes_.push_back(std::move(change));
}

bool ModelJournal::WriteAdded(size_t mark, int column, const QModelIndex& reference, const Writer& write) {
    const auto added = std::find_if(changes_.begin() + static_cast<ptrdiff_t>(std::min(mark, changes_.size())),
                                    changes_.end(), [](const Change& c) { return c.kind == Change::Kind::Added; });
    // The row number is the one told at the insertion, so this must run before other changes shift
    // that row.
    if (added == changes_.end() || !source_ || !Holds(added->parent, added->parentWasRow)) return false;
    const QModelIndex referenceInSource = InSource(reference);
    const int sourceColumn = referenceInSource.isValid() ? referenceInSource.column() : column;
    // Up the chain for as long as each proxy shows the row.
    QModelIndex shown = source_->index(added->first, sourceColumn, added->parent);
    size_t level = chain_.size() - 1;
    // With a filter over a sorting proxy over the source, the level starts at 2; if the filter
    // hides the row, the climb stops at 1 and the sorting proxy is written to.
    while (level > 0 && shown.isValid()) {
        QAbstractProxyModel* proxy = AsProxy(chain_[level - 1]);
        const QModelIndex above = proxy ? proxy->mapFromSource(shown) : QModelIndex();
        if (!above.isValid()) break;
        shown = above;
        --level;
    }
    return shown.isValid() && chain_[level] && write(*chain_[level], shown);
}

bool ModelJournal::TakeBack() {
    // Not set again, so the signals of the undoing add no entries to the list being emptied, and
    // later row changes go unrecorded.
    writing_ = false;
    // After a reset or a new layout the rows written down are not where they were: nothing is
    // taken back rather than the wrong rows.
    if (lost_) return false;
    if (!source_) return changes_.empty();
    // The order matters: if a row is added at 2 and row 0 is then removed, the added row stands at
    // 1 until undoing the removal puts it back at 2.
    while (!changes_.empty()) {
        const Change change = std::move(changes_.back());
        changes_.pop_back();
        // A step not taken back leaves the rows numbered otherwise than the earlier steps knew.
        if (!Undo(change)) return false;
    }
    return true;
}

bool ModelJournal::Undo(const Change& change) {
    QAbstractItemModel& source = *source_;
    if (!Holds(change.parent, change.parentWasRow)) return false;
    const int count = change.last - change.first + 1;
    switch (change.kind) {
        case Change::Kind::Added: return source.removeRows(change.first, count, change.parent);
        case Change::Kind::Removed: {
            // Without kept data `rows` is empty and differs from the count, so this fails before
            // any blank row is inserted.
            if (change.rows.size() != count || !source.insertRows(change.first, count, change.parent)) return false;
            // A refused cell makes the result false but does not stop the loop: the remaining
            // cells are still restored.
            bool whole = true;
            for (int k = 0; k < count; ++k) {
                const QList<QMap<int, QVariant>>& cells = change.rows[k];
                for (int column = 0; column < cells.size(); ++column)
                    if (!cells[column].isEmpty())
                        whole = source.setItemData(source.index(change.first + k, column, change.parent), cells[column]) && whole;
            }
            return whole;
        }
        case Change::Kind::Moved: {
            if (!Holds(change.destination, change.destinationWasRow)) return false;
            // The rows stand where the move put them: from `to` on under another parent, or, under
            // the same one, before `to` (moved down) or from it on (moved up).
            if (change.destination != change.parent)
                return source.moveRows(change.destination, change.to, count, change.parent, change.first);
            // Rows 1 to 2 moved before 5 now stand at 3 to 4, so the way back starts at 5 - 2 = 3
            // and goes before 1.
            if (change.to > change.last)
                return source.moveRows(change.parent, change.to - count, count, change.parent, change.first);
            // Rows 3 to 4 moved before 1 now stand at 1 to 2. The target is counted with them
            // still in place, so they go before 5, not 3.
            return source.moveRows(change.parent, change.to, count, change.parent, change.last + 1);
        }
        case Change::Kind::Text: {
            const QModelIndex item = source.index(change.first, change.column, change.parent);
            if (!item.isValid()) return false;
            // The text was noted before the call, which may have changed nothing; an equal text
            // counts as taken back without asking the model to write.
            return item.data(Qt::EditRole) == change.text || source.setData(item, change.text, Qt::EditRole);
        }
    }
    return false;
}

}  // namespace quoril
