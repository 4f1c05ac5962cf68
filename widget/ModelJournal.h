// What the widget's own calls of an item model did to the rows that hold the data: the model's
// own, or those of the source beneath its proxies. Written down while the calls run, so that a
// change the model made otherwise than asked (a filter hid the new row, a sorting proxy put it
// elsewhere, a call refused halfway) can be taken back, leaving every model of the chain as it
// was.
#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QModelIndex>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class QAbstractItemModel;

namespace quoril {

class ModelJournal {
public:
    /// Starts writing down the changes of the rows beneath `model`: those of its source, the
    /// source's source and so on down a chain of QAbstractProxyModel, or its own when it is no
    /// proxy. Stops when destroyed.
    explicit ModelJournal(QAbstractItemModel* model);
    ~ModelJournal();
    ModelJournal(const ModelJournal&) = delete;
    ModelJournal& operator=(const ModelJournal&) = delete;

    /// Whether rows removed from now on keep every column's data, to be put back. Off by
    /// default: a call whose removal is its last step needs none, and a removal of many rows
    /// would copy them all.
    void KeepRemoved(bool keep) { keepRemoved_ = keep; }
    /// Notes the text (Qt::EditRole) of the source's item behind `index`, an index of the model,
    /// before a call of the model's setData changes it.
    void NoteText(const QModelIndex& index);
    /// How many changes are written down: a mark for WriteAdded.
    size_t Count() const { return changes_.size(); }
    /// Writes the first row added to the source since `mark`, in the column of `column` of the
    /// model, through the highest model of the chain that shows the row (a proxy filtering out
    /// an empty row shows it only below): `write` is given that model and the row's index there.
    /// False when no row was added or `write` answers false. The column is the one the proxies
    /// map `column` to, read off `reference` (a valid index of the model in that column) when
    /// there is one; without one the proxies are taken to keep the columns as they are.
    using Writer = std::function<bool(QAbstractItemModel& model, const QModelIndex& index)>;
    bool WriteAdded(size_t mark, int column, const QModelIndex& reference, const Writer& write);
    /// Takes back every change written down, the latest first, writing down nothing meanwhile.
    /// False when a step could not be taken back: the source refused it, a removed row's data was
    /// not kept, or the source was reset or laid out anew, which says nothing of what moved.
    bool TakeBack();

private:
    struct Change {
        enum class Kind { Added, Removed, Moved, Text } kind = Kind::Added;
        QPersistentModelIndex parent;  // Moved: where the rows came from
        bool parentWasRow = false;     // a row's children, not the top level
        int first = 0;
        int last = 0;
        QPersistentModelIndex destination;  // Moved: where they went, and before which row there
        bool destinationWasRow = false;
        int to = 0;
        int column = 0;                          // Text: the item's column (its row: first)
        QVariant text;                           // Text: the item's text before the call
        QList<QList<QMap<int, QVariant>>> rows;  // Removed, when kept: each row's columns' data
    };

    void Removing(const QModelIndex& parent, int first, int last);
    bool Undo(const Change& change);
    /// Whether a parent written down still names the rows it named (the top level always does).
    static bool Holds(const QPersistentModelIndex& parent, bool wasRow) { return parent.isValid() || !wasRow; }
    /// The index of the model at the top of the chain mapped down to the source.
    QModelIndex InSource(QModelIndex index) const;

    std::vector<QPointer<QAbstractItemModel>> chain_;  // the model, its source, ..., the source at the bottom
    QPointer<QAbstractItemModel> source_;
    std::vector<Change> changes_;
    std::vector<QMetaObject::Connection> connections_;
    bool writing_ = true;
    bool keepRemoved_ = false;
    bool lost_ = false;  // a reset or a layout change: the steps before it mean nothing now
};

}  // namespace quoril
