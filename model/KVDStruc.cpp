/*
 * Builds the data set from a structure description: a master list names sections of that file, and
 * the lines of a named section become a list addressed by number. Field definitions found in those
 * lists are then turned into typed columns, from which three tables are made. The steps depend on
 * each other, lists first, field classes next, tables last. The accessors below check positions
 * and raise EListError for a bad one. Tables and columns point into the lists, which this object
 * owns.
 */
#include "KVDStruc.h"

#include "Codec.h"
#include "KVDFields.h"
#include "TextHelpers.h"

#include <fmt/format.h>

namespace vorkant {
namespace {

// The fixed lists of each table position.
struct TableLayout {
  int FieldList;
  int RowNameList;
  tKVDTableKind Kind;
};
// Indexed by table position, so the rows must stay in the order TableProjectiles, TableBuildings,
// TableUnits.
constexpr TableLayout TableLayouts[3] = {
    {ListProjectileFields, ListProjectileNames, KindFixedRows},
    {ListBuildingFields, ListBuildingNames, KindLevelRows},
    {ListUnitFields, ListUnitNames, KindNamedRows},
};

// Named lists from this index on must not be empty; 1 to 3 are refilled at every load.
constexpr int FirstListThatMustHaveEntries = 4;

} // namespace

tKVDStructureData::tKVDStructureData(const std::filesystem::path& structureFile)
    : StructureFile(structureFile) {
  // The failure keeps its kind and gains the file it is about.
  try {
    // Columns are parsed in BuildTables through both the lists and FieldClasses, so these three
    // calls cannot change places.
    LoadStructure(structureFile);
    RegisterFieldTypes();
    BuildTables();
    // A save would write one of two tables or string files on one file and lose the other.
    if (std::string shared =
            SharedDataFile(DataFileNames(ListTableFiles), DataFileNames(ListStringFiles));
        !shared.empty())
      throw EConvertError(shared);
  } catch (const EListError& e) {
    throw EListError(fmt::format("{}: {}", PathText(structureFile), e.what()));
  } catch (const EConvertError& e) {
    throw EConvertError(fmt::format("{}: {}", PathText(structureFile), e.what()));
  }
}

// Members are destroyed in reverse order of declaration, so the tables go before the named lists
// they point into.
tKVDStructureData::~tKVDStructureData() = default;

void tKVDStructureData::LoadStructure(const std::filesystem::path& path) {
  NamedLists.clear();
  Master.Clear();
  tIniProfile ini(path);
  ini.ReadSectionLines("Lists", Master);
  if (Master.Count() == 0)
    throw EListError(fmt::format("{}: List index out of bounds (0)",
                                 ini.ReadError().empty() ? "no section [Lists]" : ini.ReadError()));
  // The master list is attached to its own entry, so DirectoryOf can look it up by address like
  // the others; no section is read for it.
  Master.SetObjectAt(ListMaster, &Master);
  for (int i = 1; i < Master.Count(); ++i) {
    auto list = std::make_unique<tStringList>();
    // Master holds a plain pointer while NamedLists takes ownership below. The list itself does
    // not move when the vector grows, so the pointer stays good.
    Master.SetObjectAt(i, list.get());
    std::string section(Master.NameAt(i));
    ini.ReadSectionLines(section, *list);
    NamedLists.push_back(std::move(list));
    if (NamedLists.back()->Count() == 0 && i >= FirstListThatMustHaveEntries)
      throw EConvertError(fmt::format("the list [{}] (number {}) is empty or missing", section, i));
  }
  List(ListUnitNames).SetSorted(true);
  CreateStringFiles();
  // Entries 3 and 4 of the unit parameters get a value list of their own. This has to wait until
  // the loop has made the lists, since number 27 is read after number 11.
  List(ListUnitParams).SetObjectAt(3, &List(ListProjectileNames));
  List(ListUnitParams).SetObjectAt(4, &List(ListUnitParam4Values));
}

// A class sits at the same position as its type name in ListFieldTypes, which lets
// ParseFieldDefinitions use the index of a name directly as the index of a class.
void tKVDStructureData::RegisterFieldTypes() {
  const tStringList& types = List(ListFieldTypes);
  types.Item(RegistryFieldClassCount - 1); // a registry too short fails here with the index error
  FieldClasses.clear();
  for (int position = 0; position < RegistryFieldClassCount; ++position)
    FieldClasses.push_back(RegistryFieldClass(position));
}

void tKVDStructureData::BuildTables() {
  Tables.clear();
  Tables.resize(3);
  for (int position = 0; position < 3; ++position) {
    const TableLayout& layout = TableLayouts[position];
    TableSlot& slot = Tables[static_cast<size_t>(position)];
    slot.FieldTypes = std::make_shared<tKVDFieldTypeArr>();
    // The column array is filled before the table is constructed with it; the slot and the table
    // share it, and FieldTypes hands out the same array.
    ParseFieldDefinitions(List(layout.FieldList), *slot.FieldTypes);
    std::string marker(DelimitedField(List(ListTableHeaders).Item(position), 2, '='));
    slot.Table = std::make_unique<tKVDTable>(std::move(marker), slot.FieldTypes,
                                             &List(layout.RowNameList), layout.Kind);
  }
  // The building pre-scan reads a name for every level before the table is loaded: a patched
  // level count without them would save a file that does not load.
  Table(TableBuildings).SetRowRule([](std::string_view line) { ReadLevelRowNames(line); });
}

// String file i belongs to entry i of ListStringFiles, so that list must have been read already.
// The files start out empty.
void tKVDStructureData::CreateStringFiles() {
  StringFiles.clear();
  for (int i = 0; i < List(ListStringFiles).Count(); ++i)
    StringFiles.push_back(std::make_unique<tKVDLocalisation>());
}

// Reads definitions of the form caption=type or caption=type(list). From "Cost=Number(Levels)" the
// type name is "Number" and the list part "Levels)", which loses its last character to give
// "Levels". A column without a list part keeps a null ValueList.
void tKVDStructureData::ParseFieldDefinitions(const tStringList& definitions,
                                              tKVDFieldTypeArr& fieldTypes) const {
  fieldTypes.assign(static_cast<size_t>(definitions.Count()), {nullptr, nullptr});
  for (int i = 0; i < definitions.Count(); ++i) {
    std::string_view definition = DelimitedField(definitions.Item(i), 2, '=');
    std::string_view typeName = TrimBlanks(DelimitedField(definition, 1, '('));
    int position = List(ListFieldTypes).IndexOfName(typeName);
    // The type list may hold more names than there are classes; a name past the last class is
    // refused like an unknown one.
    if (position < 0 || position >= RegistryFieldClassCount)
      throw EConvertError(
          fmt::format("unknown field type '{}' in '{}'", typeName, definitions.Item(i)));
    tKVDColumn& column = fieldTypes[static_cast<size_t>(i)];
    column.FieldClass = FieldClass(position);
    std::string_view listPart = DelimitedField(definition, 2, '(');
    if (listPart.empty()) continue;
    // The last character is dropped without being looked at, so the closing bracket must end the
    // definition.
    std::string_view listName = TrimBlanks(listPart.substr(0, listPart.size() - 1));
    int list = Master.IndexOfName(listName);
    if (list < 0)
      throw EConvertError(fmt::format("unknown list '{}' in '{}'", listName, definitions.Item(i)));
    column.ValueList = &List(list);
  }
}

tStringList& tKVDStructureData::List(int index) {
  if (index == ListMaster) return Master;
  tStringList* list = Master.ListAt(index);
  if (!list) throw EListError(fmt::format("List index out of bounds ({})", index));
  return *list;
}

const tStringList& tKVDStructureData::List(int index) const {
  // The cast only shares the lookup; the function called changes nothing, and the result is const
  // again for the caller.
  return const_cast<tKVDStructureData*>(this)->List(index);
}

tKVDTable& tKVDStructureData::Table(int position) {
  if (position < 0 || position >= static_cast<int>(Tables.size()))
    throw EListError(fmt::format("List index out of bounds ({})", position));
  return *Tables[static_cast<size_t>(position)].Table;
}

const tKVDTable& tKVDStructureData::Table(int position) const {
  return const_cast<tKVDStructureData*>(this)->Table(position);
}

std::shared_ptr<const tKVDFieldTypeArr> tKVDStructureData::FieldTypes(int position) const {
  // Called for its range check, which raises before the slot is indexed.
  Table(position);
  return Tables[static_cast<size_t>(position)].FieldTypes;
}

tKVDLocalisation& tKVDStructureData::StringFile(int position) {
  if (position < 0 || position >= StringFileCount())
    throw EListError(fmt::format("List index out of bounds ({})", position));
  return *StringFiles[static_cast<size_t>(position)];
}

const tKVDLocalisation& tKVDStructureData::StringFile(int position) const {
  return const_cast<tKVDStructureData*>(this)->StringFile(position);
}

// A bad table position raises, but a column outside the field list gives an empty caption.
std::string tKVDStructureData::ColumnCaption(int position, int column) const {
  Table(position);
  const tStringList& fields = List(TableLayouts[position].FieldList);
  return column >= 0 && column < fields.Count() ? std::string(fields.NameAt(column)) : "";
}

const tKVDFieldClass* tKVDStructureData::FieldClass(int position) const {
  if (position < 0 || position >= static_cast<int>(FieldClasses.size()))
    throw EListError(fmt::format("List index out of bounds ({})", position));
  return FieldClasses[static_cast<size_t>(position)];
}

std::string tKVDStructureData::DirectoryOf(const tStringList& list) const {
  // The list is found by its address, not its contents, so a copy of a named list gives an empty
  // result.
  int entry = Master.IndexOfAttached(const_cast<tStringList*>(&list));
  if (entry < 0) return {};
  return List(ListDirectories).ValueOf(Master.NameAt(entry));
}

} // namespace vorkant
