// Linked into the programs of the sanitizer builds only (qel_settle_pooled_threads).
//
// The leak check of those builds runs as the program exits, after the static
// objects are gone. Qt's global thread pool is one of them: the raster engine
// fills large areas on its threads, so any program that paints has some. The
// pool's destructor waits until each of its threads says it has finished, but
// the thread then still runs its thread-local clean-up, which drops the last
// reference to its Qt thread data. A leak check that comes in that moment
// finds the data held by nothing and reports it: 152 bytes from QtCore with no
// frame of ours, once in a few hundred runs.
//
// This handler is registered while the program starts, before any Qt object
// exists, so it runs after the pool's destructor and before the leak check
// (handlers run in the reverse order of their registration, and the
// sanitizer's check was registered first of all). It waits, for two seconds at
// most, until no pooled thread is left in the process.
#include <dirent.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Qt names each thread of a pool "Thread (pooled)"; the kernel keeps the first
// fifteen characters.
constexpr char kPooledName[] = "Thread (pooled";

bool AnyPooledThreadLeft() {
  DIR *tasks = opendir("/proc/self/task");
  if (tasks == nullptr) {
    return false;
  }
  bool found = false;
  while (dirent *task = readdir(tasks)) {
    if (task->d_name[0] == '.') {
      continue;
    }
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/task/%s/comm", task->d_name);
    if (FILE *comm = std::fopen(path, "r")) {
      char name[32] = {};
      const bool read = std::fgets(name, sizeof name, comm) != nullptr;
      std::fclose(comm);
      if (read && std::strncmp(name, kPooledName, sizeof kPooledName - 1) == 0) {
        found = true;
        break;
      }
    }
  }
  closedir(tasks);
  return found;
}

void WaitForPooledThreadsToEnd() {
  const timespec millisecond{0, 1'000'000};
  for (int waited = 0; waited < 2000 && AnyPooledThreadLeft(); ++waited) {
    nanosleep(&millisecond, nullptr);
  }
}

[[maybe_unused]] const int kRegistered = std::atexit(WaitForPooledThreadsToEnd);

} // namespace
