#pragma once
// A display text with the position of the named-list entry it was taken from: the items of check
// lists and the entries of pick lists.

#include <QList>
#include <QString>

namespace vorkant {

struct TOrdinalItem {
  QString Text;
  int Ordinal = 0;
};

using TOrdinalItems = QList<TOrdinalItem>;

} // namespace vorkant
