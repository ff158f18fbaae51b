// check: the problem's checker, in the contest system's convention.
//   check INPUT OUTPUT ANSWER
// Exit status 0 when OUTPUT holds the answer of ANSWER, 5 for another number, 4 when OUTPUT
// is not exactly one integer (white space around it is ignored), 6 when ANSWER is not
// usable; a one-line reason on standard error. INPUT is not needed: the answer is unique.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

enum Status : int { Ok = 0, PresentationError = 4, WrongAnswer = 5, CheckFailed = 6 };

// An answer is a count of at most a million items; anything longer than this is no answer.
constexpr std::size_t longestToken = 20;
// White space a program may leave around its answer before the rest is not looked at.
constexpr long longestOutput = 1 << 20;

bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

struct Token {
  std::optional<std::int64_t> value;  // empty when it is not one decimal integer
  std::string problem;
};

// Reads the one integer a file must hold, without ever holding more than a token of it.
Token readSingleInteger(std::FILE* in) {
  long seen = 0;
  int c = 0;
  auto next = [&] {
    c = std::fgetc(in);
    return c != EOF && ++seen <= longestOutput;
  };
  bool more = next();
  while (more && isSpace(c)) more = next();
  if (!more) return {std::nullopt, seen > longestOutput ? "too long" : "no integer"};

  std::string token;
  while (more && !isSpace(c)) {
    if (token.size() == longestToken) return {std::nullopt, "a token longer than 20 characters"};
    token.push_back(static_cast<char>(c));
    more = next();
  }
  while (more && isSpace(c)) more = next();
  if (c != EOF) return {std::nullopt, seen > longestOutput ? "too long" : "more than one token"};

  std::size_t digits = token[0] == '-' ? 1 : 0;
  if (digits == token.size()) return {std::nullopt, "not an integer: " + token};
  std::int64_t value = 0;
  for (std::size_t i = digits; i < token.size(); ++i) {
    if (token[i] < '0' || token[i] > '9' || i - digits >= 18) {
      return {std::nullopt, "not an integer: " + token};
    }
    value = value * 10 + (token[i] - '0');
  }
  return {token[0] == '-' ? -value : value, {}};
}

int finish(Status status, const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    return finish(CheckFailed, "usage: check INPUT OUTPUT ANSWER");
  }
  std::FILE* answerFile = std::fopen(argv[3], "rb");
  if (answerFile == nullptr) {
    return finish(CheckFailed, std::string("check failed: cannot open the answer ") + argv[3]);
  }
  const Token expected = readSingleInteger(answerFile);
  std::fclose(answerFile);
  if (!expected.value) {
    return finish(CheckFailed, "check failed: the answer file holds " + expected.problem);
  }

  std::FILE* outputFile = std::fopen(argv[2], "rb");
  if (outputFile == nullptr) {
    return finish(PresentationError, "presentation error: no output file");
  }
  const Token found = readSingleInteger(outputFile);
  std::fclose(outputFile);
  if (!found.value) {
    return finish(PresentationError, "presentation error: the output holds " + found.problem);
  }
  if (*found.value != *expected.value) {
    return finish(WrongAnswer, "wrong answer: expected " + std::to_string(*expected.value) +
                                   ", found " + std::to_string(*found.value));
  }
  return finish(Ok, "ok: " + std::to_string(*found.value));
}
