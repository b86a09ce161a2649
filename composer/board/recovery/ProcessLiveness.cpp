#include "board/recovery/ProcessLiveness.h"

#include <QFile>
#include <QString>

#if defined(Q_OS_UNIX)
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#endif

namespace orvane::composer {

namespace {

// The process's name as /proc shows it; empty where there is no /proc.
QByteArray ProcessName(const QString& process) {
  QFile file(QStringLiteral("/proc/%1/comm").arg(process));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(256).trimmed();
}

}  // namespace

bool IsEndedProcess(int64_t processId) {
#if defined(Q_OS_LINUX)
  // "pid (name) state ...": the name may hold spaces and parentheses, so the state is the first
  // letter after the last ')'. Z: a zombie, X: being removed.
  QFile file(QStringLiteral("/proc/%1/stat").arg(processId));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray stat = file.read(4096);
  const qsizetype close = stat.lastIndexOf(')');
  if (close < 0 || close + 2 >= stat.size()) return false;
  const char state = stat[close + 2];
  return state == 'Z' || state == 'X';
#else
  (void)processId;
  return false;
#endif
}

bool IsComposerRunning(int64_t processId) {
  if (processId <= 0) return false;
#if defined(Q_OS_UNIX)
  if (static_cast<int64_t>(static_cast<pid_t>(processId)) != processId) return false;
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
  // A composer that was killed answers kill() until its parent reaps it.
  if (IsEndedProcess(processId)) return false;
  const QByteArray own = ProcessName(QStringLiteral("self"));
  const QByteArray other = ProcessName(QString::number(processId));
  return own.isEmpty() || other.isEmpty() || own == other;
#else
  // Without a way to ask, every owner counts as running: its file is kept, never taken over.
  return true;
#endif
}

}  // namespace orvane::composer
