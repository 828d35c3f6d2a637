// SPDX-License-Identifier: MIT
// A helper process spoken to in lines: what goes in comes out, its end is seen, and none
// is left behind, however it ends.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/ChildProcess.h"
#include "platform/PlainEventLoop.h"

namespace platform {
namespace {

// Looks for the next line on a timer of the loop, as the composer does, until it or the
// end of the output comes.
std::optional<std::string> NextLine(ChildProcess& child) {
  PlainEventLoop loop;
  std::optional<std::string> line;
  Timer look(loop, 5, TimerKind::kRepeating, [&] {
    line = child.TakeLine();
    if (line || child.OutputClosed()) loop.Quit();
  });
  look.Start();
  loop.Run();
  return line;
}

// Whether the process is gone and reaped: no zombie of ours is left.
bool Reaped(pid_t pid) {
  int status = 0;
  return ::waitpid(pid, &status, WNOHANG) < 0 && errno == ECHILD;
}

TEST(ChildProcess, LinesGoInAndComeOut) {
  pid_t pid = 0;
  {
    std::unique_ptr<ChildProcess> child = ChildProcess::Start("/bin/cat", {});
    ASSERT_NE(child, nullptr);
    pid = child->Pid();
    EXPECT_FALSE(child->TakeLine()) << "nothing came yet";
    ASSERT_TRUE(child->Send("first\nsecond line\nthird"));
    EXPECT_EQ(NextLine(*child), "first");
    EXPECT_EQ(NextLine(*child), "second line");
    ASSERT_TRUE(child->Send(" part\n"));
    EXPECT_EQ(NextLine(*child), "third part");
  }
  // The end of its input ended cat, and the end was waited for.
  EXPECT_TRUE(Reaped(pid));
}

TEST(ChildProcess, TheEndOfTheOutputIsSeenAndSendingAfterItFails) {
  std::unique_ptr<ChildProcess> child = ChildProcess::Start("/bin/sh", {"-c", "echo 'last words'"});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(NextLine(*child), "last words");
  EXPECT_FALSE(NextLine(*child));
  EXPECT_TRUE(child->OutputClosed());
  EXPECT_FALSE(child->Send("anyone?\n"));  // no SIGPIPE either: the test goes on
}

TEST(ChildProcess, AHelperThatDoesNotEndIsKilled) {
  std::unique_ptr<ChildProcess> child = ChildProcess::Start("/bin/sh", {"-c", "trap '' TERM; echo up; sleep 600"});
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(NextLine(*child), "up");
  const pid_t pid = child->Pid();
  child->Kill();
  EXPECT_TRUE(child->OutputClosed());
  EXPECT_TRUE(Reaped(pid));
}

TEST(ChildProcess, AProgramThatCannotStartIsNone) {
  EXPECT_EQ(ChildProcess::Start("/nonexistent/helper", {}), nullptr);
  EXPECT_EQ(ChildProcess::Start("", {}), nullptr);
}

}  // namespace
}  // namespace platform
