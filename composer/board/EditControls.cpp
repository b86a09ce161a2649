/*
 * Connects the tool, edit, transpose, track, instrument and device controls to the Composer. Most
 * handlers follow one path: give the keyboard back to the board, make the core call, report an
 * edit through window_, then redraw the board. What the controls show is read back from the core
 * afterwards, so a control's own toggling does not decide its final state. Previews go through
 * transport_.
 */
#include "board/EditControls.h"

#include <utility>

#include "board/BoardView.h"
#include "board/BoardWidget.h"
#include "board/MainWindowUi.h"
#include "board/TransportControls.h"
#include "core/Composer.h"
#include "files/SettingsFile.h"

namespace orvane::composer {

EditControls::EditControls(Composer& core, const MainWindowUi& ui, BoardView& board,
                           TransportControls& transport, SettingsFile& settings, Window window)
    : core_(core),
      ui_(ui),
      board_(board),
      transport_(transport),
      settings_(settings),
      window_(std::move(window)) {
  for (int i = 0; i < 3; ++i)
    connect(ui.FunctionBut[i], &QToolButton::clicked, this, [this, i] { ChooseTool(i); });
  struct CommandRow {
    QToolButton* Button;
    void (Composer::*Command)();
    bool ChangesSong;
  };
  // The lambda copies row, because this table lives only as long as the loop. Copying the
  // selection is the one command here that leaves the song unedited.
  for (const CommandRow& row : {CommandRow{ui.CopyBut, &Composer::CopySelection, false},
                                CommandRow{ui.CutBut, &Composer::CutSelection, true},
                                CommandRow{ui.PasteBut, &Composer::PasteOverwrite, true},
                                CommandRow{ui.PasteIntoBut, &Composer::PasteInsert, true},
                                CommandRow{ui.InsertColumnBut, &Composer::InsertOneColumn, true}})
    connect(row.Button, &QToolButton::clicked, this,
            [this, row] { RunCommand(row.Command, row.ChangesSong); });
  for (int i = 0; i < 2; ++i)
    connect(ui.TransposeBut[i], &QToolButton::clicked, this, [this, i] {
      board_.FocusBoard();
      core_.Transpose(i);
      window_.SongEdited();
      board_.RedrawBoard();
    });
  connect(ui.Combo1, &QComboBox::currentIndexChanged, this, &EditControls::InstrumentChosen);
  // Left with the keyboard, the box would turn arrow keys into instrument changes of the edit
  // track and its selected notes. Queued: the box's list closes only after announcing the choice.
  connect(
      ui.Combo1, &QComboBox::activated, this, [this] { board_.FocusBoard(); },
      Qt::QueuedConnection);
  ui.Tracks->OnEditTrackClicked = [this](int t) { EditTrackClicked(t); };
  ui.Tracks->OnHideClicked = [this](int t) { HideClicked(t); };
  for (int i = 0; i < MainWindowUi::kDeviceEntries; ++i)
    connect(ui.Device[i], &QAction::triggered, this, [this, i] { ChooseDeviceEntry(i); });
  connect(ui.mUseAlphaBlending, &QAction::triggered, this, &EditControls::AlphaBlendingClicked);
  connect(ui.mReverseNotes, &QAction::triggered, this,
          [this] { RunCommand(&Composer::ReverseNotes, true); });
  connect(ui.mFlipNotes, &QAction::triggered, this,
          [this] { RunCommand(&Composer::FlipNotes, true); });
}

void EditControls::ShowSongControls() {
  {
    const QSignalBlocker tempo(ui_.HScroll2);
    ui_.HScroll2->setValue(core_.Tempo);
  }
  ui_.TempoLabel->setText(QString::number(core_.Tempo));
  {
    // Without the blocker, setCurrentIndex would run InstrumentChosen, and merely showing a song
    // could count as an edit. The inner scope ends the blocking right after the call.
    const QSignalBlocker box(ui_.Combo1);
    ui_.Combo1->setCurrentIndex(core_.InstrumentBoxIndex);
  }
  ui_.Tracks->Show(core_.EditTrack, core_.TrackVisible);
  ShowTool();
}

void EditControls::ChooseTool(int tool) {
  board_.FocusBoard();
  core_.ToolMode = static_cast<int16_t>(tool);
  ShowTool();
}

void EditControls::ShowTool() {
  // ToolMode is used directly as an index, so it must be 0..2 here.
  ui_.FunctionBut[core_.ToolMode]->setChecked(true);
  ui_.MusicBox->setCursor(core_.ToolMode == kDrawMode ? Qt::ArrowCursor : Qt::CrossCursor);
}

void EditControls::EditTrackClicked(int track) {
  board_.FocusBoard();
  const TrackChoice choice = core_.ChooseEditTrack(track);
  // Comes before the check, so the window hears of the click even when the core refused the track.
  window_.SongControlsChanged();
  if (!choice.Chosen) return;
  if (choice.Preview) transport_.Playback().PreviewInstrument();
  window_.SongEdited();
  board_.RedrawBoard();
}

void EditControls::HideClicked(int track) {
  board_.FocusBoard();
  // The click has already toggled the button, so its checked state is the wanted one; Show then
  // sets the buttons from the core's visibility.
  core_.SetTrackHidden(track, ui_.Tracks->TrackHide[track]->isChecked());
  ui_.Tracks->Show(core_.EditTrack, core_.TrackVisible);
  board_.RedrawBoard();
}

void EditControls::InstrumentChosen(int index) {
  // The box reports -1 when it has no current entry, which is no choice of an instrument.
  if (index < 0) return;
  if (core_.ChooseInstrument(index)) transport_.Playback().PreviewInstrument();
  if (!core_.IsLoading) window_.SongEdited();
}

void EditControls::RunCommand(void (Composer::*command)(), bool changesSong) {
  board_.FocusBoard();
  (core_.*command)();
  // Shows the tool again in case the command changed ToolMode.
  ShowTool();
  if (changesSong) window_.SongEdited();
  board_.RedrawBoard();
}

void EditControls::ShowAlphaBlending() {
  ui_.mUseAlphaBlending->setChecked(core_.UseAlphaBlending);
}

void EditControls::AlphaBlendingClicked() {
  const FileResult written = settings_.ToggleAlphaBlending(core_);
  // The tick follows the core's setting, not what the click did to the menu entry, and is set
  // before any message about a failed write.
  ShowAlphaBlending();
  if (!written.Ok) window_.Tell(QString::fromStdString(written.Message));
  board_.RedrawBoard();
}

void EditControls::ChooseDeviceEntry(int entry) {
  // Keeps the entry ticked even if the click was on the one already chosen, which could otherwise
  // untick it.
  ui_.Device[entry]->setChecked(true);
  const int result = core_.ChooseDevice(entry);
  if (result != 0) window_.Tell(QStringLiteral("Couldn't open midi out, rc = %1").arg(result));
}

}  // namespace orvane::composer
