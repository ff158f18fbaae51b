// statement_fill: fills the placeholders of the statement's source with the package's own
// numbers, so that the statement cannot say anything else than the package does.
//   statement_fill SOURCE OUTPUT --sample INPUT ANSWER [--sample INPUT ANSWER...]
// The short name, the file names and the time and memory limits are serve.cfg's, the
// ranges of the numbers those of problem_limits.h and the subtasks the test plan's, all
// exactly as the validator and the judge compile them; the examples are the sample tests
// with the reference's answers, each with a note worked out from the sample itself.
// Every placeholder {{name}} of SOURCE must be known and every known one must be used;
// HTML comments are dropped. Exit status 0, or 1 with the reason on standard error.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "command_line.h"
#include "files.h"
#include "problem_limits.h"
#include "problem_test_set.h"
#include "serve_cfg.h"
#include "test_plan.h"

namespace {

using dak::jury::Range;

struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string readText(const std::filesystem::path& file) {
  const std::optional<std::string> text = dak::jury::readWholeFile(file);
  if (!text) throw Failure("cannot read " + file.string());
  return *text;
}

std::string str(std::int64_t value) { return std::to_string(value); }

std::string plural(std::int64_t count, const std::string& one, const std::string& many) {
  return str(count) + " " + (count == 1 ? one : many);
}

// "A", "A and B", "A, B and C".
std::string listed(const std::vector<std::string>& parts) {
  std::string text;
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += i + 1 == parts.size() ? " and " : ", ";
    text += parts[i];
  }
  return text;
}

// "1 to 4" for a run of consecutive numbers, otherwise "1, 3 and 4".
std::string numbers(const std::vector<int>& list) {
  bool consecutive = list.size() > 2;
  for (std::size_t i = 1; i < list.size(); ++i) {
    consecutive = consecutive && list[i] == list[i - 1] + 1;
  }
  if (consecutive) return str(list.front()) + " to " + str(list.back());
  std::vector<std::string> parts;
  for (const int number : list) parts.push_back(str(number));
  return listed(parts);
}

std::string htmlEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') escaped += "&amp;";
    else if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return escaped;
}

// ---- The examples ----------------------------------------------------------------------

struct Item {
  std::int64_t a = 0;
  std::int64_t b = 0;
};

struct Sample {
  std::string input;   // the test's bytes
  std::string answer;  // the reference's answer's bytes
  std::int64_t budget = 0;
  std::int64_t target = 0;
  std::vector<Item> items;
  std::int64_t answerValue = 0;
};

// The numbers of a sample test; the build has validated it already.
Sample readSample(const std::filesystem::path& inputFile, const std::filesystem::path& answerFile) {
  Sample sample;
  sample.input = readText(inputFile);
  sample.answer = readText(answerFile);
  std::istringstream in(sample.input);
  std::int64_t count = 0;
  if (!(in >> count >> sample.budget >> sample.target) || count < 1) {
    throw Failure(inputFile.string() + ": not a test");
  }
  // Every item is named in the example's note, which must stay a short one.
  constexpr std::int64_t mostItemsInANote = 12;
  if (count > mostItemsInANote) {
    throw Failure(inputFile.string() + ": a sample of more than " + str(mostItemsInANote) +
                  " items would need a note of another kind than statement_fill writes");
  }
  for (std::int64_t i = 0; i < count; ++i) {
    Item item;
    if (!(in >> item.a >> item.b)) throw Failure(inputFile.string() + ": not a test");
    sample.items.push_back(item);
  }
  std::istringstream answer(sample.answer);
  if (!(answer >> sample.answerValue)) throw Failure(answerFile.string() + ": not an answer");
  return sample;
}

constexpr std::int64_t never = -1;

// The least number of units that brings an item to the target, as the legend defines it.
std::int64_t unitsNeeded(const Item& item, std::int64_t target) {
  if (item.a >= target) return 0;
  if (item.b == 0) return never;
  return (target - item.a + item.b - 1) / item.b;
}

// A note that explains the answer from the definitions alone: what each item needs, one
// way of spending the budget that reaches the answer, and why no more items can make it.
// It says nothing about how such a way is found.
std::string exampleNote(const Sample& s, int number) {
  const std::int64_t k = s.target;
  const std::int64_t count = static_cast<std::int64_t>(s.items.size());
  std::vector<std::string> needs;
  std::vector<std::pair<std::int64_t, std::size_t>> reachable;  // (units, item index)
  for (std::size_t i = 0; i < s.items.size(); ++i) {
    const Item& item = s.items[i];
    const std::string name = "item " + str(static_cast<std::int64_t>(i) + 1);
    const std::string sub = "_" + str(static_cast<std::int64_t>(i) + 1);
    const std::int64_t units = unitsNeeded(item, k);
    if (units == never) {
      needs.push_back(name + " can never reach the target, as $a" + sub + " = " + str(item.a) +
                      " < " + str(k) + "$ and $b" + sub + " = 0$");
      continue;
    }
    reachable.push_back({units, i});
    if (units == 0) {
      needs.push_back(name + " has reached it already, as $a" + sub + " = " + str(item.a) +
                      " \\ge " + str(k) + "$");
    } else {
      needs.push_back(name + " needs $\\ceildiv{" + str(k) + " - " + str(item.a) + "}{" +
                      str(item.b) + "} = " + str(units) + "$ " +
                      (units == 1 ? "unit" : "units"));
    }
  }

  // The most items the budget can bring to the target: the answer, worked out here only to
  // be checked against the reference's and to name one way of spending that reaches it.
  std::vector<std::pair<std::int64_t, std::size_t>> byUnits = reachable;
  std::stable_sort(byUnits.begin(), byUnits.end());
  std::size_t most = 0;
  std::int64_t spent = 0;
  while (most < byUnits.size() && spent + byUnits[most].first <= s.budget) {
    spent += byUnits[most].first;
    ++most;
  }
  if (static_cast<std::int64_t>(most) != s.answerValue) {
    throw Failure("example " + str(number) + ": the reference answers " + str(s.answerValue) +
                  ", but the legend gives " + str(static_cast<std::int64_t>(most)));
  }
  std::vector<std::size_t> chosen;
  for (std::size_t i = 0; i < most; ++i) chosen.push_back(byUnits[i].second);
  std::sort(chosen.begin(), chosen.end());

  std::string note = listed(needs) + ".";
  note[0] = 'I';

  if (most == 0) {
    note += reachable.empty()
                ? " No item can reach the target, so the answer is $0$."
                : " Each item that can reach the target needs more than the $C = " +
                      str(s.budget) + "$ units of the budget, so the answer is $0$.";
    return note;
  }

  // The items reached: those the spending lifts, and those at the target already.
  std::vector<std::string> spending;
  std::vector<std::string> lifted;
  std::vector<std::string> there;
  std::string sum;
  for (const std::size_t i : chosen) {
    const std::int64_t units = unitsNeeded(s.items[i], k);
    const std::string index = str(static_cast<std::int64_t>(i) + 1);
    if (units == 0) {
      there.push_back(index);
      continue;
    }
    spending.push_back("$x_" + index + " = " + str(units) + "$");
    lifted.push_back(index);
    sum += (sum.empty() ? "" : " + ") + str(units);
  }
  const auto items = [&](const std::vector<std::string>& indices) {
    if (static_cast<std::int64_t>(indices.size()) == count && count > 1) return "all " + str(count) + " items";
    return (indices.size() == 1 ? "item " : "items ") + listed(indices);
  };
  if (spending.empty()) {
    note += " Without spending anything, " + items(there) + (there.size() == 1 ? " is" : " are") +
            " at the target";
  } else {
    if (lifted.size() > 1) sum += " = " + str(spent);
    note += " Spending " + listed(spending) + (spent == 1 ? " unit" : " units") + ", $" + sum +
            " \\le " + str(s.budget) + "$ in all, brings " + items(lifted) + " to the target";
    if (!there.empty()) {
      note += ", where " + items(there) + (there.size() == 1 ? " is" : " are") + " already";
    }
  }
  if (static_cast<std::int64_t>(most) == count) {
    note += ", so the answer is $" + str(count) + "$";
  } else if (most == reachable.size()) {
    note += "; no other item can reach it, so the answer is $" + str(static_cast<std::int64_t>(most)) +
            "$";
  } else {
    note += "; any " + str(static_cast<std::int64_t>(most) + 1) +
            " of the items that can reach it need more than $" + str(s.budget) +
            "$ units together, so the answer is $" + str(static_cast<std::int64_t>(most)) + "$";
  }
  if (spent < s.budget) {
    const std::int64_t left = s.budget - spent;
    note += " (" + plural(left, "unit stays", "units stay") + " unspent)";
  }
  return note + ".";
}

std::string examples(const std::vector<Sample>& samples, const std::string& inputFile,
                     const std::string& outputFile) {
  std::string text;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::string n = str(static_cast<std::int64_t>(i) + 1);
    text += "::: {.example #example-" + n + "}\n";
    text += "### Example " + n + "\n\n";
    // Raw HTML, so that each <pre> holds the file's bytes exactly, final newline included.
    text += "```{=html}\n<table class=\"sample\">\n<thead><tr><th>" + htmlEscaped(inputFile) +
            "</th><th>" + htmlEscaped(outputFile) + "</th></tr></thead>\n<tbody><tr><td><pre id=\"example-" +
            n + "-input\">" + htmlEscaped(samples[i].input) + "</pre></td><td><pre id=\"example-" +
            n + "-output\">" + htmlEscaped(samples[i].answer) +
            "</pre></td></tr></tbody>\n</table>\n```\n\n";
    text += "::: {.note}\n" + exampleNote(samples[i], static_cast<int>(i) + 1) + "\n:::\n:::\n\n";
  }
  return text;
}

// ---- The subtasks ----------------------------------------------------------------------

// The valuer's rule, in the words the statement uses for it: a group's points only when
// every test passed, dependent groups only above the threshold. Refuses what the words
// would not describe.
void checkScoringWords(std::size_t groupCount) {
  const dak::valuer::TestSet set = dak::valuer::makeProblemTestSet();
  if (set.groups.size() != groupCount) throw Failure("the valuer's groups left the test plan");
  for (const dak::valuer::TestGroup& group : set.groups) {
    if (group.kind != dak::valuer::AllOrNothing) {
      throw Failure("a valuer group no longer gives its points only when all its tests pass; "
                    "statement.md's Scoring section says so");
    }
  }
  if (set.dependentScoring == 0) {
    throw Failure("the valuer never scores its dependent groups; statement_fill's rule says it does");
  }
}

struct Subtasks {
  std::string table;
  std::string rule;
};

Subtasks subtasks(std::size_t sampleCount) {
  const dak::jury::TestPlan& plan = dak::jury::testPlan();
  checkScoringWords(plan.groups.size());
  Subtasks out;
  out.table = "| Subtask | Points | Constraints |\n|:-:|:-:|:---|\n";
  std::vector<int> independent;
  std::vector<int> dependent;
  for (const dak::jury::Group& group : plan.groups) {
    std::vector<std::string> constraints;
    if (group.first == 1 && group.last == static_cast<int>(sampleCount)) {
      constraints.push_back("the examples below");
    } else {
      if (group.maxItems < dak::jury::itemsRange.high) {
        constraints.push_back("$N \\le " + str(group.maxItems) + "$");
      }
      if (group.minGain > dak::jury::gainRange.low) {
        constraints.push_back("$b_i \\ge " + str(group.minGain) + "$ for every item $i$");
      }
    }
    if (constraints.empty()) constraints.push_back("none");
    std::string joined;
    for (const std::string& c : constraints) joined += (joined.empty() ? "" : ", ") + c;
    out.table += "| " + str(group.number) + " | " + str(group.points) + " | " + joined + " |\n";
    (group.dependent ? dependent : independent).push_back(group.number);
  }
  if (!dependent.empty()) {
    out.rule = std::string(dependent.size() == 1 ? "Subtask " : "Subtasks ") + numbers(dependent) +
               (dependent.size() == 1 ? " is" : " are") + " scored only when " +
               (independent.size() == 1 ? "subtask " : "subtasks ") + numbers(independent) +
               " have earned at least " + plural(plan.threshold, "point", "points") +
               (independent.size() == 1 ? "." : " together.");
    if (independent.size() == 1) out.rule.replace(out.rule.find(" have "), 6, " has ");
  }
  return out;
}

// ---- The placeholders ------------------------------------------------------------------

std::string withoutComments(std::string text) {
  for (std::size_t start; (start = text.find("<!--")) != std::string::npos;) {
    const std::size_t end = text.find("-->", start);
    if (end == std::string::npos) throw Failure("a comment that is never closed");
    std::size_t stop = end + 3;
    if (stop < text.size() && text[stop] == '\n') ++stop;
    text.erase(start, stop - start);
  }
  return text;
}

std::string filled(const std::string& source, const std::map<std::string, std::string>& values) {
  std::string out;
  std::set<std::string> used;
  std::size_t pos = 0;
  for (std::size_t open; (open = source.find("{{", pos)) != std::string::npos;) {
    const std::size_t close = source.find("}}", open);
    if (close == std::string::npos) throw Failure("a placeholder that is never closed");
    const std::string name = source.substr(open + 2, close - open - 2);
    const auto value = values.find(name);
    if (value == values.end()) throw Failure("unknown placeholder {{" + name + "}}");
    used.insert(name);
    out += source.substr(pos, open - pos) + value->second;
    pos = close + 2;
  }
  out += source.substr(pos);
  for (const auto& [name, value] : values) {
    if (used.count(name) == 0) {
      throw Failure("the statement no longer shows {{" + name + "}}");
    }
  }
  return out;
}

// "1 second", "2 seconds", "1.5 seconds".
std::string seconds(double limit) {
  if (!(limit > 0)) throw Failure("the time limit is not a positive number of seconds");
  std::ostringstream text;
  text << limit;
  return text.str() + (limit == 1 ? " second" : " seconds");
}

std::string mebibytes(long long bytes) {
  constexpr long long mebibyte = 1LL << 20;
  if (bytes <= 0 || bytes % mebibyte != 0) {
    throw Failure("the memory limit is not a whole number of MiB");
  }
  return std::to_string(bytes / mebibyte) + " MiB";
}

void addRange(std::map<std::string, std::string>& values, const std::string& name,
              const Range& range) {
  values[name + "_min"] = str(range.low);
  values[name + "_max"] = str(range.high);
}

int run(int argc, char** argv) {
  dak::jury::CommandLine commandLine(
      "statement_fill",
      "Fills the placeholders {{name}} of the statement's SOURCE with the package's own "
      "numbers and the samples' examples, and writes the result into OUTPUT.");
  std::string source;
  std::string output;
  std::vector<std::pair<std::string, std::string>> sampleFiles;
  commandLine.app.add_option("SOURCE", source, "the statement's Markdown source")->required();
  commandLine.app.add_option("OUTPUT", output, "the filled Markdown to write")->required();
  commandLine.app.add_option("--sample", sampleFiles, "a sample test and its answer, in order")
      ->type_name("INPUT ANSWER")
      ->allow_extra_args(false);
  commandLine.parse(argc, argv);
  std::vector<Sample> samples;
  for (const auto& [input, answer] : sampleFiles) samples.push_back(readSample(input, answer));

  namespace serve = dak::jury::serve;
  std::map<std::string, std::string> values;
  values["short_name"] = serve::shortName;
  values["input_file"] = serve::inputFile;
  values["output_file"] = serve::outputFile;
  values["time_limit"] = seconds(serve::timeLimitSeconds);
  values["memory_limit"] = mebibytes(serve::memoryBytes);

  addRange(values, "N", dak::jury::itemsRange);
  addRange(values, "C", dak::jury::budgetRange);
  addRange(values, "K", dak::jury::targetRange);
  addRange(values, "a", dak::jury::startRange);
  addRange(values, "b", dak::jury::gainRange);

  const dak::jury::Group& sampleGroup = dak::jury::testPlan().groups.front();
  if (samples.empty() || sampleGroup.first != 1 ||
      sampleGroup.last != static_cast<int>(samples.size())) {
    throw Failure("the samples given are not the tests of the first group, 1 to " +
                  str(sampleGroup.last) + " (statement/CMakeLists.txt names them)");
  }
  const Subtasks groups = subtasks(samples.size());
  values["subtasks"] = groups.table;
  values["subtask_rule"] = groups.rule;
  values["examples"] = examples(samples, values["input_file"], values["output_file"]);

  const std::string text = filled(withoutComments(readText(source)), values);
  dak::jury::writeWholeFile(output, text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "statement_fill: %s\n", error.what());
    return 1;
  }
}
