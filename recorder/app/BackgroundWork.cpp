#include "app/BackgroundWork.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "app/ProgramTitle.h"

namespace orvane::recorder {

BackgroundRun::BackgroundRun(BackgroundWork job) : job_(std::move(job)) {
  elapsed_.start();
  worker_ = std::thread([this] {
    job_.work();
    done_.store(true, std::memory_order_release);
  });
  // Events that come before the work has taken what it needs could change it under it (a timer
  // that opens a fresh recording before the save has taken the last one).
  if (job_.underWay) {
    while (!Done() && !job_.underWay()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

BackgroundRun::~BackgroundRun() {
  if (worker_.joinable()) worker_.join();
}

bool RunInBackground(const QString& label, const BackgroundWork& job) {
  BackgroundRun run(job);
  return run.Finish(label);
}

bool BackgroundRun::Finish(const QString& label) {
  const BackgroundWork& job = job_;
  const auto isDone = [this] { return Done(); };
  QProgressDialog progress(label, job.stop ? QStringLiteral("Cancel") : QString(), 0, 0,
                           QApplication::activeWindow());
  progress.setWindowTitle(kProgramTitle);
  progress.setWindowModality(Qt::ApplicationModal);
  if (!job.stop) progress.setCancelButton(nullptr);
  progress.setMinimumDuration(kProgressDelayMs);
  // Cancel only asks: the box stays until the work has ended, so that nothing else starts
  // meanwhile.
  QObject::disconnect(&progress, &QProgressDialog::canceled, &progress, &QProgressDialog::cancel);
  bool stopAsked = false;
  QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
    if (stopAsked || !job.stop) return;
    stopAsked = true;
    progress.setLabelText(label + QStringLiteral("\nStopping..."));
    job.stop();
  });
  QElapsedTimer& elapsed = elapsed_;
  QEventLoop loop;
  QTimer poll;
  poll.setInterval(20);
  // Without input until the box stands; then the box, being modal, takes it.
  bool withoutInput = true;
  QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
    if (isDone()) {
      loop.quit();
    } else if (elapsed.elapsed() >= kProgressDelayMs) {
      // Shown again after Escape or its close box, too.
      if (!progress.isVisible()) progress.show();
      if (withoutInput) loop.quit();
    }
  });
  poll.start();
  if (!isDone()) loop.exec(QEventLoop::ExcludeUserInputEvents);
  withoutInput = false;
  if (!isDone()) loop.exec();
  worker_.join();
  return stopAsked;
}

}  // namespace orvane::recorder
