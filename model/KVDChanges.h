#pragma once
// What a patch changes in a data set, place by place, and the places that several patches set
// to different texts.

#include "KVDStruc.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorkant {

enum class tChangeKind { Cell, String, SubListItem };

// One place of the data with its text in the base and after the change: a cell of a table
// row, a string, or an item of a sub-list. Texts are game text.
struct tDataChange {
  tChangeKind Kind = tChangeKind::Cell;
  int Position = -1;   // the table's position or the string file's
  int Row = -1;        // a cell's row in the changed data
  std::string File;    // the table or string file's name
  std::string Place;   // the row name, the string key or the sub-list key
  int Index = -1;      // the cell's column or the item's position; -1 for a string
  std::string Caption; // the column's caption in the structure description
  std::string Before;  // empty when the base lacks the place
  std::string After;
  bool New = false; // the base lacks the string, the sub-list or the item
};

// The tables and string files of a data set, or of contents held aside, read alike.
struct tDataView {
  std::vector<const tKVDTable*> Tables;
  std::vector<const tKVDLocalisation*> StringFiles;

  static tDataView Of(const tKVDStructureData& data);
  static tDataView Of(const tKVDContents& contents);
};

enum class tListedPlaces {
  Changed, // the places whose text differs from the base's
  Set,     // every place the patch sets, also to the base's own text
};

// The places patch names, with their texts in base and in patched: the base with the patch
// applied, or the data whose difference against base the patch is; both of the data set structure
// describes. Places come in the patch's order, a place named twice once; those that either side
// lacks are left out (applying the patch reports them).
std::vector<tDataChange> ListPatchPlaces(const tKVDStructureData& structure, const tDataView& base,
                                         const tDataView& patched, const tIniProfile& patch,
                                         tListedPlaces which);
// The same for two data sets.
std::vector<tDataChange> ListPatchPlaces(const tKVDStructureData& base,
                                         const tKVDStructureData& patched, const tIniProfile& patch,
                                         tListedPlaces which);

// The text data holds at the place of a change (its position and place name, the item's index);
// none where it lacks the row, string, sub-list or item.
std::optional<std::string> TextAt(const tDataView& data, const tDataChange& place);

// A place that several patches set to different texts: each of those patches, by its position
// in the list given, with what it sets there.
struct tPatchConflict {
  std::vector<std::pair<int, tDataChange>> Settings;
};

// The conflicts among the places each patch sets (ListPatchPlaces with tListedPlaces::Set, each
// patch applied alone to the same base), in the order the places first appear.
std::vector<tPatchConflict> FindConflicts(const std::vector<std::vector<tDataChange>>& patches);

} // namespace vorkant
