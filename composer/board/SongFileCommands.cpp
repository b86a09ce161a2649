/*
 * Carries the File menu's choices through to the Composer, the recovery keeper and the window. A
 * command that replaces the song first settles what happens to unsaved changes, then takes the
 * outgoing song's details, changes the Composer, and tells the recovery keeper before the window.
 * Both save commands end in SaveTo, and only a successful write there reports the song as saved.
 * Opening decides by content between a song file and a MIDI import, and each of those reports its
 * own failure.
 */
#include "board/SongFileCommands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "board/BoardView.h"
#include "board/Dialogs.h"
#include "board/MainWindowUi.h"
#include "board/SaveNameChoice.h"
#include "board/WindowTexts.h"
#include "board/recovery/RecoveryKeeper.h"
#include "core/Composer.h"
#include "files/FileNames.h"
#include "files/MidiExport.h"
#include "files/MidiFileInput.h"
#include "files/SongOpening.h"

namespace orvane::composer {

SongFileCommands::SongFileCommands(Composer& core, Dialogs& ask, RecoveryKeeper& recovery,
                                   const MainWindowUi& ui, BoardView& board, Window window)
    : core_(core), ask_(ask), recovery_(recovery), board_(board), window_(std::move(window)) {
  connect(ui.mNew, &QAction::triggered, this, &SongFileCommands::NewSongClicked);
  connect(ui.mOpen, &QAction::triggered, this, &SongFileCommands::OpenClicked);
  connect(ui.mSave, &QAction::triggered, this, &SongFileCommands::SaveClicked);
  connect(ui.mSaveAs, &QAction::triggered, this, &SongFileCommands::SaveAsClicked);
  connect(ui.mExporttoMidi, &QAction::triggered, this, &SongFileCommands::ExportClicked);
}

void SongFileCommands::ShowFailure(const FileResult& result) {
  window_.Tell(QString::fromStdString(result.Message));
}

bool SongFileCommands::OpenSongFile(const std::string& path) {
  // Taken before the Composer opens the file, since afterwards it describes the new song. A failed
  // open returns without using it, so neither the recovery keeper nor the window hears of a
  // replacement.
  const OutgoingSong outgoing = recovery_.Outgoing();
  if (const FileResult opened = core_.OpenSong(path); !opened.Ok) {
    ShowFailure(opened);
    return false;
  }
  recovery_.SongReplaced(outgoing);
  window_.SongReplaced();
  return true;
}

bool SongFileCommands::ImportMidiSongFile(const std::string& path) {
  const OutgoingSong outgoing = recovery_.Outgoing();
  std::vector<std::string> warnings;
  if (const FileResult imported = core_.ImportMidiSong(path, &warnings); !imported.Ok) {
    ShowFailure(imported);
    return false;
  }
  recovery_.SongReplaced(outgoing);
  window_.SongReplaced();
  window_.ShowCaption();
  // A file's music often lies above the rows in view.
  board_.ShowRow(HighestNoteRow(core_));
  // Whatever the song could not hold, in one box, so that nothing is dropped without a word.
  if (!warnings.empty()) {
    QString text =
        QStringLiteral("Imported \"%1\" with changes:").arg(QFile::decodeName(path.c_str()));
    for (const std::string& warning : warnings) text += "\n- " + QString::fromStdString(warning);
    window_.Tell(text);
  }
  return true;
}

// Asks nothing about unsaved changes: a caller with a song to lose runs SongMayGo first, as
// OpenClicked does. Results are ignored because both helpers have already shown any failure.
void SongFileCommands::OpenMusicFile(const std::string& path) {
  // A MIDI file is known by its header, whatever its name says.
  if (IsMidiFile(path)) {
    ImportMidiSongFile(path);
    return;
  }
  core_.FilePath = path;
  OpenSongFile(path);
}

// Save, Discard and Cancel lead to three different ends, but only the last, or a save that did not
// happen, returns false. Kept changes skip the question.
bool SongFileCommands::SongMayGo() {
  if (recovery_.ChangesAreKept()) return true;
  const QString songFile = QFile::decodeName(QByteArray::fromStdString(core_.SongFileName));
  switch (ask_.AskChoice(SaveChangesQuestion(songFile), kSaveChangesButtons, kSaveButton,
                         kCancelButton)) {
    case kSaveButton:
      // SaveClicked returns nothing, so the history tells whether it worked: SongSaved marks the
      // saved state only after a successful write.
      SaveClicked();
      // A cancelled name or a failed write keeps the song.
      return !core_.History.IsModified();
    case kDiscardChangesButton:
      return true;
    default:
      return false;
  }
}

void SongFileCommands::NewSongClicked() {
  // With changes in no file, the save question is the one question: its Discard is the
  // confirmation that New otherwise asks for.
  const bool kept = recovery_.ChangesAreKept();
  // One question at most: kept changes get the plain OK/Cancel, unkept ones go through SongMayGo.
  // Either refusal leaves the song as it is.
  if (kept ? !ask_.AskOkCancel(kNewSongQuestion) : !SongMayGo()) {
    board_.FocusBoard();
    return;
  }
  const OutgoingSong outgoing = recovery_.Outgoing();
  core_.NewSong();
  core_.ImportedFrom.clear();
  // Stays set while the window fills its controls from the new song.
  // TransportControls::TempoChanged, for one, reports no edit during this time, so moving the
  // tempo bar to the new value is not taken for the user's change. It is cleared only after the
  // last step.
  core_.IsLoading = true;
  recovery_.SongReplaced(outgoing);
  board_.ScrollToStart();
  window_.SongReplaced();
  board_.FocusBoard();
  core_.IsLoading = false;
}

void SongFileCommands::OpenClicked() {
  if (!SongMayGo()) return;
  const QString chosen = ask_.OpenFileName(kOpenTitle, kSongPattern, kOpenFilter);
  const std::string path = QFile::encodeName(chosen).toStdString();
  if (IsDialogCancelled(path, kSongPattern.toStdString()) || !SongFileExists(path)) return;
  OpenMusicFile(path);
}

// A song without a file name goes to Save as. Otherwise the known file is written directly, unless
// it changed on disk, when the user picks between replacing it, another name and not saving; Save
// as is the default button.
void SongFileCommands::SaveClicked() {
  if (core_.SongFileName.empty()) {
    SaveAsClicked();
    return;
  }
  // What another composer saved there since is not written over without a word.
  if (recovery_.SongFileChanged()) {
    const QString songFile = QFile::decodeName(QByteArray::fromStdString(core_.SongFileName));
    switch (ask_.AskChoice(FileChangedQuestion(songFile), kFileChangedButtons, kSaveAsButton,
                           kCancelSaveButton)) {
      case kReplaceButton:
        break;
      case kSaveAsButton:
        SaveAsClicked();
        return;
      // Cancel or a closed box: nothing is written and the song stays modified, which SongMayGo
      // then reads as a refusal.
      default:
        return;
    }
  }
  SaveTo(core_.SongFileName);
}

void SongFileCommands::SaveAsClicked() {
  // An imported song is offered the MIDI file's name with the song extension, beside it.
  QString proposed;
  if (core_.SongFileName.empty() && !core_.ImportedFrom.empty()) {
    const QFileInfo midi(QFile::decodeName(QByteArray::fromStdString(core_.ImportedFrom)));
    // completeBaseName drops only the last suffix: with the pattern "*.mia", "/m/take.1.mid" is
    // offered as "/m/take.1.mia".
    proposed = midi.dir().filePath(midi.completeBaseName() + kSongPattern.mid(1));
  }
  const QString chosen = ChooseSaveName(ask_, kSaveAsTitle, kSongPattern, proposed);
  if (chosen.isEmpty()) return;
  SaveTo(QFile::encodeName(chosen).toStdString());
}

// The caption and board are refreshed after a failure too, since FilePath has been set by then
// either way.
void SongFileCommands::SaveTo(const std::string& path) {
  core_.FilePath = path;
  if (const FileResult saved = core_.SaveSong(core_.FilePath); !saved.Ok)
    ShowFailure(saved);
  else
    window_.SongSaved();
  window_.ShowCaption();
  board_.RedrawBoard();
}

// SongSaved is not called here, so an export leaves unsaved changes unsaved and the song's own
// file name is not touched by this command.
void SongFileCommands::ExportClicked() {
  const QString chosen = ChooseSaveName(ask_, kExportTitle, kMidiPattern);
  if (chosen.isEmpty()) return;
  core_.FilePath = QFile::encodeName(chosen).toStdString();
  if (const FileResult written = WriteMidiFile(core_, core_.TrackVisible, core_.FilePath);
      !written.Ok)
    ShowFailure(written);
  board_.RedrawBoard();
}

}  // namespace orvane::composer
