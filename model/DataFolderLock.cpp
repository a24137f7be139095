/*
 * Keeps other processes off a folder by holding an exclusive flock on the folder itself. Lock
 * objects of one process share a holder, found by device and inode, so different paths to one
 * folder meet; the lock ends with the last of them. One mutex guards the registry, also while a
 * constructor waits.
 */
#include "DataFolderLock.h"

#include "Errors.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <utility>

namespace vorkant {

// One open descriptor of a folder; the lock lives as long as it is open.
struct tDataFolderLock::tHolder {
  explicit tHolder(int descriptor) : Descriptor(descriptor) {}
  tHolder(const tHolder&) = delete;
  tHolder& operator=(const tHolder&) = delete;
  ~tHolder() { ::close(Descriptor); }
  int Descriptor;
};

namespace {

using FolderId = std::pair<dev_t, ino_t>;

struct Registry {
  std::mutex Guard;
  // Weak, so that the registry itself never keeps a folder locked.
  std::map<FolderId, std::weak_ptr<tDataFolderLock::tHolder>> Held;
};

Registry& Locks() {
  static Registry registry;
  return registry;
}

std::string Reason(int error) {
  return std::generic_category().message(error);
}

// The folder opened for a lock, with its identity; a negative descriptor when it cannot be.
std::pair<int, FolderId> OpenFolder(const std::filesystem::path& folder) {
  // Without O_CLOEXEC a program started from here would inherit the descriptor and keep the lock
  // alive.
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  struct stat status {};
  if (descriptor < 0 || ::fstat(descriptor, &status) != 0) {
    const int error = errno;
    if (descriptor >= 0) ::close(descriptor);
    return {-error, {}};
  }
  return {descriptor, {status.st_dev, status.st_ino}};
}

} // namespace

tDataFolderLock::tDataFolderLock(const std::filesystem::path& folder,
                                 std::chrono::milliseconds wait) {
  auto [descriptor, id] = OpenFolder(folder);
  if (descriptor < 0) throw EInOutError(folder, Reason(-descriptor));
  auto holder = std::make_shared<tHolder>(descriptor);
  std::lock_guard guard(Locks().Guard);
  // A second flock through the new descriptor would conflict with this process's own lock. Closing
  // that descriptor on return leaves the shared lock in place.
  if (Holder = Locks().Held[id].lock(); Holder) return; // this process holds it already
  const auto deadline = std::chrono::steady_clock::now() + wait;
  while (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) throw EInOutError(folder, Reason(errno));
    // Checked after a failed try, so a wait of 0 still tries once; 120 ms gives tries at about 0,
    // 50, 100 and 150 ms.
    if (std::chrono::steady_clock::now() >= deadline)
      throw EInOutError(folder, "another program is saving into this folder or holds it open; "
                                "try again once it is done");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  Holder = std::move(holder);
  Locks().Held[id] = Holder;
}

tDataFolderLock::~tDataFolderLock() {
  // The pointer expires before the descriptor closes; the mutex keeps other threads from seeing
  // that gap.
  std::lock_guard guard(Locks().Guard);
  Holder.reset();
}

bool tDataFolderLock::HeldByAnotherProcess(const std::filesystem::path& folder) {
  auto [descriptor, id] = OpenFolder(folder);
  if (descriptor < 0) return false;
  tHolder probe(descriptor);
  std::lock_guard guard(Locks().Guard);
  if (!Locks().Held[id].expired()) return false;
  // If the folder is free, this takes the lock until probe closes on return.
  return ::flock(descriptor, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
}

} // namespace vorkant
