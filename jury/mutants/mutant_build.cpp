#include "mutant_build.h"

#include <algorithm>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "files.h"
#include "sandbox.h"

namespace dak::jury {
namespace {

// The compiler is one of the jury's own programs: these only stop a build gone wrong.
constexpr RunLimits compilerLimits{300, 600, 0, 256LL << 20};

// The names of the files `text` includes by a plain quoted name.
std::vector<std::string> quotedIncludes(const std::string& text) {
  std::vector<std::string> names;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string::npos || line[hash] != '#') continue;
    const std::size_t word = line.find_first_not_of(" \t", hash + 1);
    if (word == std::string::npos || line.compare(word, 7, "include") != 0) continue;
    const std::size_t open = line.find_first_not_of(" \t", word + 7);
    if (open == std::string::npos || line[open] != '"') continue;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string::npos) continue;
    names.push_back(line.substr(open + 1, close - open - 1));
  }
  return names;
}

}  // namespace

SourceSet readSources(const std::filesystem::path& main) {
  SourceSet set;
  set.main = main;
  const std::filesystem::path dir = main.parent_path();
  std::vector<std::string> pending{main.filename().string()};
  while (!pending.empty()) {
    const std::string name = pending.front();
    pending.erase(pending.begin());
    const std::optional<std::string> text = readWholeFile(dir / name);
    if (!text) {
      if (set.files.empty()) throw std::runtime_error("cannot read " + main.string());
      continue;  // not beside it: the compiler finds it elsewhere or not at all
    }
    set.files.push_back({name, *text});
    for (const std::string& included : quotedIncludes(*text)) {
      const bool plain = included.find('/') == std::string::npos;
      const bool known = std::any_of(set.files.begin(), set.files.end(),
                                     [&](const SourceFile& f) { return f.name == included; }) ||
                         std::find(pending.begin(), pending.end(), included) != pending.end();
      if (plain && !known && std::filesystem::is_regular_file(dir / included)) {
        pending.push_back(included);
      }
    }
  }
  return set;
}

Build buildProgram(const BuildSettings& settings, const std::vector<SourceFile>& files,
                   const std::filesystem::path& dir) {
  const std::filesystem::path sources = dir / "sources";
  std::filesystem::create_directories(sources);
  for (const SourceFile& file : files) writeWholeFile(sources / file.name, file.text);
  Build build;
  build.program = dir / "program";
  RunRequest request;
  request.program = settings.compiler;
  for (const std::string& flag : settings.flags) {
    if (!flag.empty()) request.args.push_back(flag);
  }
  // The file named as written, in its own folder, and no path of this machine in the
  // program: two builds of the same text are the same bytes wherever they were made.
  request.args.push_back("-ffile-prefix-map=" + sources.string() + "/=");
  request.args.insert(request.args.end(), {files.front().name, "-o", build.program.string()});
  request.workDir = sources;
  request.stderrPath = dir / "compiler.log";
  request.limits = compilerLimits;
  const RunResult result = runLimited(request);
  build.compiled = result.succeeded() && std::filesystem::is_regular_file(build.program);
  if (!build.compiled) {
    const std::string log = readWholeFile(request.stderrPath).value_or("");
    const std::size_t error = log.find("error");
    const std::size_t start = error == std::string::npos ? 0 : log.rfind('\n', error) + 1;
    build.error = log.substr(start, log.find('\n', start) - start);
    if (build.error.empty()) build.error = "the compiler " + describeEnd(result);
  }
  return build;
}

}  // namespace dak::jury
