#include "board/recovery/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>

#include "board/recovery/RecoveryTexts.h"
#include "core/Composer.h"
#include "files/RecoveryFile.h"

namespace orvane::composer {

namespace {

std::string Native(const QString& path) { return QFile::encodeName(path).toStdString(); }

// The folder's own error comes first: the file's would only say "No such file or directory".
FileResult WriteInFolder(const std::string& folder, const std::string& path, const Song& song,
                         const RecoveryOwner& owner) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) return FileFailure("create", "recovery folder", folder, error);
  return WriteRecoveryFile(path, song, owner);
}

QString WriteFailureText(const FileResult& result) {
  return RecoveryWriteFailure(QString::fromStdString(result.Message));
}

// Qt's thread pool hands a task to its thread under a lock that ThreadSanitizer cannot see when
// Qt is not built with it. This release and acquire show it the hand-over, so that it checks what
// a task reads against what the GUI thread wrote before; otherwise they cost an atomic operation
// a write.
std::atomic<uint64_t> handedOver{0};

}  // namespace

void RecoveryKeeper::RunOnWriter(std::function<void()> task) {
  std::function<void()> run = [task = std::move(task)] {
    handedOver.load(std::memory_order_acquire);
    task();
  };
  handedOver.fetch_add(1, std::memory_order_release);
  writer_.start(std::move(run));
}

RecoveryKeeper::RecoveryKeeper(Composer& core, const QString& folder, QObject* parent)
    : QObject(parent), core_(core), folderPath_(folder) {
  ownPath_ = NewRecoveryPath();
  clock_.start();
  writer_.setMaxThreadCount(1);
  writer_.setExpiryTimeout(-1);
  dueTimer_.setSingleShot(true);
  connect(&dueTimer_, &QTimer::timeout, this, &RecoveryKeeper::WriteDue);
}

RecoveryKeeper::~RecoveryKeeper() { writer_.waitForDone(); }

QString RecoveryKeeper::NewRecoveryPath() {
  // Two names made within one millisecond must still differ.
  lastStamp_ = std::max<int64_t>(QDateTime::currentMSecsSinceEpoch(), lastStamp_ + 1);
  return QDir(folderPath_)
      .filePath(
          QString::fromStdString(RecoveryFileName(QCoreApplication::applicationPid(), lastStamp_)));
}

bool RecoveryKeeper::HasUnwrittenChanges() const {
  return core_.History.IsModified() && core_.History.Revision() != writtenRevision_;
}

void RecoveryKeeper::SongChanged() {
  if (!HasUnwrittenChanges()) return;
  plan_.Changed(Now());
  Arm();
}

void RecoveryKeeper::Arm() {
  const auto due = plan_.DueAt();
  if (!due) {
    dueTimer_.stop();
    return;
  }
  dueTimer_.start(static_cast<int>(std::max<int64_t>(0, *due - Now())));
}

void RecoveryKeeper::WriteDue() {
  if (!plan_.IsDue(Now())) {
    Arm();
    return;
  }
  if (!HasUnwrittenChanges()) {
    plan_.Cancel();
    return;
  }
  Write(QString());
}

void RecoveryKeeper::Write(const QString& thenRemove) {
  // The copy is taken here, on the GUI thread that owns the song; the worker gets only the copy.
  auto song = std::make_shared<const Song>(static_cast<const Song&>(core_));
  const RecoveryOwner owner{QCoreApplication::applicationPid(), core_.SongFileName, base_};
  const uint64_t revision = core_.History.Revision();
  writtenRevision_ = revision;
  plan_.Written(Now());
  const std::string folder = Native(folderPath_);
  const std::string path = Native(ownPath_);
  const std::string leftOver = Native(thenRemove);
  RunOnWriter([this, song, owner, revision, folder, path, leftOver] {
    FileResult result = WriteInFolder(folder, path, *song, owner);
    const QString written = result.Ok ? QString() : WriteFailureText(result);
    if (result.Ok && !leftOver.empty()) result = RemoveRecoveryFile(leftOver);
    const bool ok = result.Ok;
    const QString message = written.isEmpty() ? QString::fromStdString(result.Message) : written;
    QMetaObject::invokeMethod(
        this, [this, ok, message, revision] { Finished(ok, message, revision); },
        Qt::QueuedConnection);
  });
}

void RecoveryKeeper::Remove() {
  const std::string path = Native(ownPath_);
  RunOnWriter([this, path] {
    const FileResult result = RemoveRecoveryFile(path);
    const bool ok = result.Ok;
    const QString message = QString::fromStdString(result.Message);
    QMetaObject::invokeMethod(
        this, [this, ok, message] { Finished(ok, message, 0); }, Qt::QueuedConnection);
  });
}

void RecoveryKeeper::Finished(bool ok, const QString& message, uint64_t revision) {
  if (ok) {
    if (revision != 0) keptRevision_ = std::max(keptRevision_, revision);
    failing_ = false;
    return;
  }
  if (revision != 0 && revision == writtenRevision_) {
    // Not in the file after all: tried again after the interval.
    writtenRevision_ = 0;
    plan_.Changed(Now());
    Arm();
  }
  if (!failing_) emit failed(message);
  failing_ = true;
}

void RecoveryKeeper::SongSaved() {
  base_ = StampOfSongFile(core_.SongFileName);
  plan_.Saved();
  dueTimer_.stop();
  writtenRevision_ = 0;
  Remove();
}

OutgoingSong RecoveryKeeper::Outgoing() const {
  if (!core_.History.IsModified()) return {nullptr, core_.SongFileName, base_};
  return {std::make_shared<const Song>(static_cast<const Song&>(core_)), core_.SongFileName, base_};
}

void RecoveryKeeper::SongReplaced(const OutgoingSong& replaced) {
  base_ = StampOfSongFile(core_.SongFileName);
  plan_.Saved();
  dueTimer_.stop();
  writtenRevision_ = 0;
  if (replaced.Unsaved)
    SetAside(replaced);
  else
    Remove();
}

void RecoveryKeeper::SetAside(const OutgoingSong& replaced) {
  const RecoveryOwner owner{QCoreApplication::applicationPid(), replaced.SongFileName,
                            replaced.Base};
  const std::string folder = Native(folderPath_);
  const std::string path = Native(NewRecoveryPath());
  const std::string own = Native(ownPath_);
  std::shared_ptr<const Song> song = replaced.Unsaved;
  RunOnWriter([this, song, owner, folder, path, own] {
    // This composer's file may hold an older copy of the song: it goes only once the song is
    // safe in its own, so that at no moment the unsaved song is in no file.
    FileResult result = WriteInFolder(folder, path, *song, owner);
    const QString written = result.Ok ? QString() : WriteFailureText(result);
    if (result.Ok) result = RemoveRecoveryFile(own);
    const bool ok = result.Ok;
    const QString message = written.isEmpty() ? QString::fromStdString(result.Message) : written;
    QMetaObject::invokeMethod(
        this, [this, ok, message] { Finished(ok, message, 0); }, Qt::QueuedConnection);
  });
}

void RecoveryKeeper::SongRestored(const QString& leftOver) {
  dueTimer_.stop();
  Write(leftOver);
}

void RecoveryKeeper::Flush() {
  if (HasUnwrittenChanges()) Write(QString());
  WaitForWrites();
}

bool RecoveryKeeper::SongFileChanged() const {
  if (!base_.Known()) return false;
  const SongFileStamp now = StampOfSongFile(core_.SongFileName);
  return now.Known() && now != base_;
}

bool RecoveryKeeper::ChangesAreKept() {
  Flush();
  return !core_.History.IsModified() || keptRevision_ == core_.History.Revision();
}

void RecoveryKeeper::WaitForWrites() {
  writer_.waitForDone();
  // The results were posted to this thread; take them in now.
  QCoreApplication::sendPostedEvents(this);
}

}  // namespace orvane::composer
