// Any output and answer bytes through the checker's judgement: the status must be one of
// the contest system's 0, 4, 5 and 6, with a one-line reason of bounded length, whatever
// the files hold; identical files that hold an integer are correct.
//
// The input's first byte splits it: its low 7 bits are the answer's length (what is left
// when shorter), the answer's bytes follow, and the rest is the output; with the top bit
// set there is no output file at all.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "check.h"

namespace {

void require(bool condition) {
  if (!condition) {
    std::abort();
  }
}

// The longest reason the checker may give: its messages show at most the start of a token,
// every byte of it as \xNN.
constexpr std::size_t longestReason = 400;

struct MemoryFile {
  explicit MemoryFile(const std::uint8_t* data, std::size_t size)
      : bytes(data, data + size), file(nullptr) {
    bytes.push_back('\0');  // never an empty buffer, whatever the size
    file = fmemopen(bytes.data(), size, "rb");
    require(file != nullptr);
  }
  ~MemoryFile() { std::fclose(file); }
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  std::vector<char> bytes;
  std::FILE* file;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool noOutput = (data[0] & 0x80U) != 0;
  const std::size_t rest = size - 1;
  const std::size_t answerSize = std::min<std::size_t>(data[0] & 0x7fU, rest);
  MemoryFile answer(data + 1, answerSize);
  MemoryFile output(data + 1 + answerSize, rest - answerSize);
  const dak::jury::CheckOutcome outcome =
      dak::jury::checkOutput(noOutput ? nullptr : output.file, answer.file);

  const int status = outcome.status;
  require(status == 0 || status == 4 || status == 5 || status == 6);
  require(!outcome.reason.empty() && outcome.reason.size() <= longestReason);
  require(outcome.reason.find('\n') == std::string::npos);
  const bool same = !noOutput && answerSize == rest - answerSize &&
                    std::equal(data + 1, data + 1 + answerSize, data + 1 + answerSize);
  if (same) require(status == 0 || status == 6);
  if (noOutput) require(status == 4 || status == 6);
  return 0;
}
