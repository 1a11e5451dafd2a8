/*
 * Attaches the runtime to a program the test describes, either at once or from a GoogleTest global
 * environment whose SetUp runs before the first test. The environment keeps its own copy of the
 * InProcessProgram. SetUp runs the before-attach hook, then attaches and initialises, then runs
 * the after-initialise hook.
 */
#include "tests/support/in_process_program.h"

#include <gtest/gtest.h>

#include <utility>

#include "runtime/core/application.h"
#include "runtime/core/gates.h"

namespace nxtest {
namespace {

class ProgramEnvironment : public ::testing::Environment {
 public:
  explicit ProgramEnvironment(InProcessProgram program) : program_(std::move(program)) {}
  void SetUp() override {
    if (program_.before_attach) program_.before_attach();
    AttachAndInitialise(program_.header, program_.windows);
    if (program_.after_initialise) program_.after_initialise();
  }

 private:
  InProcessProgram program_;  // the runtime points at its header until the program ends
};

}  // namespace

nx::ProgramHeader FinishedProgramHeader(std::uint32_t id_seed) {
  nx::ProgramHeader header = {};
  header.run_mode = 3;
  header.id_seed = id_seed;
  return header;
}

bool RunInProcess(InProcessProgram program) {
  ::testing::AddGlobalTestEnvironment(new ProgramEnvironment(std::move(program)));
  return true;
}

void AttachAndInitialise(const nx::ProgramHeader& header, nx::WindowSystem* windows) {
  nx::Application::Get().Attach(header, windows);
  nx::Gates().CallHelper(nx::kHelperInitialize, 0, 0, 0, 0, 0, 0);
}

}  // namespace nxtest
