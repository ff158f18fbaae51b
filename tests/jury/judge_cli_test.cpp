// The judge program on a small test set of its own: the table, the comparison with the
// declarations and the exit status, and its refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "program_run.h"
#include "table_rows.h"

namespace {

using dak::testing::runProgram;
using dak::testing::ScratchDir;
using dak::testing::tableRow;

// 54 copies of the first worked example, whose answer is 2.
void writeSmallTests(const ScratchDir& dir) { dir.writeTests(54, "3 10 10\n4 3\n0 3\n9 0\n", "2\n"); }

// A sanitized build's own programs cannot start under a memory limit, so these runs have
// none; the limit itself is covered by the run tests.
std::vector<std::string> judgeArgs(const std::string& expected) {
  // Both programs are declared by their file names, so the expectations here speak of dak_kq and
  // jury_fixture_wrong. The relative names are resolved in the scratch directory the judge is
  // started in. The programs come last and the wrong one at the very end: tests put further
  // options in at the front and drop the wrong program with pop_back.
  return {"--tests", "tests", "--expected", expected, "--memory-limit", "0", "--jobs", "2",
          DAK_KQ_PATH, JURY_FIXTURE_WRONG_PATH};
}

// A full judging with two declared solutions, one right and one always wrong. It checks the table
// row by row, then the bounds, the conclusion and the heading.
TEST(JudgeCliTest, PrintsTheTableAndAcceptsMatchingDeclarations) {
  const ScratchDir dir;
  writeSmallTests(dir);
  // The star stands for a group whose outcome is left open, so the last group of the wrong program
  // may end in any way. Its total of 0 is still compared.
  dir.write("expected.txt", "dak_kq 100 OK OK OK OK OK OK\njury_fixture_wrong 0 WA WA WA WA WA *\n");
  const auto outcome = runProgram(JUDGE_PATH, judgeArgs("expected.txt"), dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.out;
  const std::string reference = tableRow(outcome.out, "dak_kq");
  // The row is checked only up to the total, 0 for the examples and five times 20, because the
  // measured times after it change from run to run.
  EXPECT_TRUE(dak::testing::startsWith(reference, "dak_kq OK 0 OK 20 OK 20 OK 20 OK 20 OK 20 100 "))
      << outcome.out;
  EXPECT_TRUE(dak::testing::endsWith(reference, " - as declared")) << outcome.out;
  // This row can be compared whole: no run was accepted, so it has a dash where the reference has
  // a measured time. Groups 5 and 6 show a dash instead of 0 points, since they count only once
  // the earlier groups have earned enough.
  EXPECT_EQ(tableRow(outcome.out, "jury_fixture_wrong"),
            "jury_fixture_wrong WA 2/2 0 WA 8/8 0 WA 14/14 0 WA 6/6 0 WA 14/14 - WA 10/10 - 0 - - "
            "as declared");
  // The bounds the tests reach come last before the conclusion: here few, since every test
  // is the same, and the 14 of group 5, which holds b >= 1, are not valid.
  EXPECT_NE(outcome.out.find(
                "\nbounds: the tests reach 2 of the 10 limits of the problem, the groups 11 of "
                "their 60; NOT reached: all tests (N = 1, 1000000; C = 1, 1000000000; K = 1, "
                "1000000000; a = 1000000000; b = 1000000000), group 1 (N = 1; C = 1, "),
            std::string::npos)
      << outcome.out;
  // One search text spans both lines, so it also demands that the conclusion follows the bounds
  // directly. The 14 tests left out are the whole of group 5.
  EXPECT_NE(outcome.out.find("; 14 tests that are not valid are left out\n"
                             "every declared solution scored as declared\n"),
            std::string::npos)
      << outcome.out;
  // The heading is the first line of the output. Should there be no line break at all, find gives
  // npos and substr takes the whole text, which then shows up in the failure message.
  const std::string heading = outcome.out.substr(0, outcome.out.find('\n'));
  EXPECT_TRUE(dak::testing::endsWith(heading, "; 54 tests; 2 jobs; isolated runs; memory by address "
                                              "space, ML when a retry with 4x succeeds or exceeds the limit"))
      << heading;
}

// The same judging with isolation turned off: the heading has to say so, so that a table made this
// way is not taken for an isolated one.
TEST(JudgeCliTest, SaysWhenTheRunsAreNotIsolated) {
  const ScratchDir dir;
  writeSmallTests(dir);
  dir.write("expected.txt", "dak_kq 100 OK OK OK OK OK OK\n");
  auto args = judgeArgs("expected.txt");
  // At the front, the option cannot be mistaken for one of the programs. The next line drops the
  // wrong program, which leaves dak_kq as the single solution to judge.
  args.insert(args.begin(), "--no-isolation");
  args.pop_back();
  const auto outcome = runProgram(JUDGE_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.out;
  EXPECT_TRUE(dak::testing::endsWith(outcome.out.substr(0, outcome.out.find('\n')),
                                     "; 54 tests; 2 jobs; runs NOT isolated (--no-isolation)"));
}

// The reference is declared as a slow solution would be, so three things differ: the total and two
// groups. Exit status 1 stands for differences found, while the refusals below give 2.
TEST(JudgeCliTest, NamesEveryDifferenceAndFails) {
  const ScratchDir dir;
  writeSmallTests(dir);
  dir.write("expected.txt", "dak_kq 60 OK OK OK OK TL TL\n");
  const auto outcome = runProgram(JUDGE_PATH, judgeArgs("expected.txt"), dir.path());
  EXPECT_EQ(outcome.exitStatus, 1);
  // The search text holds the four lines in one piece, so it fixes their order, the total before
  // the groups, and the count. Groups are numbered from 1, the examples being group 1, so the
  // fifth and sixth outcomes are groups 5 and 6.
  EXPECT_NE(outcome.out.find("DIFFERS: dak_kq: total: declared 60, the valuer gave 100\n"
                             "DIFFERS: dak_kq: group 5: declared TL, got every test passed\n"
                             "DIFFERS: dak_kq: group 6: declared TL, got every test passed\n"
                             "3 differences\n"),
            std::string::npos)
      << outcome.out;
  // A solution without a declaration is still judged and shown, but is not one of the differences:
  // the count above stays at 3.
  EXPECT_TRUE(dak::testing::endsWith(tableRow(outcome.out, "jury_fixture_wrong"), " not declared"));
}

// With --time-limits the runs go on to 5 times the limit, and the limits that keep every
// margin follow the margins; with no run out of time they have no upper end.
TEST(JudgeCliTest, TellsTheTimeLimitsThatKeepEveryMargin) {
  const ScratchDir dir;
  writeSmallTests(dir);
  dir.write("expected.txt", "dak_kq 100 OK OK OK OK OK OK\n");
  auto args = judgeArgs("expected.txt");
  // The limit is stated here, so the figures expected below do not depend on the judge's default:
  // 5 times 1 s gives the 5.000 s at which a run is stopped.
  args.insert(args.begin(), {"--time-limits", "--time-limit", "1"});
  const auto outcome = runProgram(JUDGE_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.out << outcome.err;
  EXPECT_TRUE(dak::testing::startsWith(
      outcome.out, "time limit 1.000 s of CPU; a run is stopped at 5.00x (5.000 s of CPU) or "
                   "after 22 s of real time;"))
      << outcome.out;
  // The later searches start from this position, so a similar text earlier in the output cannot
  // satisfy them. The text ends just before the first measured number, which is not predictable.
  const std::size_t block = outcome.out.find(
      "\ntime limits that keep every margin (time-limit runs measured up to 5.00x the time "
      "limit):\n  above ");
  // An assertion, not an expectation: from npos the later searches could find nothing and would
  // only repeat this failure.
  ASSERT_NE(block, std::string::npos) << outcome.out;
  EXPECT_NE(outcome.out.find(": twice the slowest accepted run (dak_kq, test ", block), std::string::npos);
  // The wrong program answers wrongly but in time, so it gives no upper end either. Although it is
  // not declared, the exit status remains 0.
  EXPECT_NE(outcome.out.find("\n  no time-limit run bounds them from above\n  serve.cfg's time limit ",
                             block),
            std::string::npos);
  // 1000 holds as long as twice the slowest accepted run stays below 1 s, so this part can be
  // compared exactly despite the measured times.
  EXPECT_NE(outcome.out.find("\n  suggested: time_limit_millis = 1000\nbounds: ", block),
            std::string::npos)
      << outcome.out;
}

// The names in a directory, sorted.
std::vector<std::string> listing(const std::filesystem::path& dir) {
  // Only the directory's own entries are listed, not what lies deeper: the whole test set appears
  // as the one name "tests".
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  // A directory iterator gives its entries in no specified order, so without sorting the
  // comparisons with a fixed list could fail by chance.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(JudgeCliTest, WritesTheReportAfterTheTableAndNamesIt) {
  const ScratchDir dir;
  writeSmallTests(dir);
  dir.write("expected.txt", "dak_kq 100 OK OK OK OK OK OK\n");
  // An older report is already in place, so the test also shows that a successful judging replaces
  // it.
  dir.write("report.html", "the last report");
  auto args = judgeArgs("expected.txt");
  args.insert(args.begin(), {"--report", "report.html"});
  const auto outcome = runProgram(JUDGE_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0) << outcome.out << outcome.err;
  EXPECT_TRUE(dak::testing::endsWith(
      outcome.out, "\nevery declared solution scored as declared\nreport: report.html\n"))
      << outcome.out;
  EXPECT_TRUE(dak::testing::startsWith(*dir.read("report.html"), "<!DOCTYPE html>\n"));
  // The exact listing shows that the judge leaves no other file beside the report, such as a
  // half-written one.
  EXPECT_EQ(listing(dir.path()), (std::vector<std::string>{"expected.txt", "report.html", "tests"}));
}

TEST(JudgeCliTest, RefusesAReportItCannotWriteBeforeAnyRun) {
  const ScratchDir dir;
  writeSmallTests(dir);
  // A plain file where the report's path needs a directory makes the system answer "Not a
  // directory", whoever runs the test, root included.
  dir.write("plain", "a file, not a directory");
  // No file none.txt is written, yet the one error expected below is about the report: its path
  // has to be tried before the declarations are missed.
  auto args = judgeArgs("none.txt");
  args.insert(args.begin(), {"--report", "plain/report.html"});
  const auto outcome = runProgram(JUDGE_PATH, args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, "judge: cannot write the report plain/report.html: Not a directory\n");
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(*dir.read("plain"), "a file, not a directory");
}

TEST(JudgeCliTest, KeepsTheLastReportWhenTheJudgingFails) {
  const ScratchDir dir;
  dir.write("report.html", "the last report");
  // The arguments are written out here because judgeArgs names a test set that exists. The
  // report's path is a good one, so the judging gets past it and fails on the missing tests.
  const auto outcome =
      runProgram(JUDGE_PATH, {"--tests", "none", "--report", "report.html", DAK_KQ_PATH}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  EXPECT_EQ(outcome.err, "judge: no none/001.dat (generate the tests first: see the README)\n");
  // Nothing new may remain after the failure, and the next line checks that the old report's text
  // was not emptied or overwritten.
  EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"report.html"});
  EXPECT_EQ(*dir.read("report.html"), "the last report");
}

// One command line the judge must turn down before it prints anything on standard output.
struct Refusal {
  // Also the last part of the test's name, so it must be unique in the suite and made of letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> args;
  const char* error;  // the first line on standard error
  const char* program = nullptr;  // the text of an executable file "program", if any
};

// GoogleTest finds this function by the argument's type and prints the case by its name. Without
// it a failure would show the raw bytes of the struct.
void PrintTo(const Refusal& c, std::ostream* os) { *os << c.name; }

class JudgeRefusesTest : public testing::TestWithParam<Refusal> {};

TEST_P(JudgeRefusesTest, ExplainsWhy) {
  const ScratchDir dir;
  if (GetParam().program != nullptr) {
    dir.write("program", GetParam().program);
    // This replaces the whole mode: the owner may do everything, others may read and execute. The
    // file counts as executable, so the refusal comes from its content and not from its
    // permissions.
    std::filesystem::permissions(dir.path() / "program", std::filesystem::perms::owner_all |
                                                             std::filesystem::perms::others_exec |
                                                             std::filesystem::perms::others_read);
  }
  const auto outcome = runProgram(JUDGE_PATH, GetParam().args, dir.path());
  EXPECT_EQ(outcome.exitStatus, 2);
  // Only the first line is compared, so further lines of help after a bad command line do not
  // matter.
  EXPECT_EQ(outcome.err.substr(0, outcome.err.find('\n')), GetParam().error);
  EXPECT_EQ(outcome.out, "");
}

// Numbers are refused for their form as well as their size: 1e3 is 1000 and lies within 1 to 1024,
// and 1e-1 is 0.1 and lies above 0, yet both are turned down. The cases with a program text write
// it to the file "program" and then name that file as the solution.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, JudgeRefusesTest,
    testing::Values(
        Refusal{"UnknownOption", {"--fast", "1"},
                "judge: The following argument was not expected: --fast"},
        Refusal{"MissingValue", {"--jobs"}, "judge: --jobs: 1 required N missing"},
        Refusal{"JobsNotWhole", {"--jobs", "2.5"},
                "judge: --jobs needs a whole number from 1 to 1024, not 2.5"},
        Refusal{"JobsWithExponent", {"--jobs", "1e3"},
                "judge: --jobs needs a whole number from 1 to 1024, not 1e3"},
        Refusal{"BadTimeLimit", {"--time-limit", "0"},
                "judge: --time-limit needs a number of seconds above 0 and at most 1000000, not 0"},
        Refusal{"TimeLimitWithExponent", {"--time-limit", "1e-1"},
                "judge: --time-limit needs a number of seconds above 0 and at most 1000000, not 1e-1"},
        Refusal{"NotAProgram", {"nothing-here"}, "judge: not an executable program: nothing-here"},
        Refusal{"Directory", {"."}, "judge: not a regular file: ."},
        Refusal{"ScriptOutsideUsr", {"program"},
                "judge: a script whose interpreter is not in the system directories a run sees "
                "(/usr/bin, /usr/lib, ...): program (#!/tmp/x)",
                "#!/tmp/x\n"},
        Refusal{"ScriptThroughEnv", {"program"},
                "judge: a script started through env, which would have to start its interpreter as a "
                "second program: name the interpreter itself in its #! line (#!/usr/bin/python3, say): program",
                "#!/usr/bin/env python3\n"},
        Refusal{"NeitherProgramNorScript", {"program"},
                "judge: not a compiled program nor a #! script: program", "2\n"},
        Refusal{"NegativeMemory", {"--memory-limit", "-1"},
                "judge: --memory-limit needs a whole number from 0 to 1048576, not -1"},
        Refusal{"NoTests", {"--tests", "none", DAK_KQ_PATH},
                "judge: no none/001.dat (generate the tests first: see the README)"},
        Refusal{"NoReportName", {"--report", "", DAK_KQ_PATH}, "judge: --report needs a file name"},
        Refusal{"NoReportDirectory", {"--report", "missing/report.html", DAK_KQ_PATH},
                "judge: cannot write the report missing/report.html: No such file or directory"},
        Refusal{"ReportIsADirectory", {"--report", ".", DAK_KQ_PATH},
                "judge: cannot write the report .: Is a directory"}),
    [](const testing::TestParamInfo<Refusal>& param) { return param.param.name; });

}  // namespace
