// The tags as the rows of a program's item model: reading a tag's data and flags.
#include "TagEditPrivate.h"

#include <QAbstractItemModel>

namespace quoril {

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

}  // namespace quoril
