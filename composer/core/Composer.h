#pragma once
// The one state object of the composer: the song, the view and editing state, the clipboard and
// the MIDI channel state, with the procedures that work on them. The main window owns one for
// the whole run and every handler calls procedures on it; there is no second copy of the song.
// The procedures are defined next to the subsystem they belong to (edit/, midi/, files/).
#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "history/EditHistory.h"
#include "model/EditorState.h"
#include "model/FileResult.h"
#include "model/MouseState.h"
#include "model/ScrollBarSetting.h"
#include "model/SongModel.h"
#include "model/SoundingNote.h"
#include "model/TrackChoice.h"

namespace orvane::composer {

class MidiOutput;

struct MidiChannelState {
  int16_t CurrentChannel = 0;  // channel 0..7 (= track) of the next note or instrument message
  int16_t NoteVelocity = 127;
  int MidiDeviceId = 0;  // -1 the default output ("MIDI Mapper"), 0.. a device
  std::array<bool, kTrackCount> DrumChannel{};  // last instrument chosen is percussion
  std::array<int16_t, kTrackCount> DrumNote{};  // its key 35..81
};

class Composer : public Song,
                 public ViewState,
                 public EditState,
                 public Clipboard,
                 public MidiChannelState,
                 public MouseState {
 public:
  explicit Composer(MidiOutput* output = nullptr) : Output(output) {}
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  MidiOutput* Output;            // not owned; may be null (nothing sounds)
  std::mutex SongLock;           // held while the playback thread reads the grids
  std::string FilePath;          // the path the file operation at hand works on
  std::string SongFileName;      // the song file in use, absolute, empty when none
  std::string ImportedFrom;      // the MIDI file an unsaved song came from, absolute; empty once
                                 // the song is saved, or for any other song
  int16_t ColumnInterval = 125;  // milliseconds per column, from Tempo

  bool IsTrackVisible(int track) const { return TrackVisible[track]; }
  int FindSongEnd() { return orvane::composer::FindSongEnd(*this, TrackVisible); }

  // Column clipboard and column operations on the visible tracks (edit/ColumnOperations.cpp).
  void CopySelectionToClipboard();
  void CopySelection();     // copy, drop the selection, choose the start-position tool
  void CutSelection();      // as CopySelection, and close the gap
  void PasteOverwrite();    // clipboard over the columns from StartColumn
  void InsertSpace(int n);  // n >= 1 empty columns at StartColumn; no redraw
  void PasteInsert();       // InsertSpace(ClipWidth + 1), then PasteOverwrite
  void InsertOneColumn();   // the "Insert Space" button

  // Whole-song transforms (edit/Transforms.cpp). Each acts on the selection if there is one.
  void Transpose(int buttonIndex);  // 0: one row down (pitch falls), 1: one row up
  void FlipNotes();
  void ReverseNotes();
  void NewSong();  // the state changes of "New", after the user confirmed; the
                   // undo history starts afresh at the empty song

  // MIDI messages on CurrentChannel (midi/ChannelMessages.cpp).
  SoundingNote NoteOn(int row);
  void NoteOff(int row);                   // to the channel and key NoteOn(row) would use now
  void NoteOff(const SoundingNote& note);  // to where that note-on went
  void SelectInstrument(int index);
  // Instrument box choice: updates the selected cells of the edit track, TrackInstrument and
  // the channel. Returns true when the caller should now play the 250 ms preview.
  bool ChooseInstrument(int index);
  // After a song arrived (New, Open, import, restore): the edit track's channel and the
  // instrument box take the edit track's instrument (0 when out of range), without a preview
  // and without touching any cell.
  void TakeEditTrackInstrument();
  SoundingNote StartPreview();  // note-on of row 67 on the edit track's channel
  void EndPreview(const SoundingNote& note);
  int ChooseDevice(int entry);  // device menu entry 0..10; returns the open result
  void SetTempo(int tempo);     // Tempo and ColumnInterval

  // Mouse editing on the board (edit/MouseEditing.cpp). x and y are board pixels, logical and
  // measured from the board's top-left corner; a pointer outside the board gives values outside
  // the board. Presses are refused while IsPlaying, and while another gesture is in progress.
  // A press on the board's last pixel column or row counts as the last visible column or row.
  BoardUpdate PressBoard(BoardButton button, double x, double y);
  BoardUpdate DragOnBoard(double x);  // pointer moved with a button held
  BoardUpdate ReleaseBoard(BoardButton button, double x, double y);
  // Pointer moved with no button held: true when InstLabel must show label (may be "").
  bool HoverOverBoard(double x, std::string& label);
  bool PressTopBar(double x);  // x from the board's left edge; true: RedrawBoard
  // Ends a gesture whose release will not come (the mouse was taken away): its notes end,
  // nothing is written. Returns what the board must draw (kRedrawBoard after a drag).
  BoardUpdate CancelGesture();
  // The other visible tracks' notes in board column AuditionColumn: sound / end them.
  void AuditionColumnOn();
  void AuditionColumnOff();
  // Writes a note of the edit track on row 0..127 over song columns first..last (0..1000,
  // last < first means first) with TrackInstrument, then splits the held cell after it.
  void DrawNote(int first, int last, int row);
  // Erases the edit track's note holding song column 0..1000, including its part before and
  // after; false when the column holds no note.
  bool EraseNoteAt(int column);
  // The instrument box text of the edit track's note in song column 0..1000, "" when none.
  std::string NoteNameAt(int column) const;

  // Track panel (edit/TrackPanel.cpp). Hidden tracks cannot be edited and the edit track
  // cannot be hidden.
  TrackChoice ChooseEditTrack(int track);
  bool SetTrackHidden(int track, bool hidden);  // false when refused or nothing changed
  bool CanHideTrack(int track) const { return track != EditTrack; }     // hide box enabled
  bool CanChooseTrack(int track) const { return TrackVisible[track]; }  // edit button enabled

  // View arithmetic (model/ViewArithmetic.cpp).
  // Client area size in logical pixels: sets LastViewColumn/LastViewRow, the halves and the
  // view ends, keeping ScrollColumn and TopRow unless the view would pass column 999 or row 127.
  void LayOutView(int clientWidth, int clientHeight);
  int BoardWidth() const { return 16 * LastViewColumn + 17; }  // pixels
  int BoardHeight() const { return 16 * LastViewRow + 17; }    // pixels
  ScrollBarSetting HorizontalScrollBar() const;
  ScrollBarSetting VerticalScrollBar() const;
  void ScrollColumnsTo(int value);  // horizontal scroll bar value -> ScrollColumn
  void ScrollRowsTo(int value);     // vertical scroll bar value -> TopRow
  void Rewind();                    // view and StartColumn back to column 0
  // Shows the page that begins at song column 0..1000 unless that column is on screen
  // (the last page near 999); true when the view moved.
  bool ShowPageAt(int column);
  // The play cursor's column for play position 0..1000, turning the page past the right edge.
  PageTurn TurnPageFor(int playPosition);

  // Song files as the window uses them (files/SongOpening.cpp). On failure nothing changes.
  // OpenSong: reads the song, the tempo and track instruments, chooses the edit track's
  // instrument without a preview, rewinds the view, makes path (absolute) the song file in use
  // and starts the undo history afresh at the song read.
  FileResult OpenSong(const std::string& path);
  // What follows a song that arrives whole, read or imported: it replaces the song under the
  // lock, the edit track's instrument is chosen without a preview and the view rewinds.
  void TakeSong(const Song& arrived);
  // A Standard MIDI File turned into a song (files/MidiImport.h), taken as OpenSong takes a song
  // read, but unsaved and with no song file; *warnings gets what the song could not hold.
  FileResult ImportMidiSong(const std::string& path, std::vector<std::string>* warnings);
  // A recovery file's song, opened as by OpenSong but unsaved and belonging to songFileName
  // (absolute; a relative one is dropped, so that the song has no file).
  FileResult RestoreSong(const std::string& recoveryPath, const std::string& songFileName);
  FileResult SaveSong(const std::string& path);  // writes; then path (absolute) is the song file
  std::string WindowCaption() const;             // "Orvane Tarnello" or "Orvane Tarnello - " + file

  // Playback on the Composer (core/Playing.cpp). StartPlayback: false, changing nothing, when
  // playback already runs. EndPlayback: false when nothing was playing.
  bool StartPlayback();
  bool EndPlayback();

  // Per board row 0..LastViewRow, whether the note name beside it is sharp (the board shades
  // those rows); rows past the keys are not sharp (core/ViewArithmetic.cpp).
  std::vector<bool> SharpRowsInView() const;

  // Undo and redo (history/HistoryCommands.cpp). Every handler that may have changed the song
  // calls RecordEdit after its core call; a gesture or a tempo drag calls it once, at its end.
  EditHistory History;
  bool RecordEdit();  // true when the song changed since the last step
  bool UndoEdit();    // false, changing nothing, while playing or with nothing to undo
  bool RedoEdit();    // the same for redo; both keep SongFileName and everything of the view
};

// Milliseconds per column for a tempo: 1000 / round(tempo / 15).
int ColumnIntervalFor(int tempo);

}  // namespace orvane::composer
