// The cell readers of every field type, on the columns of the bundled structure description.
#include "FuzzSupport.h"
#include "KVDStruc.h"

#include <memory>

namespace vorkant::fuzz {
namespace {

struct tColumnChoice {
  tKVDColumn Column;
  bool LevelRows; // its fields are given a level count
};

const std::vector<tColumnChoice>& Columns() {
  static const tKVDStructureData data(DemoStructure());
  static const std::vector<tColumnChoice> columns = [] {
    std::vector<tColumnChoice> all;
    for (int position = 0; position < 3; ++position)
      for (const tKVDColumn& column : *data.FieldTypes(position))
        all.push_back({column, data.Table(position).Kind() == KindLevelRows});
    return all;
  }();
  return columns;
}

std::unique_ptr<tKVDField> MakeField(const tColumnChoice& choice, std::int32_t levels) {
  std::unique_ptr<tKVDField> field = choice.Column.FieldClass->Create();
  field->SetValueList(choice.Column.ValueList);
  if (choice.LevelRows) field->SetCount(levels);
  return field;
}

// The field's text formatted anew from its value.
std::string Reformatted(tKVDField& field) {
  std::string text;
  ExpectAccepted(
      [&] {
        field.Changed();
        text = field.GetText();
      },
      "a value the field holds cannot be written");
  return text;
}

// A text the field wrote reads back, and writing it again gives the same text.
void ExpectStableText(const tColumnChoice& choice, std::int32_t levels, tKVDField& field) {
  const std::string written = Reformatted(field);
  std::unique_ptr<tKVDField> again = MakeField(choice, levels);
  ExpectAccepted([&] { again->SetText(written); }, "a written cell does not read back");
  Expect(Reformatted(*again) == written, "a cell is written differently once read back");
}

} // namespace

// Input: a column choice, a level count, the cell text, byte 0, a second text that serves as a
// base cell and as a patch cell.
void FuzzFieldCells(std::string_view input) {
  if (input.size() < 2) return;
  const tColumnChoice& choice = Columns()[static_cast<unsigned char>(input[0]) % Columns().size()];
  const std::int32_t levels = static_cast<unsigned char>(input[1]) % 5 + 1;
  auto [text, other] = SplitAtZero(input.substr(2));

  std::unique_ptr<tKVDField> field = MakeField(choice, levels);
  if (!Accepted([&] { field->SetText(text); })) {
    Expect(field->IsStale(), "a rejected text was kept");
    return;
  }
  Expect(field->GetText() == text, "a cell does not keep the text it was read with");

  // A patch cell either applies and leaves a value that can be written, or changes nothing.
  std::unique_ptr<tKVDField> patched = MakeField(choice, levels);
  patched->SetText(text);
  if (Accepted([&] { ApplyCell(*patched, other); }))
    ExpectStableText(choice, levels, *patched);
  else
    Expect(patched->GetText() == text, "a rejected patch cell changed the field");

  // The difference against another cell of the column applies to that cell.
  std::unique_ptr<tKVDField> base = MakeField(choice, levels);
  if (Accepted([&] { base->SetText(other); })) {
    std::string difference = field->Difference(*base);
    ExpectAccepted([&] { ApplyCell(*base, difference); }, "a cell difference does not apply");
    ExpectStableText(choice, levels, *base);
  }
  ExpectStableText(choice, levels, *field);
}

} // namespace vorkant::fuzz
