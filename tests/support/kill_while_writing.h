// Kill tests: a child process writes in a loop and is killed with SIGKILL at a random moment.
// Header-only, so that the engine's lowest ring can use it without the runtime.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <random>

#include "platform/base/log.h"

// Runs `writeLoop` in a child that reports each confirmed value on `confirmFd`, kills the child
// at a random moment after its first confirmation, and answers the last value it confirmed
// (-1 if it confirmed none before dying).
inline int KillWhileWriting(const std::function<void(int confirmFd)>& writeLoop, std::mt19937& random) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(pipeFds[0]);
    Log::SetEcho(false);
    writeLoop(pipeFds[1]);
    _exit(0);
  }
  close(pipeFds[1]);
  pollfd ready{pipeFds[0], POLLIN, 0};
  poll(&ready, 1, 5000);
  usleep(std::uniform_int_distribution<useconds_t>(0, 3000)(random));
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  int last = -1, value = 0;
  while (read(pipeFds[0], &value, sizeof value) == sizeof value) last = value;
  close(pipeFds[0]);
  return last;
}
