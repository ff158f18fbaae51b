// The tokens of a C++ source as the mutation tool reads them: identifiers, numbers,
// literals and punctuation, with where each stands and whether white space surrounds it.
// Comments and preprocessor lines give no tokens: nothing in them is ever changed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace dak::jury {

enum class TokenKind { Identifier, Number, Literal, Punctuation };

struct Token {
  TokenKind kind = TokenKind::Punctuation;
  std::string text;
  std::size_t offset = 0;  // of its first character in the source
  int line = 0;            // from 1
  bool spaceBefore = false;  // white space, a comment or a line break right before it
  bool spaceAfter = false;   // and right after it (or the end of the source)

  std::size_t end() const { return offset + text.size(); }
  bool is(const char* punctuation) const {
    return kind == TokenKind::Punctuation && text == punctuation;
  }
};

std::vector<Token> tokenize(const std::string& source);

}  // namespace dak::jury
