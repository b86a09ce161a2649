#pragma once
// The one state object of the composer: the song, the view and editing state, the clipboard and
// the MIDI channel state, with the procedures that work on them. The main window owns one for
// the whole run and every handler calls procedures on it; there is no second copy of the song.
// The procedures are defined next to the subsystem they belong to (edit/, midi/, files/).
#include <array>
#include <cstdint>
#include <mutex>
#include <string>

#include "model/EditorState.h"
#include "model/SongModel.h"

namespace orvane {

class MidiOutput;

struct MidiChannelState {
  int16_t CurrentChannel = 0;  // channel 0..7 (= track) of the next note or instrument message
  int16_t NoteVelocity = 127;
  int MidiDeviceId = 0;        // -1 the default output ("MIDI Mapper"), 0.. a device
  std::array<bool, kTrackCount> DrumChannel{};     // last instrument chosen is percussion
  std::array<int16_t, kTrackCount> DrumNote{};     // its key 35..81
};

// Where a note-on went, so that its note-off goes to the same place whatever changed since.
struct SoundingNote {
  int Channel = -1;  // 0..15, -1 when nothing sounds
  int Key = 0;
  bool Sounding() const { return Channel >= 0; }
};

class Composer : public Song,
                 public ViewState,
                 public EditState,
                 public Clipboard,
                 public MidiChannelState {
 public:
  explicit Composer(MidiOutput* output = nullptr) : Output(output) {}
  Composer(const Composer&) = delete;
  Composer& operator=(const Composer&) = delete;

  MidiOutput* Output;          // not owned; may be null (nothing sounds)
  std::mutex SongLock;         // held while the playback thread reads the grids
  std::string FilePath;        // the path the file operation at hand works on
  std::string SongFileName;    // the song file in use, empty when none
  int16_t ColumnInterval = 125;  // milliseconds per column, from Tempo

  bool IsTrackVisible(int track) const { return TrackVisible[track]; }
  int FindSongEnd() { return orvane::FindSongEnd(*this, TrackVisible); }

  // Column clipboard and column operations on the visible tracks (edit/ColumnOperations.cpp).
  void CopySelectionToClipboard();
  void CopySelection();       // copy, drop the selection, choose the start-position tool
  void CutSelection();        // as CopySelection, and close the gap
  void PasteOverwrite();      // clipboard over the columns from StartColumn
  void InsertSpace(int n);    // n >= 1 empty columns at StartColumn; no redraw
  void PasteInsert();         // InsertSpace(ClipWidth + 1), then PasteOverwrite
  void InsertOneColumn();     // the "Insert Space" button

  // Whole-song transforms (edit/Transforms.cpp). Each acts on the selection if there is one.
  void Transpose(int buttonIndex);  // 0: one row down (pitch falls), 1: one row up
  void FlipNotes();
  void ReverseNotes();
  void NewSong();             // the state changes of "New", after the user confirmed

  // MIDI messages on CurrentChannel (midi/ChannelMessages.cpp).
  SoundingNote NoteOn(int row);
  void NoteOff(int row);                  // to the channel and key NoteOn(row) would use now
  void NoteOff(const SoundingNote& note); // to where that note-on went
  void SelectInstrument(int index);
  // Instrument box choice: updates the selected cells of the edit track, TrackInstrument and
  // the channel. Returns true when the caller should now play the 250 ms preview.
  bool ChooseInstrument(int index);
  SoundingNote StartPreview();            // note-on of row 67 on the edit track's channel
  void EndPreview(const SoundingNote& note);
  int ChooseDevice(int entry);            // device menu entry 0..10; returns the open result
  void SetTempo(int tempo);               // Tempo and ColumnInterval
};

// Milliseconds per column for a tempo: 1000 / round(tempo / 15).
int ColumnIntervalFor(int tempo);

}  // namespace orvane
