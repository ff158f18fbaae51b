/*
 * Makes a uniquely named directory under the system's temporary path, hands out numbered run
 * directories inside it, and deletes the whole tree on destruction.
 */
#include "workspace.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>

namespace dak::bench {

Workspace::Workspace() {
  std::string pattern = (std::filesystem::temp_directory_path() / "dak-bench-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  // mkdtemp has replaced the X's in place, so pattern now holds the real name.
  root_ = pattern;
}

Workspace::~Workspace() {
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

std::filesystem::path Workspace::freshRunDir() {
  const std::filesystem::path work = root_ / ("run-" + std::to_string(++runs_)) / "work";
  std::filesystem::create_directories(work);
  return work;
}

}  // namespace dak::bench
