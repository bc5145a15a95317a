#include "ScratchFolder.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace rovnice::conform {
namespace {

namespace fs = std::filesystem;

// A folder that a program made unwritable or unreadable keeps what it holds from
// being removed: each folder below is made the owner's to list and change first.
// A symbolic link is never followed; an explicit list instead of recursion, since
// a program may nest folders deeper than a stack goes.
void MakeRemovable(const fs::path& top) {
  std::vector<fs::path> folders = {top};
  while (!folders.empty()) {
    const fs::path folder = std::move(folders.back());
    folders.pop_back();
    ::chmod(folder.c_str(), S_IRWXU);
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
      if (entry->symlink_status(error).type() == fs::file_type::directory) folders.push_back(entry->path());
    }
  }
}

}  // namespace

std::filesystem::path TemporaryFolder() {
  const char* dir = std::getenv("TMPDIR");
  return dir != nullptr && *dir != '\0' ? dir : "/tmp";
}

ScratchFolder::ScratchFolder() {
  std::string pattern = (TemporaryFolder() / "rovnice-conform-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a folder like " + pattern + ": " + std::strerror(errno));
  }
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  MakeRemovable(path_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace rovnice::conform
