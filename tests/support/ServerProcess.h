// SPDX-License-Identifier: MIT
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

// A server program that a test starts on the loopback address (the FTP server of
// tests/support/ftp-server.py, tools/account-server): it prints "PORT <n>" on its standard
// output once it listens, and ends when the object goes. The lines it printed before that
// one are kept; its later output is dropped.
class ServerProcess {
 public:
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments);
  // A server that says it listens in a line of its own: `readyPrefix` followed by the port
  // (sshd's "Server listening on 127.0.0.1 port N."). Its standard error is read as well.
  ServerProcess(const std::string& program, const std::vector<std::string>& arguments, std::string_view readyPrefix);
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;
  ~ServerProcess();

  // 0 when the server did not come up (the test has failed already).
  int Port() const { return port_; }
  const std::vector<std::string>& LinesBeforePort() const { return lines_; }
  // Ends the server now and waits for it; true when it was still running.
  bool Stop();
  // Waits for a server that ends by itself; its exit status (-1 for a signal).
  int WaitForExit();

 private:
  void CloseOutput();

  pid_t pid_ = 0;
  int port_ = 0;
  int output_ = -1;
  std::vector<std::string> lines_;
};

// tools/account-server with the account of the JSON file `data` (read again for every
// request); `state` keeps which items it marked read.
class AccountServer : public ServerProcess {
 public:
  AccountServer(const std::string& data, const std::string& state);
};

// The FTP server of the tests: pyftpdlib serving `root` to the account user/secret.
// `options` are further options of ftp-server.py ("--tls", folder, "--die-after", n, ...).
class FtpServer : public ServerProcess {
 public:
  static constexpr const char* kUser = "user";
  static constexpr const char* kPassword = "secret";

  explicit FtpServer(const std::string& root, const std::vector<std::string>& options = {});
};

}  // namespace testsupport
