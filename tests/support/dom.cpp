/*
 * Turns serialised HTML into a flat list of elements and answers queries on that list. One forward
 * scan shares a read position and a stack of open elements: a start tag appends an element and
 * takes the top of the stack as its parent, an end tag pops, and text goes to each element on the
 * stack, so an element's text includes its descendants'. Parents are indices into the list, and so
 * are the results of select, so they mean something only with the list they came from.
 */
#include "dom.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <sstream>

namespace dak::testing {
namespace {

// These have no end tag, so they must stay off the open stack, or all that follows would count as
// their content. The comparison is case-sensitive.
constexpr std::array<const char*, 13> voidTags{"area", "base", "br",    "col",   "embed",
                                               "hr",   "img",  "input", "link",  "meta",
                                               "source", "track", "wbr"};

bool isVoid(const std::string& tag) {
  return std::find(voidTags.begin(), voidTags.end(), tag) != voidTags.end();
}

// Picks the byte count from the size of the code point and spreads its bits, six to each trailing
// byte: 0x20AC takes the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// The text with the character references a serialiser writes replaced by their characters.
std::string decode(const std::string& text) {
  static constexpr std::array<std::pair<const char*, const char*>, 6> named{{
      {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"},
  }};
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t end = text[i] == '&' ? text.find(';', i) : std::string::npos;
    // A semicolon more than ten characters on cannot end a reference, so the ampersand is taken as
    // plain text.
    if (end == std::string::npos || end - i > 10) {
      out += text[i];
      continue;
    }
    const std::string name = text.substr(i + 1, end - i - 1);
    bool known = false;
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits = name.substr(hex ? 2 : 1);
      // The checks keep std::stoul from throwing: it gets at least one digit, valid ones only, and
      // six at most, so the value also fits 32 bits.
      if (!digits.empty() && digits.size() <= 6 &&
          std::all_of(digits.begin(), digits.end(), [hex](char c) {
            return hex ? std::isxdigit(static_cast<unsigned char>(c)) != 0
                       : std::isdigit(static_cast<unsigned char>(c)) != 0;
          })) {
        appendUtf8(out, static_cast<std::uint32_t>(std::stoul(digits, nullptr, hex ? 16 : 10)));
        known = true;
      }
    } else {
      for (const auto& [entity, character] : named) {
        if (name == entity) {
          out += character;
          known = true;
        }
      }
    }
    if (known) {
      // Leaves i on the semicolon, which the loop then steps over. Replaced text is not scanned
      // again, so "&amp;lt;" gives "&lt;" and not "<".
      i = end;
    } else {
      // Only the ampersand is copied; the scan goes on right behind it, so an unknown name stays
      // as written.
      out += text[i];
    }
  }
  return out;
}

bool isNameChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == ':' || c == '_' ||
         c == '.';
}

// Good for one run: run() moves the elements out at its end.
class Parser {
 public:
  explicit Parser(const std::string& html) : html_(html) {}

  std::vector<Element> run() {
    while (at_ < html_.size()) {
      if (html_[at_] != '<') {
        text();
      } else if (html_.compare(at_, 4, "<!--") == 0) {
        // Tested before the plain "<!" case, since a comment may hold a ">" that does not end it.
        skipPast("-->");
      } else if (html_.compare(at_, 2, "<!") == 0 || html_.compare(at_, 2, "<?") == 0) {
        skipPast(">");
      } else if (html_.compare(at_, 2, "</") == 0) {
        endTag();
      } else {
        startTag();
      }
    }
    return std::move(elements_);
  }

 private:
  void skipPast(const char* marker) {
    const std::size_t end = html_.find(marker, at_);
    // Without the marker the rest of the input is skipped, which ends the loop in run().
    at_ = end == std::string::npos ? html_.size() : end + std::char_traits<char>::length(marker);
  }

  void addText(const std::string& text) {
    // The stack holds indices because pointers into elements_ would dangle when the vector grows.
    for (const std::size_t open : open_) elements_[open].text += text;
  }

  void text() {
    const std::size_t end = std::min(html_.find('<', at_), html_.size());
    // Decoding comes after the cut at "<", so an escaped "&lt;" is never taken for a tag.
    addText(decode(html_.substr(at_, end - at_)));
    at_ = end;
  }

  std::string name() {
    const std::size_t start = at_;
    while (at_ < html_.size() && isNameChar(html_[at_])) ++at_;
    return html_.substr(start, at_ - start);
  }

  void skipSpace() {
    while (at_ < html_.size() && std::isspace(static_cast<unsigned char>(html_[at_])) != 0) ++at_;
  }

  void endTag() {
    at_ += 2;
    const std::string tag = name();
    skipPast(">");
    const auto open = std::find_if(open_.rbegin(), open_.rend(),
                                   [&](std::size_t i) { return elements_[i].tag == tag; });
    // Closes the nearest open element of that name and everything opened inside it: with div, p, b
    // open, "</p>" leaves div. An end tag that matches nothing is ignored. std::next(open).base()
    // is the forward iterator to the found element itself, where open.base() would be one past it.
    if (open != open_.rend()) open_.erase(std::next(open).base(), open_.end());
  }

  void startTag() {
    ++at_;
    Element element;
    element.tag = name();
    element.parent = open_.empty() ? Element::npos : open_.back();
    bool selfClosing = false;
    for (;;) {
      skipSpace();
      if (at_ >= html_.size()) break;
      if (html_[at_] == '>') {
        ++at_;
        break;
      }
      if (html_[at_] == '/') {
        selfClosing = true;
        ++at_;
        continue;
      }
      std::string attribute = name();
      if (attribute.empty()) {
        // name() consumed nothing, so this step is what keeps the loop from standing still on a
        // stray character.
        ++at_;
        continue;
      }
      std::string value;
      skipSpace();
      // An attribute without "=" is kept with an empty value.
      if (at_ < html_.size() && html_[at_] == '=') {
        ++at_;
        skipSpace();
        const char quote = at_ < html_.size() ? html_[at_] : '\0';
        if (quote == '"' || quote == '\'') {
          // Only the same quote ends the value, so it may hold ">" or the other quote. An unclosed
          // value runs to the end of the input.
          const std::size_t end = std::min(html_.find(quote, at_ + 1), html_.size());
          value = decode(html_.substr(at_ + 1, end - at_ - 1));
          at_ = std::min(end + 1, html_.size());
        } else {
          const std::size_t start = at_;
          while (at_ < html_.size() && html_[at_] != '>' &&
                 std::isspace(static_cast<unsigned char>(html_[at_])) == 0) {
            ++at_;
          }
          value = decode(html_.substr(start, at_ - start));
        }
      }
      element.attributes.emplace_back(attribute, value);
    }
    // Copied because the element is moved from on the next line.
    const std::string tag = element.tag;
    elements_.push_back(std::move(element));
    if (selfClosing || isVoid(tag)) return;
    open_.push_back(elements_.size() - 1);
    if (tag == "script" || tag == "style") {
      // Raw text: nothing in it is markup up to its end tag.
      const std::size_t end = std::min(html_.find("</" + tag, at_), html_.size());
      // Added without decoding, unlike other text: "&lt;" in a script keeps its four characters.
      addText(html_.substr(at_, end - at_));
      // Stops on the end tag, which run() then hands to endTag() to close the element.
      at_ = end;
    }
  }

  // Not a copy: the string must outlive the parser.
  const std::string& html_;
  std::size_t at_ = 0;
  std::vector<Element> elements_;
  // Indices of the elements still open, outermost first.
  std::vector<std::size_t> open_;
};

}  // namespace

// Tells an attribute with an empty value from an absent one, which attribute() cannot.
bool Element::has(const std::string& name) const {
  return std::any_of(attributes.begin(), attributes.end(),
                     [&](const auto& attribute) { return attribute.first == name; });
}

std::string Element::attribute(const std::string& name) const {
  for (const auto& [key, value] : attributes) {
    // The first of several attributes with the same name wins.
    if (key == name) return value;
  }
  return {};
}

// Compares whole words of the class attribute: "btn wide" has "btn" but not "bt".
bool Element::hasClass(const std::string& name) const {
  std::istringstream classes(attribute("class"));
  for (std::string one; classes >> one;) {
    if (one == name) return true;
  }
  return false;
}

std::vector<Element> parseElements(const std::string& html) { return Parser(html).run(); }

std::vector<std::size_t> select(const std::vector<Element>& elements, const std::string& tag,
                                const std::string& className) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if ((tag.empty() || elements[i].tag == tag) &&
        (className.empty() || elements[i].hasClass(className))) {
      found.push_back(i);
    }
  }
  return found;
}

// Climbs the parents from `inner`, which must be a valid index. An element is not inside itself.
// The walk ends because a parsed parent has a lower index than its child.
bool inside(const std::vector<Element>& elements, std::size_t inner, std::size_t outer) {
  for (std::size_t at = elements[inner].parent; at != Element::npos; at = elements[at].parent) {
    if (at == outer) return true;
  }
  return false;
}

}  // namespace dak::testing
