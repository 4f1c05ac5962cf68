// The tags as the rows of a program's item model. The engine's list keeps the rows' captions,
// so that the layout, the selection, the mark and the signals follow the rows as they follow the
// widget's own list: each signal of the model becomes the one change of the list it stands for.
// The other way, the list's gate turns every change asked of the list (the user's gestures, the
// program's calls) into calls of the model first; only a change the model made as asked is made,
// and what the calls did for one it did not is taken back (ModelJournal).
#include "TagEditPrivate.h"

#include "ModelJournal.h"
#include "engine/BlockMove.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <numeric>
#include <utility>

namespace quoril {

// ---- Reading the rows ----------------------------------------------------------------------------

QModelIndex TagEditPrivate::ModelIndex(int tag) const {
    if (!model) return {};
    return model->index(tag, modelColumn, rootIndex);
}

QVariant TagEditPrivate::TagData(int tag, int role) const {
    const QModelIndex index = ModelIndex(tag);
    return index.isValid() ? index.data(role) : QVariant();
}

Qt::ItemFlags TagEditPrivate::TagFlags(int tag) const {
    if (!model) return Qt::ItemIsEnabled | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
    const QModelIndex index = ModelIndex(tag);
    return index.isValid() ? model->flags(index) : Qt::ItemFlags();
}

bool TagEditPrivate::TagAllows(int tag, Qt::ItemFlag flag) const {
    if (!model) return true;
    const Qt::ItemFlags flags = TagFlags(tag);
    return flags.testFlag(Qt::ItemIsEnabled) && flags.testFlag(flag);
}

QString TagEditPrivate::ModelText(int row) const { return TagData(row, Qt::DisplayRole).toString(); }

QString TagEditPrivate::EditText(int tag) const {
    if (!model) return tagText(tag);
    const QVariant edit = TagData(tag, Qt::EditRole);
    return edit.isValid() ? edit.toString() : ModelText(tag);
}

bool TagEditPrivate::AtRoot(const QModelIndex& parent) const { return parent == rootIndex; }

bool TagEditPrivate::InColumn(const QModelIndex& topLeft, const QModelIndex& bottomRight) const {
    return AtRoot(topLeft.parent()) && topLeft.column() <= modelColumn && modelColumn <= bottomRight.column();
}

void TagEditPrivate::ReadModel() {
    QStringList rows;
    const int count = model ? model->rowCount(rootIndex) : 0;
    rows.reserve(count);
    for (int row = 0; row < count; ++row) rows.append(ModelText(row));
    if (rows == mirror && list.Count() == count) return TagLooksChanged();
    FollowModel follow(*this);
    ReplaceList(rows);
}

// ---- Following the model's signals -------------------------------------------------------------

namespace {

/// The rows first..last of a model's signal, as the list's changes of several tags take them.
std::vector<int32_t> RowRange(int first, int last) {
    std::vector<int32_t> rows(static_cast<size_t>(last - first + 1));
    std::iota(rows.begin(), rows.end(), first);
    return rows;
}

}  // namespace

void TagEditPrivate::WatchModel() {
    for (const QMetaObject::Connection& connection : modelConnections) QObject::disconnect(connection);
    modelConnections.clear();
    if (!model) return;
    QAbstractItemModel* m = model;
    using M = QAbstractItemModel;
    modelConnections = {
        QObject::connect(m, &M::rowsInserted, q, [this](const QModelIndex& p, int f, int l) { RowsInserted(p, f, l); }),
        QObject::connect(m, &M::rowsAboutToBeRemoved, q,
                         [this](const QModelIndex& p, int f, int l) { RootAboutToGo(p, f, l); }),
        QObject::connect(m, &M::rowsRemoved, q, [this](const QModelIndex& p, int f, int l) { RowsRemoved(p, f, l); }),
        QObject::connect(m, &M::rowsMoved, q,
                         [this](const QModelIndex& from, int s, int e, const QModelIndex& to, int row) {
                             RowsMoved(from, s, e, to, row);
                         }),
        QObject::connect(m, &M::dataChanged, q,
                         [this](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                             DataChanged(tl, br, roles);
                         }),
        QObject::connect(m, &M::layoutChanged, q,
                         [this](const QList<QPersistentModelIndex>& parents) { LayoutChanged(parents); }),
        QObject::connect(m, &M::modelReset, q, [this] { ModelReset(); }),
        // A column added or taken away before modelColumn shifts the captions.
        QObject::connect(m, &M::columnsInserted, q, [this](const QModelIndex& p) { LayoutChanged({p}); }),
        QObject::connect(m, &M::columnsRemoved, q, [this](const QModelIndex& p) { LayoutChanged({p}); }),
        QObject::connect(m, &M::columnsMoved, q, [this] { LayoutChanged({}); }),
        QObject::connect(m, &QObject::destroyed, q, [this] { ModelGone(); }),
    };
}

void TagEditPrivate::ModelGone() {
    // As setModel(nullptr), without a call of the model, which is being destroyed: the list is
    // the widget's own again, empty, and nothing of the rows is left to undo or redo.
    model = nullptr;
    rootIndex = QPersistentModelIndex();
    modelConnections.clear();
    list.SetGate(nullptr);
    ReadModel();
    FollowHistory();
}

void TagEditPrivate::FollowHistory() {
    // While a model is set, the history records nothing: the rows are the program's, and the
    // history would keep their texts after the model has gone.
    history.Clear();
    history.SetRecording(!model);
    TellHistory();
}

void TagEditPrivate::RowsInserted(const QModelIndex& parent, int first, int last) {
    if (!AtRoot(parent)) return;
    if (modelCalls > 0) {
        if (insertedRow < 0) insertedRow = first;
        return;
    }
    if (first < 0 || first > list.Count() || last < first) return ReadModel();
    FollowModel follow(*this);
    if (first == last) return list.Insert(first, FromQString(ModelText(first)));
    const std::vector<int32_t> rows = RowRange(first, last);
    StringColumn texts;
    std::u16string text;
    texts.AppendEach(rows.size(), [&](size_t k) {
        text = FromQString(ModelText(rows[k]));
        return std::u16string_view(text);
    });
    InsertTags(rows, texts);
}

void TagEditPrivate::RootAboutToGo(const QModelIndex& parent, int first, int last) {
    for (QModelIndex at = rootIndex; at.isValid(); at = at.parent()) {
        if (at.parent() == parent && at.row() >= first && at.row() <= last) {
            rootGoing = true;
            return;
        }
    }
}

void TagEditPrivate::RowsRemoved(const QModelIndex& parent, int first, int last) {
    if (std::exchange(rootGoing, false)) {
        // The root's row went, with the rows that were the tags: the top level is shown, as
        // rootIndex() now answers.
        rootIndex = QPersistentModelIndex();
        return ReadModel();
    }
    if (!AtRoot(parent) || modelCalls > 0) return;
    if (first < 0 || last >= list.Count() || last < first) return ReadModel();
    FollowModel follow(*this);
    if (first == last) return list.Delete(first);
    DeleteTags(RowRange(first, last));
}

void TagEditPrivate::RowsMoved(const QModelIndex& from, int start, int end, const QModelIndex& to, int row) {
    if (!AtRoot(from) && !AtRoot(to)) return;
    if (modelCalls > 0) return;
    const int count = end - start + 1;
    if (!AtRoot(from) || !AtRoot(to) || start < 0 || end >= list.Count() || count <= 0) return ReadModel();
    // The destination counts rows as they were before the move.
    const int target = row > start ? row - count : row;
    if (target < 0 || target > list.Count() - count) return ReadModel();
    FollowModel follow(*this);
    if (count == 1) return list.Move(start, target);
    MoveTags(RowRange(start, end), target);
}

void TagEditPrivate::DataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) {
    if (!topLeft.isValid() || !InColumn(topLeft, bottomRight) || modelCalls > 0) return;
    const int first = std::max(0, topLeft.row());
    const int last = std::min(bottomRight.row(), static_cast<int>(list.Count()) - 1);
    // A model may tell only the role it was given (EditRole) of a change that shows as the caption.
    const bool text = roles.isEmpty() || roles.contains(Qt::DisplayRole) || roles.contains(Qt::EditRole);
    for (int row = first; row <= last; ++row) {
        if (text) {
            const QString caption = ModelText(row);
            if (QStringView(caption) != QStringView(ToQString(list.View(row)))) {
                FollowModel follow(*this);
                list.SetText(row, FromQString(caption));
                continue;
            }
        }
        // Only the look of the tag: its box is painted again, nothing moves.
        TagLookChanged(row, roles);
    }
}

void TagEditPrivate::ModelReset() {
    // A reset takes every row away, the root's too: the top level is shown, as rootIndex() now
    // answers. The root kept is a plain invalid index, which the top level's later signals name.
    rootIndex = QPersistentModelIndex();
    LayoutChanged({});
}

void TagEditPrivate::LayoutChanged(const QList<QPersistentModelIndex>& parents) {
    // Compared as indexes: a persistent index of a row gone is invalid as the top level is.
    if (!parents.isEmpty() && std::none_of(parents.begin(), parents.end(), [this](const QPersistentModelIndex& p) {
            return QModelIndex(p) == QModelIndex(rootIndex);
        }))
        return;
    if (modelCalls > 0) {
        modelStrayed = true;
        return;
    }
    ReadModel();
}

// ---- The list's changes as calls of the model --------------------------------------------------

namespace {

/// The widget's own calls of the model, for as long as it lives: the rows the model's signals
/// tell of meanwhile are the change the list is about to make, not the model's own.
class OwnCalls {
public:
    explicit OwnCalls(TagEditPrivate& d) : d_(d) {
        ++d_.modelCalls;
        d_.modelStrayed = false;
        d_.insertedRow = -1;
    }
    ~OwnCalls() { --d_.modelCalls; }
    OwnCalls(const OwnCalls&) = delete;
    OwnCalls& operator=(const OwnCalls&) = delete;

private:
    TagEditPrivate& d_;
};

}  // namespace

bool TagEditPrivate::Admit(const TagList& tags, const ProposedChange& change) {
    if (!model || followingModel > 0) return true;
    if (const int32_t forbidden = programmatic == 0 ? FlagsForbid(change) : -1; forbidden >= 0) {
        TellModelRefusal(change, forbidden);
        return false;
    }
    const int32_t countBefore = tags.Count();
    bool made = false;
    bool readAgain = false;
    {
        OwnCalls calls(*this);
        ModelJournal journal(model);
        made = CallModel(change, journal) && Landed(change, countBefore);
        // Refused, maybe halfway, or made otherwise than asked (a filter hid the row): whatever
        // the calls changed is taken back, beneath every proxy, while the widget still takes the
        // model's signals for its own calls.
        if (!made) readAgain = !journal.TakeBack() || modelStrayed || !model || model->rowCount(rootIndex) != countBefore;
    }
    if (!made) {
        // What could not be taken back is followed (the change asked for is not made, so the
        // list is free to change here).
        if (readAgain) ReadModel();
        if (programmatic == 0) TellModelRefusal(change);
        return false;
    }
    // A sorting proxy put the row elsewhere, or the model rewrote the text: the list makes the
    // change asked for, then reads the rows as the model holds them.
    if (modelStrayed || !ModelMatches(change, countBefore)) modelReadPending = true;
    return true;
}

int32_t TagEditPrivate::FlagsForbid(const ProposedChange& change) const {
    using Op = ProposedChange::Op;
    const auto first = [this](std::span<const int32_t> tags, Qt::ItemFlag flag) -> int32_t {
        const auto found = std::find_if(tags.begin(), tags.end(), [&](int32_t tag) { return !TagAllows(tag, flag); });
        return found == tags.end() ? -1 : *found;
    };
    const auto one = [this](int32_t tag, Qt::ItemFlag flag) { return TagAllows(tag, flag) ? -1 : tag; };
    switch (change.op) {
        case Op::Insert:
        case Op::InsertMany: return -1;
        case Op::Delete: return one(change.Index, Qt::ItemIsEnabled);
        case Op::SetText: return one(change.Index, Qt::ItemIsEditable);
        case Op::Move: return one(change.Index, Qt::ItemIsDragEnabled);
        case Op::DeleteMany: return first(change.Indexes, Qt::ItemIsEnabled);
        case Op::MoveMany: return first(change.Indexes, Qt::ItemIsDragEnabled);
        case Op::Replace:
            for (int32_t tag = 0; tag < list.Count(); ++tag)
                if (!TagAllows(tag)) return tag;
            return -1;
    }
    return -1;
}

bool TagEditPrivate::PressedTagDraggable() const {
    const uint32_t tag = HitIndex(drag.PressedHit());
    return tag >= LaidOutCount() || TagAllows(static_cast<int>(tag), Qt::ItemIsDragEnabled);
}

bool TagEditPrivate::CallModel(const ProposedChange& change, ModelJournal& journal) {
    using Op = ProposedChange::Op;
    switch (change.op) {
        case Op::Insert: return InsertRow(change.Index, ToQString(change.Text), journal);
        case Op::Delete: return model->removeRows(change.Index, 1, rootIndex);
        case Op::Move: return MoveRow(change.Index, change.To, journal);
        case Op::SetText: {
            const QModelIndex index = ModelIndex(change.Index);
            journal.NoteText(index);
            return model->setData(index, ToQString(change.Text), Qt::EditRole);
        }
        case Op::DeleteMany: return RemoveRows(change.Indexes, journal);
        case Op::InsertMany:
            for (size_t k = 0; k < change.Indexes.size(); ++k)
                if (!InsertRow(change.Indexes[k], ToQString(change.Texts->View(k)), journal)) return false;
            return true;
        case Op::MoveMany:
            // One row at a time into its place, in an order that moves no row already placed.
            for (const SingleMove& step : BlockMoveSteps(change.Indexes, change.To))
                if (!MoveRow(step.From, step.To, journal)) return false;
            return true;
        case Op::Replace: {
            // New rows follow the removal: the old rows' data is kept to put back should one be
            // refused.
            journal.KeepRemoved(change.Texts->Count() > 0);
            if (list.Count() > 0 && !model->removeRows(0, list.Count(), rootIndex)) return false;
            for (size_t k = 0; k < change.Texts->Count(); ++k)
                if (!InsertRow(static_cast<int>(k), ToQString(change.Texts->View(k)), journal)) return false;
            return true;
        }
    }
    return false;
}

bool TagEditPrivate::InsertRow(int row, const QString& text, ModelJournal& journal) {
    insertedRow = -1;
    const size_t mark = journal.Count();
    if (!model->insertRows(row, 1, rootIndex)) return false;
    // The new row is where the model told it came (a sorting proxy puts it elsewhere than
    // asked). A proxy that hides an empty row shows it only below: the text is written there,
    // and the proxy shows the row if it takes the text.
    if (insertedRow >= 0) return model->setData(model->index(insertedRow, modelColumn, rootIndex), text, Qt::EditRole);
    return journal.WriteAdded(mark, modelColumn, model->index(0, modelColumn, rootIndex),
                              [&text](QAbstractItemModel& below, const QModelIndex& index) {
                                  return below.setData(index, text, Qt::EditRole);
                              });
}

bool TagEditPrivate::MoveRow(int from, int to, ModelJournal& journal) {
    // moveRows names the destination in the numbering before the move.
    const int before = to > from ? to + 1 : to;
    const QPersistentModelIndex moved = ModelIndex(from);
    if (model->moveRows(rootIndex, from, 1, rootIndex, before)) return Placed(moved, to);
    // A model that cannot move rows: a row with all the data of the moved one (its colours and
    // icons travel with it) is put in place, and only then the moved one taken out, so that a
    // refusal at either step leaves every row there.
    if (!CopyRow(from, before, journal) || !moved.isValid()) return false;
    const QPersistentModelIndex added = model->index(before, modelColumn, rootIndex);
    journal.KeepRemoved(true);  // the move is checked once made: the row may have to come back
    return model->removeRows(moved.row(), 1, rootIndex) && Placed(added, to);
}

bool TagEditPrivate::CopyRow(int from, int before, ModelJournal& journal) {
    const int columns = model->columnCount(rootIndex);
    QList<QMap<int, QVariant>> data;
    for (int column = 0; column < columns; ++column) data.append(model->itemData(model->index(from, column, rootIndex)));
    insertedRow = -1;
    const size_t mark = journal.Count();
    if (!model->insertRows(before, 1, rootIndex)) return false;
    // A model that puts the new row elsewhere (a sorting proxy) cannot hold it where asked.
    const bool shown = insertedRow >= 0;
    if (shown && insertedRow != before) return false;
    for (int column = 0; column < columns; ++column) {
        if (shown) {
            model->setItemData(model->index(before, column, rootIndex), data[column]);
            continue;
        }
        // An empty row a filter hides is given the data below it, and shows then.
        journal.WriteAdded(mark, column, model->index(from, column, rootIndex),
                           [&data, column](QAbstractItemModel& below, const QModelIndex& index) {
                               return below.setItemData(index, data[column]);
                           });
    }
    // The data may have sorted the row elsewhere, or left it hidden.
    return insertedRow == before && Placed(model->index(before, modelColumn, rootIndex), before);
}

bool TagEditPrivate::Placed(const QPersistentModelIndex& row, int at) const {
    return !modelStrayed && row.isValid() && row.parent() == rootIndex && row.row() == at;
}

bool TagEditPrivate::RemoveRows(std::span<const int32_t> sorted, ModelJournal& journal) {
    // From the last run of neighbours to the first, so that each run's rows keep their numbers.
    size_t end = sorted.size();
    while (end > 0) {
        size_t begin = end - 1;
        while (begin > 0 && sorted[begin - 1] + 1 == sorted[begin]) --begin;
        const int first = sorted[begin];
        // A run with others still to go keeps its rows' data, to be put back should one be refused.
        journal.KeepRemoved(begin > 0);
        if (!model->removeRows(first, static_cast<int>(end - begin), rootIndex)) return false;
        end = begin;
    }
    return true;
}

bool TagEditPrivate::Landed(const ProposedChange& change, int32_t countBefore) const {
    using Op = ProposedChange::Op;
    if (!model) return false;
    // Rows a filter took away, or a new row it hides, are no change made: the change is made in
    // the rows shown, or not at all. Where the rows stand is followed (ModelMatches); a move's
    // place is checked as it is made (MoveRow).
    const int rows = model->rowCount(rootIndex);
    const auto many = static_cast<int>(change.Indexes.size());
    switch (change.op) {
        case Op::Insert: return rows == countBefore + 1;
        case Op::InsertMany: return rows == countBefore + many;
        case Op::Delete: return rows == countBefore - 1;
        case Op::DeleteMany: return rows == countBefore - many;
        case Op::SetText:
        case Op::Move:
        case Op::MoveMany: return rows == countBefore;
        case Op::Replace: return rows == static_cast<int>(change.Texts->Count());
    }
    return false;
}

bool TagEditPrivate::ModelMatches(const ProposedChange& change, int32_t countBefore) const {
    using Op = ProposedChange::Op;
    const int rows = model->rowCount(rootIndex);
    switch (change.op) {
        case Op::Insert: return rows == countBefore + 1 && ModelText(change.Index) == ToQString(change.Text);
        case Op::Delete: return rows == countBefore - 1;
        case Op::Move: return rows == countBefore && ModelText(change.To) == ToQString(list.View(change.Index));
        case Op::SetText: return rows == countBefore && ModelText(change.Index) == ToQString(change.Text);
        case Op::DeleteMany: return rows == countBefore - static_cast<int>(change.Indexes.size());
        case Op::InsertMany:
            if (rows != countBefore + static_cast<int>(change.Indexes.size())) return false;
            for (size_t k = 0; k < change.Indexes.size(); ++k)
                if (ModelText(change.Indexes[k]) != ToQString(change.Texts->View(k))) return false;
            return true;
        case Op::MoveMany: return rows == countBefore;
        case Op::Replace:
            if (rows != static_cast<int>(change.Texts->Count())) return false;
            for (int row = 0; row < rows; ++row)
                if (ModelText(row) != ToQString(change.Texts->View(static_cast<size_t>(row)))) return false;
            return true;
    }
    return false;
}

void TagEditPrivate::TellModelRefusal(const ProposedChange& change, int32_t tag) {
    using Op = ProposedChange::Op;
    // What the typing rules refuse is told where the text was offered (the editor, a paste).
    if (change.op == Op::Insert || change.op == Op::SetText) return;
    const bool forbidden = tag >= 0;
    if (tag < 0) tag = change.op == Op::DeleteMany || change.op == Op::MoveMany ? change.Indexes.front() : change.Index;
    if (change.op == Op::Replace || change.op == Op::InsertMany) tag = std::max(tag, 0);
    Beep();
    // A row's flags forbid the change: the user hears that the tag cannot be removed or moved,
    // which "the list refused it" does not tell.
    announcer.forbidden = !forbidden                                           ? Forbidden::Nothing
                          : change.op == Op::Move || change.op == Op::MoveMany ? Forbidden::Moving
                                                                               : Forbidden::Removing;
    emit q->tagRejected(tag >= 0 && tag < list.Count() ? ToQString(list.View(tag)) : QString(), TagEdit::RefusedByModel);
    announcer.forbidden = Forbidden::Nothing;
}

// ---- TagEdit -----------------------------------------------------------------------------------

void TagEdit::setModel(QAbstractItemModel* model) {
    if (model == d->model) return;
    d->FinishInPlace(TagEditPrivate::InPlaceEnd::Leaving);
    d->model = model;
    d->rootIndex = QPersistentModelIndex();
    d->list.SetGate(model ? d.get() : nullptr);
    d->WatchModel();
    d->ReadModel();
    d->FollowHistory();  // steps of either list mean nothing to the other
}

QAbstractItemModel* TagEdit::model() const { return d->model; }

void TagEdit::setModelColumn(int column) {
    column = std::max(0, column);
    if (column == d->modelColumn) return;
    d->modelColumn = column;
    if (d->model) d->ReadModel();
}

int TagEdit::modelColumn() const { return d->modelColumn; }

void TagEdit::setRootIndex(const QModelIndex& index) {
    if (index == d->rootIndex) return;
    // An index of another model names no rows of this one.
    if (index.isValid() && index.model() != d->model) return;
    d->rootIndex = index;
    if (d->model) d->ReadModel();
}

QModelIndex TagEdit::rootIndex() const { return d->rootIndex; }

}  // namespace quoril
