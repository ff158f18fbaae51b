// The statement as its readers get it: statement.html rendered in headless Chromium and
// read back from its DOM, statement.pdf read back with poppler. What they show must be
// what the package holds right now: the samples the generator and the reference make, the
// ranges the validator enforces (found by running it), the time and memory limits and the
// file names of jury/serve.cfg (read from the source when the test runs), and the valuer's
// subtasks. A statement built before any of these changed fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "browser.h"
#include "problem_limits.h"
#include "program_run.h"
#include "test_plan.h"

namespace {

using dak::testing::readFile;
using dak::testing::renderPage;
using dak::testing::RenderedPage;
using dak::testing::runProgram;
using dak::testing::ScratchDir;

const std::string le = "\xe2\x89\xa4";  // ≤
const std::string ge = "\xe2\x89\xa5";  // ≥

// ---- Reading the HTML back ---------------------------------------------------------------

std::string percentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

// What readback.js found, in page order: NAME, VALUE.
using Readback = std::vector<std::pair<std::string, std::string>>;

std::vector<std::string> all(const Readback& readback, const std::string& name) {
  std::vector<std::string> values;
  for (const auto& [key, value] : readback) {
    if (key == name) values.push_back(value);
  }
  return values;
}

std::optional<std::string> one(const Readback& readback, const std::string& name) {
  const std::vector<std::string> values = all(readback, name);
  if (values.size() != 1) return std::nullopt;
  return values.front();
}

// Renders the page in headless Chromium with readback.js run at its end, and takes what
// the script left in the DOM.
Readback readBack(const std::string& html) {
  const std::size_t bodyEnd = html.rfind("</body>");
  if (bodyEnd == std::string::npos) throw std::runtime_error("the page has no </body>");
  std::string page = html;
  page.insert(bodyEnd, "<script>\n" + readFile(READBACK_JS) + "</script>\n");
  const ScratchDir dir;
  dir.write("page.html", page);
  const RenderedPage rendered = renderPage(dir.path() / "page.html", {"--window-size=1400,2000"});
  const std::string open = "<pre id=\"dak-readback\">";
  const std::size_t start = rendered.dom.find(open);
  const std::size_t end = rendered.dom.find("</pre>", start);
  if (rendered.exitStatus != 0 || start == std::string::npos || end == std::string::npos) {
    throw std::runtime_error("Chromium did not run the read-back (status " +
                             std::to_string(rendered.exitStatus) + "): " + rendered.err);
  }
  Readback readback;
  std::istringstream lines(rendered.dom.substr(start + open.size(), end - start - open.size()));
  for (std::string line; std::getline(lines, line);) {
    const std::size_t eq = line.find('=');
    if (eq != std::string::npos) {
      readback.emplace_back(line.substr(0, eq), percentDecoded(line.substr(eq + 1)));
    }
  }
  return readback;
}

// ---- What the package holds now ----------------------------------------------------------

struct Range {
  long long low = 0;
  long long high = 0;
  bool operator==(const Range&) const = default;
};

struct Subtask {
  int number = 0;
  int points = 0;
  bool examples = false;  // the group of the sample tests
  long long maxItems = 0;
  long long minGain = 0;
  bool dependent = false;
};

struct Facts {
  std::vector<std::pair<std::string, std::string>> examples;  // input and answer bytes
  std::map<std::string, Range> ranges;                        // N, C, K, a, b
  long long timeLimitSeconds = 0;
  long long memoryMib = 0;
  std::string inputFile;
  std::string outputFile;
  std::vector<Subtask> subtasks;
  long long threshold = 0;
};

// The sample tests as the generator, the validator and the reference make them now.
std::vector<std::pair<std::string, std::string>> freshSamples() {
  const dak::jury::Group& samples = dak::jury::testPlan().groups.front();
  std::vector<std::string> numbers;
  for (int test = samples.first; test <= samples.last; ++test) numbers.push_back(std::to_string(test));
  const ScratchDir dir;
  std::vector<std::string> args{"tests"};
  args.insert(args.end(), numbers.begin(), numbers.end());
  if (runProgram(GENERATOR_PATH, args, dir.path()).exitStatus != 0) {
    throw std::runtime_error("the generator failed on the samples");
  }
  args = {DAK_KQ_PATH, "tests"};
  args.insert(args.end(), numbers.begin(), numbers.end());
  if (runProgram(ANSWERS_PATH, args, dir.path()).exitStatus != 0) {
    throw std::runtime_error("answers failed on the samples");
  }
  std::vector<std::pair<std::string, std::string>> examples;
  for (int test = samples.first; test <= samples.last; ++test) {
    examples.emplace_back(*dir.read("tests/" + dak::jury::inputName(test)),
                          *dir.read("tests/" + dak::jury::answerName(test)));
  }
  return examples;
}

// A test that is valid but for the one number `name`, which is `value`.
std::string probeTest(const std::string& name, const std::string& value) {
  const std::string n = name == "N" ? value : "1";
  std::string text = n + " " + (name == "C" ? value : "1") + " " + (name == "K" ? value : "1") + "\n";
  const long long items = name == "N" ? std::atoll(value.c_str()) : 1;
  for (long long i = 0; i < items && items <= 2000000; ++i) {
    text += (name == "a" ? value : "0") + " " + (name == "b" ? value : "0") + "\n";
  }
  return text;
}

// The range the validator holds `name` to: the one it names when it rejects a value far
// outside, confirmed by accepting both ends and rejecting the numbers just beyond them.
Range validatorRange(const std::string& name) {
  const ScratchDir dir;
  const auto check = [&](const std::string& value) {
    dir.write("probe.dat", probeTest(name, value));
    return runProgram(VALIDATOR_PATH, {"probe.dat"}, dir.path());
  };
  const auto far = check("99999999999");
  std::smatch match;
  const std::regex said(" " + name + " = 99999999999 is outside (-?[0-9]+)\\.\\.(-?[0-9]+)\n");
  if (far.exitStatus != 1 || !std::regex_search(far.err, match, said)) {
    throw std::runtime_error("the validator gave no range for " + name + ": " + far.err);
  }
  const Range range{std::stoll(match[1]), std::stoll(match[2])};
  for (const long long inside : {range.low, range.high}) {
    if (check(std::to_string(inside)).exitStatus != 0) {
      throw std::runtime_error("the validator rejects " + name + " = " + std::to_string(inside));
    }
  }
  for (const long long outside : {range.low - 1, range.high + 1}) {
    // A number below 0 is refused at its sign, one above the range by its value.
    const auto outcome = check(std::to_string(outside));
    if (outcome.exitStatus != 1 || (outcome.err.find(" " + name + " = ") == std::string::npos &&
                                    outcome.err.find(" the number " + name + ",") == std::string::npos)) {
      throw std::runtime_error("the validator accepts " + name + " = " + std::to_string(outside));
    }
  }
  return range;
}

// A value of the package's serve.cfg as the file says it now.
std::string serveValue(const std::string& key) {
  std::istringstream lines(readFile(SERVE_CFG));
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + " = ", 0) == 0) {
      std::string value = line.substr(key.size() + 3);
      if (value.size() >= 2 && value.front() == '"' && value.back() == '"') {
        value = value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  throw std::runtime_error("serve.cfg has no " + key);
}

long long mebibytes(const std::string& size) {
  const long long number = std::atoll(size.c_str());
  switch (size.empty() ? ' ' : size.back()) {
    case 'M': return number;
    case 'G': return number * 1024;
    default: throw std::runtime_error("max_vm_size in units the test does not know: " + size);
  }
}

Facts currentFacts() {
  Facts facts;
  facts.examples = freshSamples();
  for (const char* name : {"N", "C", "K", "a", "b"}) facts.ranges[name] = validatorRange(name);
  facts.timeLimitSeconds = std::stoll(serveValue("time_limit"));
  facts.memoryMib = mebibytes(serveValue("max_vm_size"));
  facts.inputFile = serveValue("input_file");
  facts.outputFile = serveValue("output_file");
  const dak::jury::TestPlan& plan = dak::jury::testPlan();
  for (const dak::jury::Group& group : plan.groups) {
    facts.subtasks.push_back({group.number, group.points,
                              group.first == 1 && group.last == static_cast<int>(facts.examples.size()),
                              group.maxItems, group.minGain, group.dependent});
  }
  facts.threshold = plan.threshold;
  return facts;
}

// ---- Comparing -----------------------------------------------------------------------

std::string quoted(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) out += c == '\n' ? std::string("\\n") : std::string(1, c);
  return out + "\"";
}

// "5 and 6", "1 to 4", "1, 3 and 4" as numbers.
std::set<int> numberList(const std::string& text) {
  std::set<int> numbers;
  std::smatch match;
  if (std::regex_match(text, match, std::regex("([0-9]+) to ([0-9]+)"))) {
    for (int n = std::stoi(match[1]); n <= std::stoi(match[2]); ++n) numbers.insert(n);
    return numbers;
  }
  const std::regex number("[0-9]+");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
    numbers.insert(std::stoi(it->str()));
  }
  return numbers;
}

// Every way in which the statement read back differs from the facts; none when it agrees.
std::vector<std::string> mismatches(const Readback& page, const Facts& facts) {
  std::vector<std::string> found;
  const auto differ = [&](const std::string& what, const std::string& shown, const std::string& held) {
    if (shown != held) found.push_back(what + ": the statement shows " + quoted(shown) + ", the package holds " + quoted(held));
  };
  const auto shown = [&](const std::string& name) { return one(page, name).value_or("(missing or repeated)"); };

  // The examples, byte for byte.
  std::size_t exampleCount = 0;
  for (const auto& [key, value] : page) {
    if (key.rfind("example-", 0) == 0 && key.size() > 6 && key.substr(key.size() - 6) == "-input") ++exampleCount;
  }
  differ("the number of examples", std::to_string(exampleCount), std::to_string(facts.examples.size()));
  for (std::size_t i = 0; i < facts.examples.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    differ("example " + n + " input", shown("example-" + n + "-input"), facts.examples[i].first);
    differ("example " + n + " output", shown("example-" + n + "-output"), facts.examples[i].second);
  }

  // The ranges: one line "low ≤ X ≤ high" per number.
  std::map<std::string, Range> ranges;
  const std::regex constraint("([0-9]+)" + le + "([A-Za-z])(?:_i)?" + le + "([0-9]+)(.*)");
  for (const std::string& line : all(page, "constraint")) {
    std::smatch match;
    if (!std::regex_match(line, match, constraint) || ranges.count(match[2]) > 0) {
      found.push_back("a constraint that is not one range of a number named once: " + quoted(line));
      continue;
    }
    ranges[match[2]] = {std::stoll(match[1]), std::stoll(match[3])};
  }
  for (const auto& [name, range] : facts.ranges) {
    const auto it = ranges.find(name);
    differ("the range of " + name,
           it == ranges.end() ? "none" : std::to_string(it->second.low) + ".." + std::to_string(it->second.high),
           std::to_string(range.low) + ".." + std::to_string(range.high));
  }
  if (ranges.size() != facts.ranges.size()) found.push_back("ranges of numbers the input does not have");

  // The limits the contest system enforces, and the files.
  differ("the time limit", shown("time-limit"),
         std::to_string(facts.timeLimitSeconds) + (facts.timeLimitSeconds == 1 ? " second" : " seconds"));
  differ("the memory limit", shown("memory-limit"), std::to_string(facts.memoryMib) + " MiB");
  differ("the input file", shown("input-file"), facts.inputFile);
  differ("the output file", shown("output-file"), facts.outputFile);

  // The subtasks: number, points and each one's own constraints.
  const std::vector<std::string> rows = all(page, "subtask");
  differ("the number of subtasks", std::to_string(rows.size()), std::to_string(facts.subtasks.size()));
  for (std::size_t i = 0; i < rows.size() && i < facts.subtasks.size(); ++i) {
    const Subtask& subtask = facts.subtasks[i];
    std::smatch match;
    if (!std::regex_match(rows[i], match, std::regex("([0-9]+)\\|([0-9]+)\\|(.*)"))) {
      found.push_back("a subtask row that does not read: " + quoted(rows[i]));
      continue;
    }
    const std::string name = "subtask " + std::to_string(subtask.number);
    const std::string constraints = match[3];
    differ(name + "'s number", match[1], std::to_string(subtask.number));
    differ(name + "'s points", match[2], std::to_string(subtask.points));
    if (subtask.examples) {
      differ(name + "'s constraints", constraints, "the examples below");
      continue;
    }
    // A subtask that names no bound of its own keeps the problem's range.
    const auto bound = [&](const std::string& pattern, long long otherwise) {
      std::smatch hit;
      return std::regex_search(constraints, hit, std::regex(pattern))
                 ? hit[1].str() : std::to_string(otherwise) + " (no bound of its own)";
    };
    const auto held = [](long long value, long long problems) {
      return std::to_string(value) + (value == problems ? " (no bound of its own)" : "");
    };
    const long long maxN = facts.ranges.at("N").high;
    const long long minB = facts.ranges.at("b").low;
    differ(name + "'s largest N", bound("N" + le + "([0-9]+)", maxN), held(subtask.maxItems, maxN));
    differ(name + "'s least b", bound("b_i" + ge + "([0-9]+)", minB), held(subtask.minGain, minB));
  }
  std::set<int> dependent;
  std::set<int> independent;
  for (const Subtask& subtask : facts.subtasks) (subtask.dependent ? dependent : independent).insert(subtask.number);
  std::smatch rule;
  const std::string ruleText = shown("subtask-rule");
  if (dependent.empty()) {
    differ("the rule for dependent subtasks", ruleText, "");
  } else if (!std::regex_match(ruleText, rule, std::regex("Subtasks? (.+) (?:is|are) scored only when subtasks? (.+) ha(?:s|ve) earned at least ([0-9]+) points?(?: together)?\\."))) {
    found.push_back("the rule for dependent subtasks does not read: " + quoted(ruleText));
  } else {
    if (numberList(rule[1]) != dependent) found.push_back("the rule names other dependent subtasks: " + quoted(ruleText));
    if (numberList(rule[2]) != independent) found.push_back("the rule names other independent subtasks: " + quoted(ruleText));
    differ("the points dependent subtasks wait for", rule[3], std::to_string(facts.threshold));
  }
  return found;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// ---- The PDF -----------------------------------------------------------------------------

struct Word {
  double xMin = 0;
  double yMin = 0;
  double xMax = 0;
  double yMax = 0;
  std::string text;
};

struct PdfPage {
  double width = 0;
  std::vector<Word> words;
};

// Every word of every page with its box, in points, from pdftotext -bbox.
std::vector<PdfPage> pdfWords(const std::filesystem::path& pdf) {
  const ScratchDir dir;
  const auto outcome = runProgram(PDFTOTEXT_PATH, {"-bbox", pdf.string(), "-"}, dir.path());
  if (outcome.exitStatus != 0) throw std::runtime_error("pdftotext -bbox failed: " + outcome.err);
  std::vector<PdfPage> pages;
  const std::regex page("<page width=\"([0-9.]+)\"");
  const std::regex word("<word xMin=\"([0-9.-]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.-]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>");
  std::istringstream lines(outcome.out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch match;
    if (std::regex_search(line, match, page)) {
      pages.push_back({std::stod(match[1]), {}});
    } else if (std::regex_search(line, match, word) && !pages.empty()) {
      pages.back().words.push_back({std::stod(match[1]), std::stod(match[2]), std::stod(match[3]),
                                    std::stod(match[4]), match[5]});
    }
  }
  return pages;
}

double points(const std::string& length) {
  const double value = std::atof(length.c_str());
  if (length.size() > 2 && length.substr(length.size() - 2) == "mm") return value * 72 / 25.4;
  if (length.size() > 2 && length.substr(length.size() - 2) == "in") return value * 72;
  if (length.size() > 2 && length.substr(length.size() - 2) == "pt") return value;
  throw std::runtime_error("a page margin in units the test does not know: " + length);
}

// Words that reach into the left or right margin of the printed page or off it.
std::vector<std::string> wordsOutsideTheTextArea(const std::vector<PdfPage>& pages, double left, double right) {
  std::vector<std::string> outside;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    for (const Word& word : pages[p].words) {
      if (word.xMin < left - 1 || word.xMax > pages[p].width - right + 1) {
        outside.push_back("page " + std::to_string(p + 1) + ": \"" + word.text + "\" at " +
                          std::to_string(word.xMin) + ".." + std::to_string(word.xMax) + " pt");
      }
    }
  }
  return outside;
}

// Words printed over each other: a line that ran on across its box into the next one.
// (Chromium clips what runs into the page's margin, so an overlong line shows either here
// or as text missing from the page.)
std::vector<std::string> overlappingWords(const std::vector<PdfPage>& pages) {
  std::vector<std::string> overlapping;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    const std::vector<Word>& words = pages[p].words;
    for (std::size_t i = 0; i < words.size(); ++i) {
      for (std::size_t j = i + 1; j < words.size(); ++j) {
        const Word& x = words[i];
        const Word& y = words[j];
        const double across = std::min(x.xMax, y.xMax) - std::max(x.xMin, y.xMin);
        const double down = std::min(x.yMax, y.yMax) - std::max(x.yMin, y.yMin);
        if (across > 0.5 && down > 0.5 * std::min(x.yMax - x.yMin, y.yMax - y.yMin)) {
          overlapping.push_back("page " + std::to_string(p + 1) + ": \"" + x.text + "\" and \"" +
                                y.text + "\" overlap");
        }
      }
    }
  }
  return overlapping;
}

// Prints a page to PDF as the build does.
void printToPdf(const std::string& html, const std::filesystem::path& pdf) {
  const ScratchDir dir;
  dir.write("page.html", html);
  if (!dak::testing::printToPdf(dir.path() / "page.html", pdf)) {
    throw std::runtime_error("Chromium could not print the page");
  }
}

// ---- The tests ---------------------------------------------------------------------------

// What the tests compare is read once, in the first test's SetUp rather than in
// SetUpTestSuite: GoogleTest turns a failure there into skipped tests, which CTest counts
// as passed. A failure here fails each test.
class StatementTest : public testing::Test {
 protected:
  struct Shared {
    std::string html;
    Readback page;
    Facts facts;
  };

  void SetUp() override {
    static const std::optional<Shared> shared = load();
    ASSERT_TRUE(shared.has_value()) << *loadError();
    shared_ = &*shared;
  }

  const std::string& html() const { return shared_->html; }
  const Readback& page() const { return shared_->page; }
  const Facts& facts() const { return shared_->facts; }
  double marginPoints(const std::string& side) const {
    return points(one(page(), "page-margin-" + side).value_or(""));
  }

 private:
  static std::string* loadError() {
    static std::string error;
    return &error;
  }
  static std::optional<Shared> load() {
    try {
      Shared shared;
      shared.html = readFile(STATEMENT_HTML);
      shared.page = readBack(shared.html);
      shared.facts = currentFacts();
      return shared;
    } catch (const std::exception& error) {
      *loadError() = error.what();
      return std::nullopt;
    }
  }

  const Shared* shared_ = nullptr;
};

TEST_F(StatementTest, HtmlShowsWhatThePackageHoldsNow) {
  const std::vector<std::string> found = mismatches(page(), facts());
  EXPECT_TRUE(found.empty()) << "statement.html is stale or wrong; rebuild it "
                                "(cmake --build --preset release --target statement):\n"
                             << joined(found);
}

TEST_F(StatementTest, HtmlShowsTheTestsTheJuryShipsWhenTheyAreBuilt) {
  const std::filesystem::path tests = JURY_TESTS_DIR;
  const dak::jury::Group& samples = dak::jury::testPlan().groups.front();
  if (!std::filesystem::exists(tests / dak::jury::answerName(samples.last))) {
    GTEST_SKIP() << "the jury's tests are not built (target jury-tests); the fresh samples are compared above";
  }
  for (int test = samples.first; test <= samples.last; ++test) {
    const std::string n = std::to_string(test - samples.first + 1);
    EXPECT_EQ(one(page(), "example-" + n + "-input"), readFile(tests / dak::jury::inputName(test)));
    EXPECT_EQ(one(page(), "example-" + n + "-output"), readFile(tests / dak::jury::answerName(test)));
  }
}

TEST_F(StatementTest, TheValidatorsRangesAreTheHeadersTheBuildRead) {
  // The statement's build takes the ranges from problem_limits.h; the validator is held to
  // the same header, which this test was compiled with too.
  EXPECT_EQ(facts().ranges.at("N"), (Range{dak::jury::itemsRange.low, dak::jury::itemsRange.high}));
  EXPECT_EQ(facts().ranges.at("C"), (Range{dak::jury::budgetRange.low, dak::jury::budgetRange.high}));
  EXPECT_EQ(facts().ranges.at("K"), (Range{dak::jury::targetRange.low, dak::jury::targetRange.high}));
  EXPECT_EQ(facts().ranges.at("a"), (Range{dak::jury::startRange.low, dak::jury::startRange.high}));
  EXPECT_EQ(facts().ranges.at("b"), (Range{dak::jury::gainRange.low, dak::jury::gainRange.high}));
}

// A statement built before a sample, a limit or a subtask changed at its source must fail:
// the same comparison against facts with one thing changed finds the difference.
TEST_F(StatementTest, AStaleStatementFails) {
  using Change = std::pair<const char*, std::function<void(Facts&)>>;
  const std::vector<Change> changes{
      {"example 1 input", [](Facts& f) { f.examples[0].first[0] ^= 1; }},
      {"example 2 output", [](Facts& f) { f.examples[1].second = "4\n"; }},
      {"the number of examples", [](Facts& f) { f.examples.push_back(f.examples.back()); }},
      {"the range of N", [](Facts& f) { f.ranges["N"].high += 1; }},
      {"the range of C", [](Facts& f) { f.ranges["C"].low = 0; }},
      {"the range of b", [](Facts& f) { f.ranges["b"].low = 1; }},
      {"the time limit", [](Facts& f) { f.timeLimitSeconds += 1; }},
      {"the memory limit", [](Facts& f) { f.memoryMib *= 2; }},
      {"the input file", [](Facts& f) { f.inputFile = "other.in"; }},
      {"subtask 3's points", [](Facts& f) { f.subtasks[2].points += 5; }},
      {"subtask 2's largest N", [](Facts& f) { f.subtasks[1].maxItems *= 10; }},
      {"the points dependent subtasks wait for", [](Facts& f) { f.threshold += 20; }},
  };
  for (const auto& [what, change] : changes) {
    Facts changed = facts();
    change(changed);
    const std::string found = joined(mismatches(page(), changed));
    EXPECT_NE(found.find(what), std::string::npos) << "a change of " << what << " went unseen:\n" << found;
  }
}

TEST_F(StatementTest, HtmlNeedsNothingFromOutside) {
  EXPECT_EQ(joined(all(page(), "external")), "");
  // The only address in the file is the MathML namespace, which is a name, not a fetch.
  std::string rest = html();
  for (const std::string name : {"http://www.w3.org/1998/Math/MathML"}) {
    for (std::size_t at; (at = rest.find(name)) != std::string::npos;) rest.erase(at, name.size());
  }
  EXPECT_EQ(rest.find("://"), std::string::npos);
  EXPECT_NE(html().find("<math"), std::string::npos);
  EXPECT_NE(one(page(), "title").value_or(""), "");
}

TEST_F(StatementTest, HtmlLaidOutAsPrintedHasNoOverflow) {
  EXPECT_EQ(joined(all(page(), "overflow")), "");
  // The width the check laid the page out at: that of A4 paper.
  EXPECT_EQ(one(page(), "page-width"), "210mm");
}

TEST_F(StatementTest, PdfIsOneOrTwoA4Pages) {
  const ScratchDir dir;
  const auto info = runProgram(PDFINFO_PATH, {STATEMENT_PDF}, dir.path());
  ASSERT_EQ(info.exitStatus, 0) << info.err;
  std::smatch match;
  ASSERT_TRUE(std::regex_search(info.out, match, std::regex("\nPages: +([0-9]+)\n"))) << info.out;
  const int pages = std::stoi(match[1]);
  EXPECT_GE(pages, 1);
  EXPECT_LE(pages, 2);
  ASSERT_TRUE(std::regex_search(info.out, match, std::regex("Page size: +([0-9.]+) x ([0-9.]+) pts"))) << info.out;
  EXPECT_NEAR(std::stod(match[1]), 210 * 72 / 25.4, 1.0);
  EXPECT_NEAR(std::stod(match[2]), 297 * 72 / 25.4, 1.0);
}

TEST_F(StatementTest, PdfTextHoldsTheLimitsAndTheSamples) {
  const ScratchDir dir;
  const auto outcome = runProgram(PDFTOTEXT_PATH, {"-layout", STATEMENT_PDF, "-"}, dir.path());
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
  const std::string& text = outcome.out;
  for (const auto& [name, range] : facts().ranges) {
    EXPECT_NE(text.find(std::to_string(range.low) + " " + le), std::string::npos) << name;
    EXPECT_NE(text.find(le + " " + std::to_string(range.high)), std::string::npos) << name;
  }
  EXPECT_NE(text.find(std::to_string(facts().timeLimitSeconds) + " second"), std::string::npos);
  EXPECT_NE(text.find(std::to_string(facts().memoryMib) + " MiB"), std::string::npos);
  EXPECT_NE(text.find(facts().inputFile), std::string::npos);
  EXPECT_NE(text.find(facts().outputFile), std::string::npos);
  // Each sample's lines, in their order.
  for (const auto& [input, answer] : facts().examples) {
    std::size_t at = 0;
    std::istringstream lines(input + answer);
    for (std::string line; std::getline(lines, line);) {
      at = text.find(line, at);
      ASSERT_NE(at, std::string::npos) << "the PDF's text lacks the sample line " << quoted(line);
      at += line.size();
    }
  }
}

TEST_F(StatementTest, PdfHasNoOverflowingLine) {
  const std::vector<PdfPage> pages = pdfWords(STATEMENT_PDF);
  ASSERT_FALSE(pages.empty());
  std::size_t words = 0;
  for (const PdfPage& p : pages) words += p.words.size();
  EXPECT_GT(words, 100u);
  EXPECT_EQ(joined(wordsOutsideTheTextArea(pages, marginPoints("left"), marginPoints("right"))), "");
  EXPECT_EQ(joined(overlappingWords(pages)), "");
}

// Both overflow checks catch a sample line too long for the page.
TEST_F(StatementTest, TheOverflowChecksCatchALongSampleLine) {
  std::string doctored = html();
  const std::string open = "<pre id=\"example-1-input\">";
  const std::size_t at = doctored.find(open);
  ASSERT_NE(at, std::string::npos);
  std::string line;
  for (int i = 0; i < 12; ++i) line += "1000000000 ";
  doctored.insert(at + open.size(), line + "\n");

  const Readback readback = readBack(doctored);
  EXPECT_NE(joined(all(readback, "overflow")).find("example-1-input"), std::string::npos);

  const ScratchDir dir;
  printToPdf(doctored, dir.path() / "doctored.pdf");
  const std::vector<PdfPage> pages = pdfWords(dir.path() / "doctored.pdf");
  const std::vector<std::string> outside =
      wordsOutsideTheTextArea(pages, marginPoints("left"), marginPoints("right"));
  const std::vector<std::string> overlapping = overlappingWords(pages);
  EXPECT_FALSE(outside.empty() && overlapping.empty());
}

}  // namespace
