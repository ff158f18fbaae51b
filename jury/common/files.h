// Temporary directories and whole-file reads and writes, for the jury's tools and the programs they run.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace dak::jury {

// A fresh directory under the system's temporary directory, removed with all it holds
// when the object goes.
class FreshDir {
 public:
  explicit FreshDir(const std::string& prefix);
  ~FreshDir();
  FreshDir(const FreshDir&) = delete;
  FreshDir& operator=(const FreshDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A fresh directory for one run: the program works in "work" inside it, which holds only
// what is put there for it, and what the caller keeps out of its sight (its captured
// streams) goes beside.
class RunDir {
 public:
  explicit RunDir(const std::string& prefix);

  const std::filesystem::path& work() const { return work_; }
  std::filesystem::path beside(const std::string& name) const { return scratch_.path() / name; }

 private:
  FreshDir scratch_;
  std::filesystem::path work_;
};

// The whole of a file, byte for byte, or nothing when it cannot be opened or read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Writes `text` as the whole of `file`; throws std::runtime_error when it cannot.
void writeWholeFile(const std::filesystem::path& file, const std::string& text);

// Writes `text` as `file` whole or not at all: into a new file beside it, readable by
// everyone, then renamed over it, so that a failed write keeps what was there. Throws
// std::runtime_error ("cannot write WHAT FILE: why") when it cannot.
void replaceWholeFile(const std::filesystem::path& file, const std::string& text,
                      const std::string& what);

// Throws as replaceWholeFile when it could not write `file` now, so that a tool knows
// before its work; leaves an existing file as it is and no new file behind.
void checkReplaceable(const std::filesystem::path& file, const std::string& what);

}  // namespace dak::jury
