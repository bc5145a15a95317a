#pragma once
// The program under test copied under another file name or into a directory whose
// path has a chosen length, for the cases that check how it names itself.
#include <filesystem>
#include <string>

#include "ScratchFolder.h"

namespace rovnice::conform {

class ProgramCopy {
 public:
  // `original`: the program's file. `name`: the copy's file name without the
  // original's extension (empty: the original's name). `pathLength`: the length
  // the copy's full path must have as the program sees it, `extraLength` being what
  // the system adds in front of the POSIX path (2 for Wine's "Z:"); 0: any length.
  ProgramCopy(const std::filesystem::path& original, const std::string& name, std::size_t pathLength,
              std::size_t extraLength);
  ProgramCopy(const ProgramCopy&) = delete;
  ProgramCopy& operator=(const ProgramCopy&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path Place(const std::string& fileName, std::size_t pathLength, std::size_t extraLength) const;

  ScratchFolder root_;
  std::filesystem::path path_;
};

}  // namespace rovnice::conform
