#pragma once
// The least work that does an operation's job, on the same bytes: what any program reading,
// comparing or writing these files must do at the very least, whatever its design.

#include "KVDStruc.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vorkant::bench {

// The files a data set load reads from a folder: the three tables and every string file.
std::vector<std::filesystem::path> DataSetFiles(const tKVDStructureData& data,
                                                const std::filesystem::path& folder);

// The bytes of a file read into a buffer that keeps its room for the next file.
std::string_view ReadInto(const std::filesystem::path& path, std::vector<char>& buffer);
std::string ReadBytes(const std::filesystem::path& path);

// Reads each file whole and splits it into lines; the number of lines.
std::size_t ReadLines(const std::vector<std::filesystem::path>& files);

// The lines of changed that base lacks, found by hashing the lines of base; their number.
std::size_t HashDifference(std::string_view base, std::string_view changed);

// The lines of a text in byte order, ready for MergeDifference.
std::vector<std::string_view> SortedLines(std::string_view text);

// The lines of changed that base lacks, found by walking both sorted line lists side by side:
// what comparing two loaded, sorted files needs at least.
std::size_t MergeDifference(const std::vector<std::string_view>& base,
                            const std::vector<std::string_view>& changed);

// Each content written beside its target under a temporary name, flushed to disk and renamed
// over the target: the least a save that never leaves a half-written file does.
void WriteAtomically(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

// The files of a folder list with their current bytes, for WriteAtomically.
std::vector<std::pair<std::filesystem::path, std::string>>
Contents(const std::vector<std::filesystem::path>& files);

} // namespace vorkant::bench
