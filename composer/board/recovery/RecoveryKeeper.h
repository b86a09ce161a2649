#pragma once
// Keeps the song of this composer in its recovery file while it has unsaved changes: written
// off the GUI thread on the AutosaveSchedule, removed when the song is saved. Exit leaves the
// file, so that the next start can offer it.
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "files/RecoveryFile.h"
#include "history/AutosaveSchedule.h"

namespace orvane::composer {

class Composer;
struct Song;

// A song about to be replaced by New, Open or a restore, as it was: a copy only when it holds
// unsaved changes, with the song file it belongs to.
struct OutgoingSong {
  std::shared_ptr<const Song> Unsaved;  // null: nothing of it is unsaved
  std::string SongFileName;
  SongFileStamp Base;  // the song file when the song was read from it or saved to it
};

class RecoveryKeeper : public QObject {
  Q_OBJECT
 public:
  // folder: where the recovery files live (created on the first write).
  RecoveryKeeper(Composer& core, const QString& folder, QObject* parent = nullptr);
  ~RecoveryKeeper() override;  // waits for a write in progress

  QString Folder() const { return folderPath_; }
  QString FilePath() const { return ownPath_; }
  const AutosaveSchedule& Schedule() const { return plan_; }

  // After every change the history recorded, and after undo and redo.
  void SongChanged();
  // After a successful save: nothing is unsaved, the file goes.
  void SongSaved();
  // Before New, Open or a restore replaces the song: what SongReplaced needs of it.
  OutgoingSong Outgoing() const;
  // After the song was replaced. An unsaved song that was replaced gets a recovery file of its
  // own, whose owner names its own song file and which the next start offers; this composer's
  // file then starts afresh with the new song. A replaced song that was saved leaves nothing.
  void SongReplaced(const OutgoingSong& replaced);
  // The song was restored from another composer's leftOver file: this composer's own file is
  // written at once and leftOver removed once that succeeded.
  void SongRestored(const QString& leftOver);
  // True when the song file holds something written since this composer read the song from it
  // or saved it there (another composer, another program); false when that cannot be told.
  bool SongFileChanged() const;
  // Writes what is not in the file yet and waits for it (the program ends).
  void Flush();
  // Flush, then true when every change of the song is in its song file or in a recovery copy;
  // false while a copy of the latest changes could not be written.
  bool ChangesAreKept();
  // Waits until the writes and removals asked for so far are done.
  void WaitForWrites();

 signals:
  // A write or removal failed; once per run of failures.
  void failed(const QString& message);

 private:
  void RunOnWriter(std::function<void()> task);  // on writer_, in the order given
  bool HasUnwrittenChanges() const;
  void Arm();
  void WriteDue();
  void Write(const QString& thenRemove);
  void SetAside(const OutgoingSong& replaced);
  void Remove();
  QString NewRecoveryPath();
  void Finished(bool ok, const QString& message, uint64_t revision);
  int64_t Now() const { return clock_.elapsed(); }

  Composer& core_;
  QString folderPath_;
  QString ownPath_;
  AutosaveSchedule plan_;
  QTimer dueTimer_;
  QElapsedTimer clock_;
  QThreadPool writer_;            // one thread: writes and removals keep their order
  uint64_t writtenRevision_ = 0;  // the history revision in the file, 0 when none
  uint64_t keptRevision_ = 0;     // the last revision whose write succeeded
  int64_t lastStamp_ = 0;         // of the newest recovery file name this composer made
  SongFileStamp base_;            // the song file when the song was read from it or saved
  bool failing_ = false;
};

}  // namespace orvane::composer
