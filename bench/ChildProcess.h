// Starts a benchmark's helper program (a console, a recorder, a player), with its standard input
// and output as pipes when asked, for the benchmarks that time a program from outside.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace orvane::bench {

// pid -1 when the program could not be started; input and output -1 unless piped.
struct Child {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
};

inline Child Spawn(const std::vector<std::string>& arguments, bool piped) {
  std::vector<char*> argv;
  for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int toChild[2] = {-1, -1};
  int fromChild[2] = {-1, -1};
  if (piped) {
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
  }
  Child child;
  if (posix_spawnp(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  if (piped) {
    close(toChild[0]);
    close(fromChild[1]);
    child.input = toChild[1];
    child.output = fromChild[0];
  }
  return child;
}

}  // namespace orvane::bench
