/*
 * Asks the system to favour the calling thread, trying real-time scheduling first and a better
 * nice value second, and reports whether that thread is scheduled in real time.
 */
#include "backends/ThreadPriority.h"

#if defined(__unix__) || defined(__APPLE__)
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#endif
#if defined(__linux__)
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace orvane::composer {

bool RaiseThreadPriority() {
#if defined(__unix__) || defined(__APPLE__)
  // A low real-time priority: above every ordinary thread, below the audio server's.
  sched_param param{};
  param.sched_priority = 10;
  if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) == 0) return true;
#endif
#if defined(__linux__)
  // On Linux a nice value belongs to a thread, so passing the thread's own id leaves the rest of
  // the process alone.
  const auto thread = static_cast<id_t>(syscall(SYS_gettid));
  if (setpriority(PRIO_PROCESS, thread, -10) == 0) return true;
#endif
  return false;
}

}  // namespace orvane::composer

namespace orvane::composer {

bool RunsInRealTime() {
#if defined(__unix__) || defined(__APPLE__)
  int policy = 0;
  sched_param param{};
  // A true result from RaiseThreadPriority may mean only a better nice value; this tells the two
  // apart.
  if (pthread_getschedparam(pthread_self(), &policy, &param) != 0) return false;
  return policy == SCHED_FIFO || policy == SCHED_RR;
#else
  return false;
#endif
}

}  // namespace orvane::composer
