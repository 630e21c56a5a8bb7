#pragma once
// SPDX-License-Identifier: GPL-3.0-or-later
// Running a built program as a user would: its own process, a pinned UTF-8
// locale, what it prints caught in files.

#include "tests/support/TemporaryFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  int exit = -1;
  std::string out;
  std::string err;
};

// Starts `program` with `args` in a pinned UTF-8 locale (or the locale
// variables given, NAME=value each), standard input read from `input`,
// standard output and error written to `outPath` and `errPath`, in
// `workingFolder` when one is given; -1 when it cannot start.
inline pid_t startProcess(const std::string& program, const std::vector<std::string>& args, const std::string& input,
                          const std::string& outPath, const std::string& errPath, const std::string& workingFolder = {},
                          const std::vector<std::string>& localeVariables = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8"}) {
  std::vector<std::string> argStore = {program};
  argStore.insert(argStore.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : argStore) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = localeVariables;
  environment.push_back("PATH=/usr/bin:/bin");
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return -1;
  }
  return pid;
}

// Waits for a process startProcess started and takes (and removes) what it
// printed.
inline ProgramRun finishProcess(pid_t pid, const std::string& outPath, const std::string& errPath) {
  ProgramRun run;
  if (pid < 0) return run;
  int status = 0;
  waitpid(pid, &status, 0);
  run.exit = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.out = readFile(outPath);
  run.err = readFile(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return run;
}

// Runs `program` in `folder` (its working directory), reading `input`;
// what it prints is caught beside the folder, which then holds only what
// the program wrote.
inline ProgramRun runInFolder(const std::string& program, const TemporaryFolder& folder,
                              const std::vector<std::string>& args, const std::string& input = "/dev/null") {
  const std::filesystem::path outPath = folder.path().parent_path() / (folder.path().filename().string() + ".out");
  const std::filesystem::path errPath = folder.path().parent_path() / (folder.path().filename().string() + ".err");
  return finishProcess(startProcess(program, args, input, outPath, errPath, folder.path()), outPath, errPath);
}

// Runs `program` from the current folder; what it prints is caught in
// `folder` as .stdout and .stderr.
inline ProgramRun runCaughtIn(const TemporaryFolder& folder, const std::string& program,
                              const std::vector<std::string>& args) {
  return finishProcess(startProcess(program, args, "/dev/null", folder.file(".stdout"), folder.file(".stderr")),
                       folder.file(".stdout"), folder.file(".stderr"));
}

}  // namespace testsupport
