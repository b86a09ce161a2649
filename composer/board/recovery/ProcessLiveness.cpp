#include "board/recovery/ProcessLiveness.h"

#include <QFile>
#include <QString>

#if defined(Q_OS_UNIX)
#include <signal.h>
#include <sys/types.h>

#include <cerrno>
#endif

namespace orvane {

namespace {

// The process's name as /proc shows it; empty where there is no /proc.
QByteArray ProcessName(const QString& process) {
  QFile file(QStringLiteral("/proc/%1/comm").arg(process));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.read(256).trimmed();
}

}  // namespace

bool IsComposerRunning(int64_t processId) {
  if (processId <= 0) return false;
#if defined(Q_OS_UNIX)
  if (static_cast<int64_t>(static_cast<pid_t>(processId)) != processId) return false;
  if (kill(static_cast<pid_t>(processId), 0) != 0 && errno != EPERM) return false;
  const QByteArray own = ProcessName(QStringLiteral("self"));
  const QByteArray other = ProcessName(QString::number(processId));
  return own.isEmpty() || other.isEmpty() || own == other;
#else
  // Without a way to ask, every owner counts as running: its file is kept, never taken over.
  return true;
#endif
}

}  // namespace orvane
