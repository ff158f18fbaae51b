#include <gtest/gtest.h>

#include "program_run.h"

namespace {
using dak::testing::runProgram;
using dak::testing::ScratchDir;

TEST(ReferenceSmokeTest, Runs) {
  ScratchDir dir;
  dir.write("dak.in", "3 10 10\n4 3\n0 3\n9 0\n");
  const auto outcome = runProgram(DAK_KQ_PATH, {}, dir.path());
  EXPECT_EQ(outcome.exitStatus, 0);
  EXPECT_EQ(dir.read("dak.out"), "2\n");
}
}  // namespace
