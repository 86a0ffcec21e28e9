// The leftover-process check: a process that carries the run's mark is named and fails the check;
// none, or only processes of another run, pass it.
#include "tests/support/harness.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string checkLeftovers = CHECK_LEFTOVERS;

// `sleep 300` with the given mark in its environment.
pid_t startMarked(const std::string& mark)
{
    std::string entry = "DEMO_TEST_RUN=" + mark;
    std::vector<char*> envp{entry.data(), nullptr};
    std::string program = "/bin/sleep", seconds = "300";
    char* argv[] = {program.data(), seconds.data(), nullptr};
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, envp.data()) != 0) return -1;
    return pid;
}

std::string check(const std::string& mark)
{
    return runCommand("'" + checkLeftovers + "' " + mark + " 2>&1; echo \"exit $?\"");
}

TEST(CheckLeftovers, NamesAProcessOfItsRunAndFails)
{
    const std::string mark = "leftover-test-" + std::to_string(getpid());
    pid_t left = startMarked(mark);
    ASSERT_GT(left, 0);
    pid_t other = startMarked(mark + "-other");
    ASSERT_GT(other, 0);

    EXPECT_EQ(check(mark), "Processes the tests started are still running:\n  " + std::to_string(left) +
                               " /bin/sleep 300\nexit 1\n");
    kill(left, SIGKILL);
    waitpid(left, nullptr, 0);
    EXPECT_EQ(check(mark), "exit 0\n") << "another run's process, or the check itself, was counted";
    kill(other, SIGKILL);
    waitpid(other, nullptr, 0);
}

}  // namespace
