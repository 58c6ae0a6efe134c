// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractListModel>
#include <memory>

#include "platform/listing.h"

namespace corvane::qt {

// A file list's rows over a shared Listing. Names stay packed in the listing; only
// the rows a view asks for are converted to text.
class ListingModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit ListingModel(QObject* parent = nullptr);

  void setListing(std::shared_ptr<const platform::Listing> listing);
  const platform::Listing& listing() const { return *listing_; }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  std::shared_ptr<const platform::Listing> listing_;
};

}  // namespace corvane::qt
