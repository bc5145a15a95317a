#pragma once
// Where the kit puts what it makes for a run (a FIFO's name, a copy of the
// program, the program's working folder): a fresh folder of its own under
// $TMPDIR (else /tmp), removed with everything in it when the run is done, also
// folders the program left unwritable.
#include <filesystem>

namespace rovnice::conform {

// The folder for temporary files: $TMPDIR, else /tmp.
std::filesystem::path TemporaryFolder();

class ScratchFolder {
 public:
  // Makes the folder; throws std::runtime_error when it cannot.
  ScratchFolder();
  // Removes it and whatever it holds by then, folders without write permission too.
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace rovnice::conform
