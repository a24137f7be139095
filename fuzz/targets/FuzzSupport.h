#pragma once
// What the fuzz targets share: promises, the model's own rejections, scratch files, the bundled
// data and comparisons of whole tables and string files.

#include "Errors.h"
#include "FuzzTargets.h"
#include "KVDLoc.h"
#include "KVDTables.h"
#include "StringList.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace vorkant::fuzz {

inline void Expect(bool promise, std::string_view what) {
  if (!promise) throw tBrokenPromise(std::string(what));
}

// Raises tBrokenPromise unless the rejection's message names the file.
void ExpectNamesFile(const std::exception& rejection, const std::filesystem::path& file);

// Runs step: true when it completed, false when the model rejected the input with one of its own
// errors, whose message must name file when one is given; the message goes to why. Any other
// exception escapes.
template <class Step>
bool Accepted(Step&& step, const std::filesystem::path& file = {}, std::string* why = nullptr) {
  auto rejected = [&](const std::exception& e) {
    if (!file.empty()) ExpectNamesFile(e, file);
    if (why) *why = e.what();
    return false;
  };
  try {
    step();
    return true;
  } catch (const EKVDTableError& e) {
    return rejected(e);
  } catch (const EConvertError& e) {
    return rejected(e);
  } catch (const EListError& e) {
    return rejected(e);
  } catch (const EInOutError& e) {
    return rejected(e);
  } catch (const EIniError& e) {
    return rejected(e);
  }
}

// Expects step to complete; a rejection breaks the promise, its message added to what.
template <class Step> void ExpectAccepted(Step&& step, const std::string& what) {
  std::string why;
  Expect(Accepted(step, {}, &why), what + ": " + why);
}

// The input split at its first byte 0 (the second part empty when there is none).
std::pair<std::string_view, std::string_view> SplitAtZero(std::string_view input);

// A folder of this process, removed at exit; paths below it are free for the targets' use.
const std::filesystem::path& ScratchFolder();
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
// Writes bytes to the file of that name in the scratch folder and returns its path.
std::filesystem::path ScratchFile(std::string_view name, std::string_view bytes);
// An empty folder of that name in the scratch folder.
std::filesystem::path EmptyScratchFolder(std::string_view name);

std::filesystem::path DemoStructure();
std::filesystem::path FixtureStructure();
std::filesystem::path FixtureGame();
// The start-position file of the fixture game.
std::filesystem::path FixtureCampaign();

std::vector<std::string> Items(const tStringList& list);
std::vector<std::string> RowLines(const tKVDTable& table);
// Every entry, each sub-list's items after its entry.
std::vector<std::string> Contents(const tKVDLocalisation& strings);

} // namespace vorkant::fuzz
