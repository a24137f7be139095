#pragma once
// The commands that show, stack and merge patches.

#include "CliSupport.h"

#include <filesystem>
#include <ostream>
#include <vector>

namespace vorkant {

// Every change the patch makes to the base folder, and what of it does not apply.
void ShowPatch(DataSetLoader& loader, const std::filesystem::path& patchPath,
               const std::filesystem::path& baseFolder, tOutputFormat format, std::ostream& out);
// What make-patch would record of the folder against the base, listed as ShowPatch lists it.
void ShowDifference(DataSetLoader& loader, const std::filesystem::path& baseFolder,
                    const std::filesystem::path& folder, tOutputFormat format, std::ostream& out);
// Applies the patches in order onto the folder and saves the result into dest.
void ApplyPatches(DataSetLoader& loader, const std::filesystem::path& folder,
                  const std::vector<std::filesystem::path>& patches,
                  const std::filesystem::path& dest, std::ostream& err);
// Writes one patch with the effect of all, applied to the base in order. Places that two
// patches set to different texts are conflicts: all are listed, and without laterWins nothing
// is written. Returns the exit status.
int MergePatches(DataSetLoader& loader, const std::filesystem::path& baseFolder,
                 const std::filesystem::path& outPath,
                 const std::vector<std::filesystem::path>& patches, bool laterWins,
                 std::ostream& err);

} // namespace vorkant
