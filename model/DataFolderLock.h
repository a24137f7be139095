#pragma once
// An exclusive lock on a data folder, so that two programs never write one folder at once. It is
// an advisory lock (flock) on the folder itself: no lock file is made, so a read-only folder can
// be locked too and nothing is left behind, and the system releases the lock of a program that
// ended, however it ended. Locks that one process takes on one folder share the one lock: the
// editor may hold its folder while it is open and still save into it.

#include <chrono>
#include <filesystem>
#include <memory>

namespace vorkant {

class tDataFolderLock {
public:
  static constexpr std::chrono::milliseconds DefaultWait{3000};

  // Waits up to wait for another process to release the folder; raises EInOutError naming the
  // folder when it does not, or when the folder cannot be opened.
  explicit tDataFolderLock(const std::filesystem::path& folder,
                           std::chrono::milliseconds wait = DefaultWait);
  tDataFolderLock(const tDataFolderLock&) = delete;
  tDataFolderLock& operator=(const tDataFolderLock&) = delete;
  ~tDataFolderLock();

  // Whether another process holds the folder locked now; false for a folder that is not there.
  static bool HeldByAnotherProcess(const std::filesystem::path& folder);

  struct tHolder;

private:
  std::shared_ptr<tHolder> Holder;
};

} // namespace vorkant
