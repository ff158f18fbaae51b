/*
 * Cuts a C++ source into tokens in one pass from left to right. The scanner's loop first skips a
 * separator if one stands at pos_, and otherwise reads a token: its first character picks the
 * method that moves pos_ to its end, and the text between becomes the token. Both ways move
 * forward by at least one character, so the loop ends. A second pass fills in spaceAfter, which is
 * known only once the next token is.
 */
#include "source_tokens.h"

#include <array>
#include <cctype>
#include <string_view>

namespace dak::jury {
namespace {

// Longest first, so that "<<=" is one token and not "<<" and "=".
constexpr std::array<std::string_view, 29> punctuators{
    "<<=", ">>=", "<=>", "->*", "...", "::", "->", "++", "--", "<<", ">>", "<=", ">=", "==",
    "!=", "&&", "||", "+=", "-=", "*=", "/=", "%=", "&=", "|=", "^=", ".*", "##", "<:", ":>"};

bool isIdentifierStart(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isIdentifierPart(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}
bool isDigit(char c) { return c >= '0' && c <= '9'; }

class Scanner {
 public:
  explicit Scanner(const std::string& source) : s_(source) {}

  std::vector<Token> run() {
    while (pos_ < s_.size()) {
      if (skipped()) continue;
      token();
    }
    for (std::size_t i = 0; i < tokens_.size(); ++i) {
      tokens_[i].spaceAfter = i + 1 == tokens_.size() || tokens_[i + 1].spaceBefore;
    }
    return tokens_;
  }

 private:
  // Gives '\0' outside the text, so looking ahead needs no test. At pos_ 0 the index pos_ - 1
  // wraps to the largest value and gives '\0' as well.
  char at(std::size_t p) const { return p < s_.size() ? s_[p] : '\0'; }

  void advance() {
    if (s_[pos_] == '\n') {
      ++line_;
      lineStart_ = true;
    }
    ++pos_;
  }

  // White space, comments and preprocessor lines, which only separate tokens.
  bool skipped() {
    const char c = s_[pos_];
    if (std::isspace(static_cast<unsigned char>(c)) != 0) {
      advance();
      return true;
    }
    if (c == '/' && at(pos_ + 1) == '/') {
      while (pos_ < s_.size() && s_[pos_] != '\n') advance();
      return true;
    }
    if (c == '/' && at(pos_ + 1) == '*') {
      pos_ += 2;
      while (pos_ < s_.size() && !(s_[pos_] == '*' && at(pos_ + 1) == '/')) advance();
      pos_ = std::min(pos_ + 2, s_.size());
      return true;
    }
    if (c == '#' && lineStart_) {
      // To the end of the line, and of every line a backslash continues it on.
      while (pos_ < s_.size() && !(s_[pos_] == '\n' && at(pos_ - 1) != '\\')) advance();
      return true;
    }
    return false;
  }

  void token() {
    const std::size_t start = pos_;
    const int line = line_;
    const char c = s_[pos_];
    TokenKind kind = TokenKind::Punctuation;
    if (isIdentifierStart(c)) {
      while (isIdentifierPart(at(pos_))) ++pos_;
      kind = TokenKind::Identifier;
      // A quote right after a name makes one literal of both only for an encoding prefix or a raw
      // string's R; otherwise the name is a token of its own.
      if (at(pos_) == '"' || at(pos_) == '\'') {
        const std::string_view prefix(s_.data() + start, pos_ - start);
        if (prefix == "u8" || prefix == "u" || prefix == "U" || prefix == "L") {
          quoted();
          kind = TokenKind::Literal;
        } else if (prefix.back() == 'R' && at(pos_) == '"') {
          raw();
          kind = TokenKind::Literal;
        }
      }
    } else if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) {
      number();
      kind = TokenKind::Number;
    } else if (c == '"' || c == '\'') {
      quoted();
      kind = TokenKind::Literal;
    } else {
      punctuation();
    }
    Token token;
    token.kind = kind;
    token.text = s_.substr(start, pos_ - start);
    token.offset = start;
    token.line = line;
    // A gap since the previous token's end means that something was skipped between them.
    token.spaceBefore = start == 0 || start > lastEnd_;
    tokens_.push_back(token);
    lastEnd_ = pos_;
    // A preprocessor line starts only where nothing but white space comes before it.
    lineStart_ = false;
  }

  // Takes suffixes, hexadecimal digits, dots and digit separators along. A sign belongs to the
  // number only after e or p: "1e-5" is one token, "1-5" three.
  void number() {
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      const char previous = at(pos_ - 1);
      const bool exponentSign = (c == '+' || c == '-') &&
                                (previous == 'e' || previous == 'E' || previous == 'p' || previous == 'P');
      if (!isIdentifierPart(c) && c != '.' && c != '\'' && !exponentSign) break;
      ++pos_;
    }
  }

  // A string or character literal from its opening quote, escapes included.
  void quoted() {
    const char quote = s_[pos_++];
    while (pos_ < s_.size() && s_[pos_] != quote && s_[pos_] != '\n') {
      if (s_[pos_] == '\\') ++pos_;
      ++pos_;
    }
    pos_ = std::min(pos_ + 1, s_.size());
  }

  // R"delimiter( ... )delimiter"
  void raw() {
    const std::size_t open = s_.find('(', pos_);
    if (open == std::string::npos) {
      quoted();
      return;
    }
    // For R"x(a)x" the delimiter is "x" and the text sought is )x" with its quote. Backslashes
    // mean nothing here, and without an end the literal runs to the end of the source. advance
    // keeps the line count right across its line breaks.
    std::string close(1, ')');
    close.append(s_, pos_ + 1, open - pos_ - 1).push_back('"');
    const std::size_t end = s_.find(close, open);
    const std::size_t stop = end == std::string::npos ? s_.size() : end + close.size();
    while (pos_ < stop) advance();
  }

  void punctuation() {
    for (const std::string_view p : punctuators) {
      if (s_.compare(pos_, p.size(), p) == 0) {
        pos_ += p.size();
        return;
      }
    }
    // Any other character becomes a token by itself.
    ++pos_;
  }

  const std::string& s_;
  std::size_t pos_ = 0;
  std::size_t lastEnd_ = 0;
  int line_ = 1;
  bool lineStart_ = true;
  std::vector<Token> tokens_;
};

}  // namespace

std::vector<Token> tokenize(const std::string& source) { return Scanner(source).run(); }

}  // namespace dak::jury
