/*
 * Finds the one-change variants of a source from its tokens alone, without parsing it. mutantsOf
 * hands the source to a Mutator, whose constructor fills three tables parallel to the tokens:
 * bracket pairs, tokens inside asserts and tokens that start a statement. The pairs must come
 * first, since the other two tables are built from them. run then offers each token outside an
 * assert to the five searching methods, and what they find goes through add, which renders the
 * touched lines before and after.
 */
#include "mutation.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <set>
#include <string_view>

#include "source_tokens.h"

namespace dak::jury {
namespace {

constexpr std::size_t none = static_cast<std::size_t>(-1);

// An operator is swapped for every other one of its own list: a "<" gives five mutants, a "+" or a
// "+=" four.
const std::vector<std::string_view> relationalOperators{"<", "<=", ">", ">=", "==", "!="};
const std::vector<std::string_view> arithmeticOperators{"+", "-", "*", "/", "%"};
const std::vector<std::string_view> compoundOperators{"+=", "-=", "*=", "/=", "%="};
const std::set<std::string_view> assignments{"=",  "+=", "-=", "*=", "/=",  "%=",
                                             "&=", "|=", "^=", "<<=", ">>="};

// The words of the language an expression can neither end with nor start a statement with.
const std::set<std::string_view> keywords{
    "alignas", "alignof", "asm", "auto", "bool", "break", "case", "catch", "char", "char8_t",
    "char16_t", "char32_t", "class", "co_await", "co_return", "co_yield", "concept", "const",
    "consteval", "constexpr", "constinit", "const_cast", "continue", "decltype", "default",
    "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "operator", "private", "protected", "public", "register",
    "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "thread_local", "throw",
    "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while"};

// The words that begin a declaration, which a condition may hold in place of an expression.
const std::set<std::string_view> declarationStarts{
    "auto", "bool", "char", "const", "constexpr", "double", "float", "int", "long", "short",
    "signed", "static", "unsigned"};

// Where a conditional expression's condition begins: just after one of these.
const std::set<std::string_view> conditionStops{"(", "[", ",", ";", "{", "}", "?", ":", "return"};

// Goes in just before the call's closing parenthesis, so the leading comma makes it the third
// argument.
const char* const descendingOrder = ", [](const auto& x, const auto& y) { return y < x; }";

// The tokenizer gives keywords the kind Identifier too. The words this, true, false and nullptr
// are not in the set, so they count as operands.
bool isKeyword(const Token& token) {
  return token.kind == TokenKind::Identifier && keywords.count(token.text) != 0;
}

bool isString(const Token& token) {
  return token.kind == TokenKind::Literal && token.text.find('"') != std::string::npos;
}

// A token an operand can end with: a name, a number, a literal, a closing bracket.
bool endsOperand(const Token& token) {
  return (token.kind == TokenKind::Identifier && !isKeyword(token)) ||
         token.kind == TokenKind::Number || token.kind == TokenKind::Literal ||
         token.is(")") || token.is("]");
}

// The code of lines first..last (from 1) of `text`: its tokens as written, without the
// comments, the line breaks and indentation between lines folded to single spaces.
std::string codeOf(const std::string& text, int first, int last) {
  // The whole text is tokenized, not just the wanted lines, because a comment or raw string begun
  // earlier would otherwise be read as code.
  std::string code;
  for (const Token& token : tokenize(text)) {
    if (token.line < first || token.line > last) continue;
    if (!code.empty()) code += token.spaceBefore ? " " : "";
    code += token.text;
  }
  return code;
}

// The search works on token indices; offsets into the text matter once an edit is made. The text
// is held by reference and must outlive the object.
class Mutator {
 public:
  Mutator(const SourceFile& source, std::size_t file)
      : text_(source.text), file_(file), t_(tokenize(source.text)) {
    matchBrackets();
    excludeChecks();
    findStatements();
  }

  std::vector<Mutant> run() {
    for (std::size_t i = 0; i < t_.size(); ++i) {
      if (excluded_[i]) continue;
      operators(i);
      constant(i);
      removedStatement(i);
      negatedCondition(i);
      sortOrder(i);
    }
    // Mutants are not found in offset order: in `a < b ? x : y` the '<' is visited before the '?',
    // yet the negation made for the '?' starts at `a`. Equal offsets keep the order of finding.
    std::stable_sort(out_.begin(), out_.end(), [](const Mutant& x, const Mutant& y) {
      return x.edits.front().offset < y.edits.front().offset;
    });
    return out_;
  }

 private:
  // Keeps a stack of open brackets; a closing one pairs only with the innermost, and only if the
  // kinds agree. In `( ]` both are left without a partner, so match_ must be compared with none
  // before an entry serves as an index.
  void matchBrackets() {
    match_.assign(t_.size(), none);
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      const Token& token = t_[i];
      if (token.is("(") || token.is("[") || token.is("{")) {
        open.push_back(i);
      } else if (token.is(")") || token.is("]") || token.is("}")) {
        const char* opening = token.is(")") ? "(" : token.is("]") ? "[" : "{";
        if (!open.empty() && t_[open.back()].is(opening)) {
          match_[open.back()] = i;
          match_[i] = open.back();
          open.pop_back();
        }
      }
    }
  }

  // The input checks: every token of an assert call.
  void excludeChecks() {
    excluded_.assign(t_.size(), false);
    for (std::size_t i = 0; i + 1 < t_.size(); ++i) {
      if (t_[i].kind == TokenKind::Identifier && t_[i].text == "assert" && t_[i + 1].is("(") &&
          match_[i + 1] != none) {
        std::fill(excluded_.begin() + static_cast<std::ptrdiff_t>(i),
                  excluded_.begin() + static_cast<std::ptrdiff_t>(match_[i + 1]) + 1, true);
      }
    }
  }

  // The closing parenthesis of an if, for, while or switch header at `i`, if it is one.
  bool closesHeader(std::size_t i) const {
    // A '(' at index 0 has no word before it, and match_[i] - 1 would wrap around.
    if (!t_[i].is(")") || match_[i] == none || match_[i] == 0) return false;
    const Token& word = t_[match_[i] - 1];
    return word.kind == TokenKind::Identifier &&
           (word.text == "if" || word.text == "for" || word.text == "while" || word.text == "switch");
  }

  // A token starts a statement when the one before it is a ';', a brace, a header's ')', else or
  // do. Only round and square brackets count as depth, so in `for (i = 0; i < n; ++i) f();` the
  // header's semicolons start nothing, while f is marked.
  void findStatements() {
    startsStatement_.assign(t_.size(), false);
    bool expected = true;
    int depth = 0;
    for (std::size_t i = 0; i < t_.size(); ++i) {
      const Token& token = t_[i];
      startsStatement_[i] = expected && depth == 0;
      expected = false;
      if (token.is("(") || token.is("[")) ++depth;
      if (token.is(")") || token.is("]")) depth = std::max(depth - 1, 0);
      if (depth != 0) continue;
      expected = token.is(";") || token.is("{") || token.is("}") || closesHeader(i) ||
                 (token.kind == TokenKind::Identifier && (token.text == "else" || token.text == "do"));
    }
  }

  bool anyExcluded(std::size_t first, std::size_t last) const {
    return std::any_of(excluded_.begin() + static_cast<std::ptrdiff_t>(first),
                       excluded_.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                       [](bool excluded) { return excluded; });
  }

  bool binary(std::size_t i) const {
    return i > 0 && i + 1 < t_.size() && t_[i].spaceBefore && t_[i].spaceAfter &&
           endsOperand(t_[i - 1]);
  }

  // Needs at least one edit, in offset order, since the first and last give the range of lines to
  // show. The same line numbers are applied to the changed text, so an edit has to keep the number
  // of lines.
  void add(Family family, std::vector<Edit> edits) {
    const auto lineAt = [](const std::string& text, std::size_t offset) {
      return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    const Edit& last = edits.back();
    const int first = lineAt(text_, edits.front().offset);
    const int lastLine = lineAt(text_, last.offset + (last.length > 0 ? last.length - 1 : 0));
    Mutant mutant;
    mutant.file = file_;
    mutant.line = first;
    mutant.family = family;
    mutant.before = codeOf(text_, first, lastLine);
    mutant.after = codeOf(applyEdits(text_, edits), first, lastLine);
    mutant.edits = std::move(edits);
    out_.push_back(std::move(mutant));
  }

  void replaceToken(Family family, std::size_t i, std::string_view text) {
    add(family, {{t_[i].offset, t_[i].text.size(), std::string(text)}});
  }

  void operators(std::size_t i) {
    const Token& token = t_[i];
    if (token.kind != TokenKind::Punctuation || !binary(i)) return;
    const auto replaceBy = [&](Family family, const std::vector<std::string_view>& members) {
      if (std::find(members.begin(), members.end(), token.text) == members.end()) return;
      for (const std::string_view other : members) {
        if (other != token.text) replaceToken(family, i, other);
      }
    };
    replaceBy(Family::Relational, relationalOperators);
    if (!isString(t_[i - 1]) && !isString(t_[i + 1])) {
      replaceBy(Family::Arithmetic, arithmeticOperators);
      replaceBy(Family::Arithmetic, compoundOperators);
    }
  }

  // Plain decimal integers, with an integer suffix if any: 0, 1, and one more and one less.
  void constant(std::size_t i) {
    const Token& token = t_[i];
    if (token.kind != TokenKind::Number) return;
    // Splits "10u" into "10" and "u". The suffix test below turns away "0x1F", "1.5", "1e5" and
    // "1'000", and the test for a leading zero drops octal numbers such as "017".
    const std::size_t digits = token.text.find_first_not_of("0123456789");
    const std::string number = token.text.substr(0, digits);
    const std::string suffix = digits == std::string::npos ? "" : token.text.substr(digits);
    if (number.empty() || (number.size() > 1 && number[0] == '0') ||
        suffix.find_first_not_of("uUlL") != std::string::npos) {
      return;
    }
    std::uint64_t value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec != std::errc()) {
      return;
    }
    // So 5 gives 0, 1, 6 and 4; 1 gives 0 and 2; 0u gives 1u and (-1u). The largest value gets no
    // "one more", which would wrap around to 0.
    std::vector<std::string> values{"0", "1"};
    if (value != UINT64_MAX) values.push_back(std::to_string(value + 1));
    values.push_back(value > 0 ? std::to_string(value - 1) : "-1");
    std::vector<std::string> seen{number};
    for (const std::string& v : values) {
      if (std::find(seen.begin(), seen.end(), v) != seen.end()) continue;
      seen.push_back(v);
      // A negative number in parentheses, so that no '-' before it makes a "--".
      replaceToken(Family::Constant, i, v[0] == '-' ? "(" + v + suffix + ")" : v + suffix);
    }
  }

  // An expression statement with an effect (a call, an assignment, an increment) becomes
  // an empty block; declarations, returns and jumps stay.
  void removedStatement(std::size_t i) {
    if (!startsStatement_[i]) return;
    const Token& first = t_[i];
    const bool canStart = (first.kind == TokenKind::Identifier && !isKeyword(first)) ||
                          first.is("++") || first.is("--") || first.is("(") || first.is("::") ||
                          first.is("*");
    if (!canStart) return;
    std::size_t end = i;
    int depth = 0;
    bool effect = false;
    for (; end < t_.size(); ++end) {
      const Token& token = t_[end];
      // A statement with a brace in it, such as a call that takes a lambda, stays as it is, and so
      // does one that holds an assert.
      if (excluded_[end] || token.is("{") || token.is("}")) return;
      if (token.is("(") || token.is("[")) {
        effect = effect || token.is("(");
        ++depth;
      } else if (token.is(")") || token.is("]")) {
        if (depth-- == 0) return;
      } else if (depth == 0 && token.is(";")) {
        break;
      } else if (depth == 0) {
        effect = effect || token.is("++") || token.is("--") ||
                 (token.kind == TokenKind::Punctuation && assignments.count(token.text) != 0);
        // The first token is not asked, as its predecessor lies outside the statement: in `else x
        // = 1;` the word else would make x look declared.
        if (end > i && declares(end)) return;
      }
    }
    if (end == t_.size() || !effect) return;
    const std::size_t length = t_[end].end() - first.offset;
    // Removed line breaks are put back after the braces, so that later lines keep their numbers.
    // The "{}" itself leaves `if (x) f();` with a body.
    const auto breaks = std::count(text_.begin() + static_cast<std::ptrdiff_t>(first.offset),
                                   text_.begin() + static_cast<std::ptrdiff_t>(first.offset + length), '\n');
    add(Family::RemovedStatement,
        {{first.offset, length, "{}" + std::string(static_cast<std::size_t>(breaks), '\n')}});
  }

  // Whether the token at `i` shows a declaration: a name right after a name or after a
  // template's '>', or after a declarator's '*' or '&' written against its type.
  bool declares(std::size_t i) const {
    // In `Foo* p = q;` the '*' touches the type, so p counts as declared; in `n = a * b;` the
    // space before it marks a product. The index must be above 0.
    if (t_[i].kind != TokenKind::Identifier) return false;
    const Token& previous = t_[i - 1];
    if (previous.kind == TokenKind::Identifier || previous.is(">")) return true;
    return (previous.is("*") || previous.is("&")) && !previous.spaceBefore && i >= 2 &&
           t_[i - 2].kind == TokenKind::Identifier;
  }

  // Two insertions leave the condition's own text untouched. The parentheses matter because '!'
  // binds tighter than '<': `a < b` becomes `!(a < b)`. The empty condition of `for (;;)` arrives
  // with last one below first and gives nothing.
  void negate(std::size_t first, std::size_t last) {
    if (last < first || anyExcluded(first, last)) return;
    add(Family::NegatedCondition, {{t_[first].offset, 0, "!("}, {t_[last].end(), 0, ")"}});
  }

  void negatedCondition(std::size_t i) {
    const Token& token = t_[i];
    if (token.is("?")) {
      negateConditionBefore(i);
      return;
    }
    if (token.kind != TokenKind::Identifier || i + 1 >= t_.size() || !t_[i + 1].is("(") ||
        match_[i + 1] == none) {
      return;
    }
    const std::size_t close = match_[i + 1];
    std::vector<std::size_t> semicolons;
    for (std::size_t k = i + 2; k < close; ++k) {
      if (t_[k].is(";") && depthBetween(i + 1, k) == 0) semicolons.push_back(k);
    }
    if (token.text == "if" || token.text == "while") {
      // A declaration such as `auto p = f()` cannot stand inside `!( )`. A header with an
      // initializer has a semicolon and is left alone too.
      const bool declaration = close > i + 2 && declarationStarts.count(t_[i + 2].text) != 0;
      if (semicolons.empty() && !declaration) negate(i + 2, close - 1);
    } else if (token.text == "for" && semicolons.size() == 2) {
      negate(semicolons[0] + 1, semicolons[1] - 1);
    }
  }

  // How many brackets are open between the tokens `open` and `at`, not counting `open`.
  int depthBetween(std::size_t open, std::size_t at) const {
    int depth = 0;
    for (std::size_t k = open + 1; k < at; ++k) {
      if (t_[k].is("(") || t_[k].is("[") || t_[k].is("{")) ++depth;
      if (t_[k].is(")") || t_[k].is("]") || t_[k].is("}")) --depth;
    }
    return depth;
  }

  // Walks left, so closing brackets raise the depth and opening ones lower it. In `x = f(a, b) < c
  // ? 1 : 2` the comma is passed at depth 1 and the '=' stops the walk at depth 0, leaving `f(a,
  // b) < c`. Without a stop the condition begins at the first token.
  void negateConditionBefore(std::size_t question) {
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t k = question; k-- > 0;) {
      const Token& token = t_[k];
      if (token.is(")") || token.is("]")) {
        ++depth;
        continue;
      }
      if ((token.is("(") || token.is("[")) && depth > 0) {
        --depth;
        continue;
      }
      if (depth == 0 && (conditionStops.count(token.text) != 0 ||
                         (token.kind == TokenKind::Punctuation && assignments.count(token.text) != 0))) {
        start = k + 1;
        break;
      }
    }
    negate(start, question - 1);
  }

  // The standard sort of a range turned to the descending order.
  void sortOrder(std::size_t i) {
    const Token& token = t_[i];
    if (token.kind != TokenKind::Identifier || (token.text != "sort" && token.text != "stable_sort") ||
        i + 1 >= t_.size() || !t_[i + 1].is("(") || match_[i + 1] == none ||
        (i > 0 && (t_[i - 1].is(".") || t_[i - 1].is("->")))) {
      return;
    }
    const std::size_t close = match_[i + 1];
    int commas = 0;
    for (std::size_t k = i + 2; k < close; ++k) {
      if (t_[k].is(",") && depthBetween(i + 1, k) == 0) ++commas;
    }
    // One comma at the call's own level means two arguments, the range alone; with more, a
    // comparison or an execution policy is already there.
    if (commas == 1) add(Family::SortOrder, {{t_[close].offset, 0, descendingOrder}});
  }

  const std::string& text_;
  std::size_t file_;
  std::vector<Token> t_;
  std::vector<std::size_t> match_;  // the other bracket of a pair, or none
  std::vector<bool> excluded_;
  std::vector<bool> startsStatement_;
  std::vector<Mutant> out_;
};

}  // namespace

// With no default label, a compiler can warn about an enumerator that lacks a case.
const char* familyName(Family family) {
  switch (family) {
    case Family::Relational: return "relational";
    case Family::Arithmetic: return "arithmetic";
    case Family::Constant: return "constant";
    case Family::RemovedStatement: return "removed statement";
    case Family::NegatedCondition: return "negated condition";
    case Family::SortOrder: return "sort order";
  }
  return "?";
}

std::vector<Mutant> mutantsOf(const SourceFile& source, std::size_t file) {
  return Mutator(source, file).run();
}

// Works from the last edit back, because offsets count in the unchanged text: for `a < b` the ")"
// goes in at 5 first, as "!(" at 0 would shift that place to 7. The edits must be sorted and not
// overlap.
std::string applyEdits(const std::string& text, const std::vector<Edit>& edits) {
  std::string result = text;
  for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
    result.replace(edit->offset, edit->length, edit->text);
  }
  return result;
}

}  // namespace dak::jury
