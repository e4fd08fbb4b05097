// Every test starts from the state a run starts with, whatever the tests before it left, so
// that the tests pass in one process in any order.
#include <gtest/gtest.h>

#include "shell/program_state.h"

namespace {

class FreshProgramState : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo& /*test*/) override { marshwick::ResetProgramState(); }
};

[[maybe_unused]] const bool installed = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshProgramState);
  return true;
}();

}  // namespace
