// Comma text and INI profiles: the text foundation every other reader stands on.
#include "Collation.h"
#include "FuzzSupport.h"
#include "IniProfile.h"
#include "TextHelpers.h"

namespace vorkant::fuzz {
namespace {

constexpr std::string_view WrittenSection = "FuzzWritten";
constexpr std::string_view WrittenKey = "Value";

std::vector<std::string> SplitItems(std::string_view text) {
  tStringList list;
  list.SplitCommaText(text);
  return Items(list);
}

std::string Join(const std::vector<std::string>& items) {
  tStringList list;
  for (const std::string& item : items) list.Add(item);
  return list.JoinCommaText();
}

// The input cut at each byte 0; no entry at all for an empty input.
std::vector<std::string> EntriesOf(std::string_view input) {
  std::vector<std::string> entries;
  if (input.empty()) return entries;
  for (size_t from = 0;;) {
    size_t zero = input.find('\0', from);
    entries.emplace_back(input.substr(from, zero - from));
    if (zero == std::string_view::npos) return entries;
    from = zero + 1;
  }
}

bool IsWrittenSection(std::string_view name) {
  return UpperCaseText(TrimBlanks(name)) == UpperCaseText(WrittenSection);
}

} // namespace

// Any text read as comma text, and any list of entries without byte 0, come back through
// join and split unchanged.
void FuzzCommaText(std::string_view input) {
  const std::vector<std::string> read = SplitItems(input);
  Expect(SplitItems(Join(read)) == read, "a list read from comma text does not come back");

  const std::vector<std::string> entries = EntriesOf(input);
  Expect(SplitItems(Join(entries)) == entries, "a list does not come back from its comma text");
}

// A profile reads any file; a value written in one more pair of quotes reads back exactly, and
// every other section reads as it did before the write.
void FuzzIniProfile(std::string_view input) {
  auto [content, value] = SplitAtZero(input);
  const std::filesystem::path path = ScratchFile("profile.ini", content);
  std::vector<std::pair<std::string, std::vector<std::string>>> before;
  {
    tIniProfile ini(path);
    tStringList lines;
    for (const std::string& name : ini.SectionNames()) {
      ini.ReadSectionLines(name, lines);
      for (int i = 0; i < lines.Count(); ++i) ini.ReadValue(name, lines.NameAt(i), "");
      if (!IsWrittenSection(name)) before.emplace_back(name, Items(lines));
    }
    const std::string quoted = "\"" + std::string(value) + "\"";
    if (!Accepted([&] { ini.WriteValue(WrittenSection, WrittenKey, quoted); }, path)) return;
    ini.Flush();
  }
  tIniProfile again(path);
  Expect(again.ReadValue(WrittenSection, WrittenKey, "") == value,
         "a written value does not read back");
  tStringList lines;
  for (const auto& [name, items] : before) {
    again.ReadSectionLines(name, lines);
    Expect(Items(lines) == items, "the section [" + name + "] changed when another was written");
  }
}

} // namespace vorkant::fuzz
