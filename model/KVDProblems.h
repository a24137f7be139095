#pragma once
// Problems a reading that goes on past them finds: the failure that a load would raise, and how
// grave it is. The failure carries its place as fields (EKVDTableError, ELineError, EInOutError).

#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace vorkant {

// An error: the data would not load, or a save or a patch would be refused. A warning: the data
// loads, but something in it is likely not meant.
enum class tSeverity { Error, Warning };

// Where a problem is. Only what is known is filled: a line or a column of 0 is not known, a
// table column of -1 is none.
struct tProblemPlace {
  std::string File;
  int Line = 0;
  int LineColumn = 0; // of the byte in the line, from 1
  std::string Row;    // a row's name, a string key or a sub-list's name
  int Column = -1;    // the table column, from 0
  std::string Caption;
  std::string Value;
  std::string ExpectedType; // the type's name with its value list's description
};

// A place in a file: a line (0 for the whole file) and a row's name or a key.
inline tProblemPlace PlaceIn(std::string file, int line = 0, std::string row = {}) {
  tProblemPlace place;
  place.File = std::move(file);
  place.Line = line;
  place.LineColumn = line > 0 ? 1 : 0;
  place.Row = std::move(row);
  return place;
}

// Told of each problem in turn, with the file being read when it was found; may be called from
// more than one thread at a time.
using tProblemReport = std::function<void(const std::exception& problem, tSeverity severity,
                                          const std::filesystem::path& file)>;

} // namespace vorkant
