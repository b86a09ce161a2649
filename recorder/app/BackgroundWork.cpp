#include "app/BackgroundWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

#include "app/ProgramTitle.h"

namespace orvane::recorder {

void RunInBackground(const QString& label, const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done.store(true, std::memory_order_release);
  });
  QProgressDialog progress(label, QString(), 0, 0, QApplication::activeWindow());
  progress.setWindowTitle(kProgramTitle);
  progress.setWindowModality(Qt::ApplicationModal);
  progress.setCancelButton(nullptr);
  progress.setMinimumDuration(kProgressDelayMs);
  QElapsedTimer elapsed;
  elapsed.start();
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (done.load(std::memory_order_acquire)) {
      loop.quit();
    } else if (elapsed.elapsed() >= kProgressDelayMs && !progress.isVisible()) {
      progress.show();
    }
  });
  poll.start();
  if (!done.load(std::memory_order_acquire)) loop.exec(QEventLoop::ExcludeUserInputEvents);
  worker.join();
}

}  // namespace orvane::recorder
