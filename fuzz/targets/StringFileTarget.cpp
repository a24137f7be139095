// The string-file loader.
#include "FuzzSupport.h"

namespace vorkant::fuzz {

// A string file loads or is rejected naming the file. One that can be written loads back the
// same, and its difference against an empty file applies to an empty file.
void FuzzStringFile(std::string_view input) {
  const std::filesystem::path path = ScratchFile("strings.txt", input);
  tKVDLocalisation strings;
  if (!Accepted([&] { strings.LoadFromFile(path); }, path)) return;
  std::string saved;
  // A text the format cannot carry is refused before anything is written.
  if (!Accepted([&] { saved = strings.FormatFile(); })) return;

  const std::filesystem::path savedPath = ScratchFile("saved.txt", saved);
  tKVDLocalisation again;
  ExpectAccepted([&] { again.LoadFromFile(savedPath); }, "a saved string file does not load");
  Expect(Contents(again) == Contents(strings), "a saved string file loads back other entries");
  tKVDDifference difference;
  again.Difference(strings, difference);
  Expect(difference.Entries().Count() == 0, "a string file differs from its own saved copy");

  const tKVDLocalisation empty;
  tKVDLocalisation rebuilt;
  strings.Difference(empty, difference);
  ExpectAccepted([&] { rebuilt.Apply(difference.Entries()); }, "a difference does not apply");
  ExpectAccepted([&] { rebuilt.FormatFile(); }, "an applied difference cannot be written");
}

} // namespace vorkant::fuzz
