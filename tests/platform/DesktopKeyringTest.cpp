// SPDX-License-Identifier: MIT
// The desktop's keyring through libsecret, against a real Secret Service: GNOME Keyring
// on a private message bus of the test's own, with a keyring of its own in a temporary
// home. Skipped where gnome-keyring-daemon or dbus-daemon is not installed (tools/setup
// installs both).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SecretStore.h"
#include "support/TempDir.h"

namespace platform {
namespace {

bool Installed(const char* program) {
  for (const char* folder : {"/usr/bin/", "/bin/", "/usr/local/bin/"}) {
    if (::access((std::string(folder) + program).c_str(), X_OK) == 0) return true;
  }
  return false;
}

// A program started with its standard output (and, when given, its input) on pipes;
// ended and waited for with the object.
class Child {
 public:
  Child(std::vector<std::string> arguments, const std::string& input) {
    int out[2];
    int in[2];
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(in, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(in[0], STDIN_FILENO);
      ::dup2(out[1], STDOUT_FILENO);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      argv.push_back(nullptr);
      ::execvp(argv[0], argv.data());
      ::_exit(127);
    }
    ::close(out[1]);
    ::close(in[0]);
    out_ = out[0];
    if (!input.empty() && ::write(in[1], input.data(), input.size()) < 0) {
      // The program reads its input or ends; either way the test sees it below.
    }
    ::close(in[1]);
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }

  // Everything the program writes until it ends.
  std::string Output() {
    std::string text;
    for (;;) {
      pollfd ready{out_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) break;
      char buffer[256];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) break;
      text.append(buffer, static_cast<size_t>(got));
    }
    return text;
  }

  // The first line the program writes; empty when it writes none within the limit (a
  // safety bound for a broken test, far beyond a passing one).
  std::string FirstLine() {
    std::string line;
    while (line.find('\n') == std::string::npos) {
      pollfd ready{out_, POLLIN, 0};
      if (::poll(&ready, 1, 30000) <= 0) break;
      char buffer[256];
      const ssize_t got = ::read(out_, buffer, sizeof buffer);
      if (got <= 0) break;
      line.append(buffer, static_cast<size_t>(got));
    }
    return line.substr(0, line.find('\n'));
  }

 private:
  pid_t pid_ = -1;
  int out_ = -1;
};

// A private session bus, its address in this process's environment, and a home of the
// test's own for what the keyring writes.
class KeyringTest : public testing::Test {
 protected:
  void SetUp() override {
    if (!Installed("dbus-daemon") || !Installed("gnome-keyring-daemon")) {
      GTEST_SKIP() << "dbus-daemon or gnome-keyring-daemon is not installed (tools/setup installs them)";
    }
    for (const char* name : kChanged) {
      const char* value = std::getenv(name);
      saved.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
    }
    ::unsetenv("PLOVER_KEYRING");
    ::setenv("HOME", home.Path().c_str(), 1);
    ::setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", home.Path().c_str(), 1);
    // A bus that starts no service by itself: the keyring is there only once the test
    // starts it.
    testsupport::WriteFile(home / "bus.conf",
                           "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:tmpdir=" +
                               home.Path() +
                               "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                               "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                               "<allow own=\"*\"/></policy></busconfig>\n");
    bus = std::make_unique<Child>(std::vector<std::string>{"dbus-daemon", "--config-file=" + (home / "bus.conf"),
                                                           "--nofork", "--print-address=1"},
                                  "");
    const std::string address = bus->FirstLine();
    ASSERT_FALSE(address.empty());
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
  }

  // Starts GNOME Keyring's Secret Service on the bus with a new, unlocked keyring, and
  // waits until the bus knows it (the limit only keeps a broken test from hanging).
  void StartKeyring() {
    keyring = std::make_unique<Child>(
        std::vector<std::string>{"gnome-keyring-daemon", "--foreground", "--unlock", "--components=secrets"},
        "test password");
    for (int attempt = 0; attempt < 3000 && !ServiceOnBus(); ++attempt) ::usleep(10000);
    ASSERT_TRUE(ServiceOnBus());
  }

  static bool ServiceOnBus() {
    Child ask({"dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
               "org.freedesktop.DBus.NameHasOwner", "string:org.freedesktop.secrets"},
              "");
    return ask.Output().find("boolean true") != std::string::npos;
  }

  // The other tests of this program run in the environment they started with.
  void TearDown() override {
    keyring.reset();
    bus.reset();
    for (const auto& [name, value] : saved) {
      if (value) {
        ::setenv(name, value->c_str(), 1);
      } else {
        ::unsetenv(name);
      }
    }
  }

  static constexpr const char* kChanged[] = {"PLOVER_KEYRING", "HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR",
                                             "DBUS_SESSION_BUS_ADDRESS"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved;
  testsupport::TempDir home;
  std::unique_ptr<Child> bus;
  std::unique_ptr<Child> keyring;
};

// One test for the bus with and without the service: the bus connection and the
// service's proxy are kept for the whole process, so a second private bus in the same
// process would not be seen.
TEST_F(KeyringTest, NoServiceIsNoKeyringAndAServiceStoresLooksUpAndReplaces) {
  {
    DesktopKeyring none;
    EXPECT_FALSE(none.Available());
    std::string secret;
    EXPECT_EQ(none.Lookup("0123abcd", secret), SecretLookup::kUnavailable);
    EXPECT_FALSE(none.Store("0123abcd", "Plover: test", "SCRAMBLED"));
  }

  StartKeyring();
  DesktopKeyring store;
  ASSERT_TRUE(store.Available());
  EXPECT_TRUE(store.Store("0123abcd", "Plover: test", "SCRAMBLED"));
  std::string secret;
  EXPECT_EQ(store.Lookup("0123abcd", secret), SecretLookup::kFound);
  EXPECT_EQ(secret, "SCRAMBLED");
  EXPECT_TRUE(store.Store("0123abcd", "Plover: test", "CHANGED"));
  EXPECT_EQ(store.Lookup("0123abcd", secret), SecretLookup::kFound);
  EXPECT_EQ(secret, "CHANGED");
  std::string none = "untouched";
  EXPECT_EQ(store.Lookup("ffff0000", none), SecretLookup::kNotFound);
  EXPECT_EQ(none, "untouched");

  // Another store in this process (the next run of the program) finds it too.
  DesktopKeyring later;
  EXPECT_EQ(later.Lookup("0123abcd", secret), SecretLookup::kFound);
  EXPECT_EQ(secret, "CHANGED");
}

TEST_F(KeyringTest, TheUserCanTurnTheKeyringOff) {
  StartKeyring();
  ::setenv("PLOVER_KEYRING", "off", 1);
  DesktopKeyring store;
  EXPECT_FALSE(store.Available());
  EXPECT_FALSE(store.Store("0123abcd", "Plover: test", "SCRAMBLED"));
}

}  // namespace
}  // namespace platform
