// Building a program from a scratch copy of its sources, the way the package builds the
// reference: the same compiler and flags, with one file of the copy changed or none.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "mutation.h"

namespace dak::jury {

// A program's main source with the headers beside it that it includes by a quoted name,
// and theirs in turn: the files a mutant may change.
struct SourceSet {
  std::filesystem::path main;
  std::vector<SourceFile> files;  // the main source first, then the headers as included
};

// Throws std::runtime_error when the main source cannot be read.
SourceSet readSources(const std::filesystem::path& main);

struct BuildSettings {
  std::string compiler;
  std::vector<std::string> flags;  // for compiling and linking in one command
};

struct Build {
  bool compiled = false;
  std::filesystem::path program;
  std::string error;  // the compiler's first line of complaint, when it did not compile
};

// Writes `files` into a folder of `dir` and builds the first of them into `dir`/program.
Build buildProgram(const BuildSettings& settings, const std::vector<SourceFile>& files,
                   const std::filesystem::path& dir);

}  // namespace dak::jury
