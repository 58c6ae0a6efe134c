// SPDX-License-Identifier: MIT
#include "qt/listing_model.h"

#include "qt/native_path.h"

namespace corvane::qt {

// Starts with a default Listing so listing_ is non-null and rowCount works before the first
// setListing.
ListingModel::ListingModel(QObject* parent)
    : QAbstractListModel(parent), listing_(std::make_shared<platform::Listing>()) {}

void ListingModel::setListing(std::shared_ptr<const platform::Listing> listing) {
  // The reset brackets the swap so attached views drop the old rows and query the new listing,
  // whose shared ownership keeps it alive while they read.
  beginResetModel();
  listing_ = std::move(listing);
  endResetModel();
}

int ListingModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : listing_->count();
}

QVariant ListingModel::data(const QModelIndex& index, int role) const {
  // Rows past the listing's count return an empty variant.
  if (!index.isValid() || index.row() >= listing_->count()) return {};
  // Only display and accessible text carry data; every other role is empty.
  if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
    return FromNative(listing_->name(index.row()));
  }
  return {};
}

}  // namespace corvane::qt
