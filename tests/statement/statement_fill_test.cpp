// statement_fill, the step that puts the package's numbers into the statement: it fills
// every placeholder, refuses a source that drops one or names an unknown one, writes each
// example's note from the sample itself, and refuses a sample whose answer the note
// could not explain. The samples here are the test's own, so that the package's may
// change freely; the ranges and subtasks are the package's, compiled in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "problem_limits.h"
#include "program_run.h"
#include "serve_cfg.h"
#include "test_plan.h"

namespace {

using dak::testing::readFile;
using dak::testing::runProgram;
using dak::testing::ScratchDir;

// Each test gets a fresh fixture object, so the samples and source that one test rewrites in its
// own scratch directory don't carry over to the next. A test arranges files with write, runs the
// program through fill, then checks either the outcome's exit status and error text or the text
// that output reads back.
class StatementFillTest : public testing::Test {
 protected:
  // The body runs after source_ and dir_ are initialised, so write can already use dir_ although
  // it is declared last.
  StatementFillTest() {
    write("one", "3 10 10\n4 3\n0 3\n9 0\n", "2\n");
    // Items already there, and a budget too small for every item that can reach it.
    write("two", "4 5 10\n12 0\n0 2\n7 1\n0 1\n", "2\n");
  }

  // Writing a name again replaces that sample, which is how a test swaps the answer of a sample
  // made by the constructor.
  void write(const std::string& name, const std::string& input, const std::string& answer) const {
    dir_.write(name + ".dat", input);
    dir_.write(name + ".ans", answer);
  }

  // Runs statement_fill on `source` with as many samples as the first group has tests,
  // taken in turn from `names`.
  dak::testing::Outcome fill(const std::string& source,
                             const std::vector<std::string>& names = {"one", "two"},
                             int count = dak::jury::testPlan().groups.front().last) const {
    // Source, samples and result are bare file names, so they depend on the run being given the
    // scratch directory's path.
    dir_.write("source.md", source);
    std::vector<std::string> args{"source.md", "out.md"};
    for (int i = 0; i < count; ++i) {
      // With the two default names, example 1 is "one", example 2 is "two", and a third would be
      // "one" again. The list must not be empty, since its size is the divisor.
      const std::string& name = names[static_cast<std::size_t>(i) % names.size()];
      args.insert(args.end(), {"--sample", name + ".dat", name + ".ans"});
    }
    return runProgram(STATEMENT_FILL_PATH, args, dir_.path());
  }
  // Reads what out.md holds at the moment of the call, so check it before the next successful fill
  // replaces it. A missing file gives an empty string, which fails the searches for expected text.
  std::string output() const { return dir_.read("out.md").value_or(""); }

  const std::string source_ = readFile(STATEMENT_SOURCE);

 private:
  ScratchDir dir_;
};

// Built by appending: g++ 12 warns falsely (-Wrestrict) on a chain of + that starts with a literal.
std::string range(const std::string& name, const dak::jury::Range& limits) {
  // For name "N" and limits 1 and 5 this gives $1 \le N \le 5$, with single backslashes as in the
  // TeX source.
  std::string text = "$";
  text += std::to_string(limits.low);
  text += " \\le ";
  text += name;
  text += " \\le ";
  text += std::to_string(limits.high);
  text += "$";
  return text;
}

// A fact as statement.md marks it: [VALUE]{#id ...}.
std::string fact(const std::string& value, const std::string& id) {
  // The brace is left open on purpose, so the search matches whatever attributes follow the id.
  std::string text = "[";
  text += value;
  text += "]{#";
  text += id;
  return text;
}

TEST_F(StatementFillTest, FillsEveryPlaceholderAndDropsTheComments) {
  const auto outcome = fill(source_);
  ASSERT_EQ(outcome.exitStatus, 0) << outcome.err;
  const std::string out = output();
  // Finds a leftover placeholder of any name, so a new one needs no line of its own here.
  EXPECT_EQ(out.find("{{"), std::string::npos);
  EXPECT_EQ(out.find("<!--"), std::string::npos);
  EXPECT_NE(out.find(" second"), std::string::npos);
  // Shifting right by 20 bits divides by 1048576, turning bytes into whole MiB: 268435456 gives
  // 256.
  EXPECT_NE(out.find(fact(std::to_string(dak::jury::serve::memoryBytes >> 20) + " MiB", "memory-limit")),
            std::string::npos);
  EXPECT_NE(out.find(fact(dak::jury::serve::inputFile, "input-file")), std::string::npos);
  EXPECT_NE(out.find(fact(dak::jury::serve::outputFile, "output-file")), std::string::npos);
  EXPECT_NE(out.find(range("N", dak::jury::itemsRange)), std::string::npos);
  EXPECT_NE(out.find(range("C", dak::jury::budgetRange)), std::string::npos);
  EXPECT_NE(out.find(range("K", dak::jury::targetRange)), std::string::npos);
  EXPECT_NE(out.find(range("a_i", dak::jury::startRange)), std::string::npos);
  EXPECT_NE(out.find(range("b_i", dak::jury::gainRange)), std::string::npos);
  for (const dak::jury::Group& group : dak::jury::testPlan().groups) {
    // Only the first two cells of the row are matched; the constraints that follow them are not
    // checked here.
    EXPECT_NE(out.find("| " + std::to_string(group.number) + " | " + std::to_string(group.points) + " | "),
              std::string::npos)
        << group.number;
  }
  EXPECT_NE(out.find("<pre id=\"example-1-input\">3 10 10\n4 3\n0 3\n9 0\n</pre>"), std::string::npos);
  EXPECT_NE(out.find("<pre id=\"example-2-output\">2\n</pre>"), std::string::npos);
}

TEST_F(StatementFillTest, WritesEachNoteFromItsSample) {
  ASSERT_EQ(fill(source_).exitStatus, 0);
  const std::string out = output();
  EXPECT_NE(out.find("Item 1 needs $\\ceildiv{10 - 4}{3} = 2$ units, item 2 needs "
                     "$\\ceildiv{10 - 0}{3} = 4$ units and item 3 can never reach the target, "
                     "as $a_3 = 9 < 10$ and $b_3 = 0$. Spending $x_1 = 2$ and $x_2 = 4$ units, "
                     "$2 + 4 = 6 \\le 10$ in all, brings items 1 and 2 to the target; no other "
                     "item can reach it, so the answer is $2$ (4 units stay unspent)."),
            std::string::npos)
      << out;
  // The costs are 0, 5, 3 and 10. The cheapest two take 0 + 3 = 3 of the 5 units; adding the 5
  // would make 8, so the answer is 2 with 2 units left.
  EXPECT_NE(out.find("Item 1 has reached it already, as $a_1 = 12 \\ge 10$, item 2 needs "
                     "$\\ceildiv{10 - 0}{2} = 5$ units, item 3 needs $\\ceildiv{10 - 7}{1} = 3$ "
                     "units and item 4 needs $\\ceildiv{10 - 0}{1} = 10$ units. Spending "
                     "$x_3 = 3$ units, $3 \\le 5$ in all, brings item 3 to the target, where item 1 is "
                     "already; any 3 of the items that can reach it need more than $5$ units together, "
                     "so the answer is $2$ (2 units stay unspent)."),
            std::string::npos)
      << out;
}

TEST_F(StatementFillTest, WritesNotesForEveryKindOfAnswer) {
  // Costs 2 and 1 fit in 7 and leave 4. In "none" the only reachable item costs 3 against a budget
  // of 1. In "free" both items start at 5 or above, so the single unit is left, which also
  // exercises the singular wording.
  write("all", "2 7 5\n1 2\n0 5\n", "2\n");
  write("none", "2 1 5\n1 0\n0 2\n", "0\n");
  write("free", "2 1 5\n5 0\n9 9\n", "2\n");
  ASSERT_EQ(fill(source_, {"all", "none", "free"}, 3).exitStatus, 1);  // one too many samples
  ASSERT_EQ(fill(source_, {"all", "none"}).exitStatus, 0);
  EXPECT_NE(output().find("Spending $x_1 = 2$ and $x_2 = 1$ units, $2 + 1 = 3 \\le 7$ in all, "
                          "brings all 2 items to the target, so the answer is $2$ (4 units stay unspent)."),
            std::string::npos)
      << output();
  EXPECT_NE(output().find("Item 1 can never reach the target, as $a_1 = 1 < 5$ and $b_1 = 0$ and item 2 "
                          "needs $\\ceildiv{5 - 0}{2} = 3$ units. Each item that can reach the target "
                          "needs more than the $C = 1$ units of the budget, so the answer is $0$."),
            std::string::npos)
      << output();
  // With one name in the list, every example is made from this sample.
  ASSERT_EQ(fill(source_, {"free"}).exitStatus, 0);
  EXPECT_NE(output().find("Without spending anything, all 2 items are at the target, so the answer is "
                          "$2$ (1 unit stays unspent)."),
            std::string::npos)
      << output();
}

TEST_F(StatementFillTest, RefusesAnAnswerTheNoteCannotExplain) {
  // The input is unchanged: costs 2 and 4 fit in 10 and the third item can never arrive, so only
  // the answer of 3 is wrong.
  write("one", "3 10 10\n4 3\n0 3\n9 0\n", "3\n");
  const auto outcome = fill(source_);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "statement_fill: example 1: the reference answers 3, but the legend gives 2\n");
}

TEST_F(StatementFillTest, RefusesASourceThatDropsANumber) {
  std::string source = source_;
  const std::string limit = "\\le {{b_max}}";
  // The statement source must contain this exact text. If it is reworded, find returns npos and
  // erase throws std::out_of_range, failing the test.
  source.erase(source.find(limit), limit.size());
  const auto outcome = fill(source);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "statement_fill: the statement no longer shows {{b_max}}\n");
}

TEST_F(StatementFillTest, RefusesAnUnknownPlaceholder) {
  // The rest of the source stays complete, so the unknown name is the only reason to refuse it.
  const auto outcome = fill(source_ + "\nAt most {{c_max}} units.\n");
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "statement_fill: unknown placeholder {{c_max}}\n");
}

TEST_F(StatementFillTest, RefusesSamplesThatAreNotTheFirstGroup) {
  const int samples = dak::jury::testPlan().groups.front().last;
  // One sample too few; the run with three samples in WritesNotesForEveryKindOfAnswer covers one
  // too many.
  const auto outcome = fill(source_, {"one"}, samples - 1);
  EXPECT_EQ(outcome.exitStatus, 1);
  EXPECT_EQ(outcome.err, "statement_fill: the samples given are not the tests of the first group, 1 to " +
                             std::to_string(samples) + " (statement/CMakeLists.txt names them)\n");
}

}  // namespace
