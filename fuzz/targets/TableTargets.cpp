// The table loader of each table kind, on the columns of the bundled structure description.
#include "FuzzSupport.h"
#include "KVDStruc.h"

#include <memory>

namespace vorkant::fuzz {
namespace {

// A new, empty table of that position, as the data set builds it.
std::unique_ptr<tKVDTable> DemoTable(int position) {
  static const tKVDStructureData data(DemoStructure());
  const tKVDTable& model = data.Table(position);
  return std::make_unique<tKVDTable>(model.HeaderMarker(), data.FieldTypes(position),
                                     &model.RowNames(), model.Kind());
}

// A table file loads or is rejected naming the file; a loaded table that can be written loads
// back with the same rows.
void FuzzTableFile(int position, std::string_view input) {
  const std::filesystem::path path = ScratchFile("table.txt", input);
  std::unique_ptr<tKVDTable> table = DemoTable(position);
  if (!Accepted([&] { table->LoadFromFile(path); }, path)) return;
  std::string saved;
  // A row that would not read back as itself is refused before anything is written.
  if (!Accepted([&] { saved = table->FormatFile(); })) return;
  if (table->RowCount() == 0) return; // a table without rows does not read back empty
  const std::filesystem::path savedPath = ScratchFile("saved.txt", saved);
  std::unique_ptr<tKVDTable> again = DemoTable(position);
  ExpectAccepted([&] { again->LoadFromFile(savedPath); }, "a saved table does not load");
  Expect(RowLines(*again) == RowLines(*table), "a saved table loads back other rows");
  if (table->Kind() != KindFixedRows) return; // the other kinds find rows by the loaded names
  tStringList difference;
  again->Difference(*table, difference);
  Expect(difference.Count() == 0, "a table differs from its own saved copy");
}

} // namespace

void FuzzProjectileTable(std::string_view input) {
  FuzzTableFile(TableProjectiles, input);
}

void FuzzBuildingTable(std::string_view input) {
  FuzzTableFile(TableBuildings, input);
}

void FuzzUnitTable(std::string_view input) {
  FuzzTableFile(TableUnits, input);
}

} // namespace vorkant::fuzz
