// Note and instrument messages on CurrentChannel, the instrument box and the device menu.
#include <atomic>
#include <cmath>

#include "core/Composer.h"
#include "midi/MidiOutput.h"
#include "midi/ShortMessages.h"

namespace orvane::composer {

namespace {

SoundingNote Destination(const Composer& composer, int row) {
  const int channel = composer.CurrentChannel;
  if (composer.DrumChannel[channel]) return {kPercussionChannel, composer.DrumNote[channel]};
  return {channel, KeyOfRow(row)};
}

}  // namespace

SoundingNote Composer::NoteOn(int row) {
  const SoundingNote note = Destination(*this, row);
  if (Output) Output->Send(PackNoteOn(note.Channel, note.Key, NoteVelocity));
  return note;
}

void Composer::NoteOff(int row) { NoteOff(Destination(*this, row)); }

void Composer::NoteOff(const SoundingNote& note) {
  if (Output && note.Sounding()) Output->Send(PackNoteOff(note.Channel, note.Key));
}

void Composer::SelectInstrument(int index) {
  // A damaged song file may carry any number; it must not become a stray message.
  if (index < 0 || index >= kInstrumentCount) return;
  const int channel = CurrentChannel;
  if (index >= kFirstPercussionIndex) {
    DrumChannel[channel] = true;
    DrumNote[channel] = static_cast<int16_t>(index - kPercussionKeyOffset);
    return;
  }
  if (Output) {
    Output->Send(PackBankSelectMsb(channel));
    Output->Send(PackBankSelectLsb(channel));
    Output->Send(PackProgramChange(channel, index));
  }
  DrumChannel[channel] = false;
}

bool Composer::ChooseInstrument(int index) {
  if (index < 0 || index >= kInstrumentCount) return false;
  if (HasSelection()) {
    for (int c = SelStart; c <= SelEnd; ++c)
      if (HoldsNote(NoteGrid[EditTrack][c]))
        InstrumentGrid[EditTrack][c] = static_cast<int16_t>(index);
  }
  TrackInstrument[EditTrack] = static_cast<int16_t>(index);
  InstrumentBoxIndex = static_cast<int16_t>(index);
  CurrentChannel = EditTrack;
  // Before the program change, which would otherwise load the instrument while it is sent.
  if (Output) Output->KeepSoundsReady(SoundsOf(*this));
  SelectInstrument(index);
  return !IsLoading;
}

void Composer::TakeEditTrackInstrument() {
  int instrument = TrackInstrument[EditTrack];
  if (instrument < 0 || instrument >= kInstrumentCount) instrument = 0;
  CurrentChannel = EditTrack;
  if (Output) Output->KeepSoundsReady(SoundsOf(*this));
  SelectInstrument(instrument);
  InstrumentBoxIndex = static_cast<int16_t>(instrument);
}

SoundingNote Composer::StartPreview() {
  CurrentChannel = EditTrack;
  return NoteOn(67);  // key 60 for a program, the percussion key for a percussion sound
}

void Composer::EndPreview(const SoundingNote& note) { NoteOff(note); }

int Composer::ChooseDevice(int entry) {
  MidiDeviceId = entry - 1;
  if (!Output) return 0;
  Output->Close();
  return Output->Open(MidiDeviceId);
}

int ColumnIntervalFor(int tempo) {
  const int steps = static_cast<int>(std::lround(tempo / 15.0));
  return steps > 0 ? 1000 / steps : 1000;
}

void Composer::SetTempo(int tempo) {
  if (tempo < 20) tempo = 20;
  if (tempo > 300) tempo = 300;
  Tempo = static_cast<int16_t>(tempo);
  // A running playback reads the interval from its own thread at every check of its wait.
  std::atomic_ref<int16_t>(ColumnInterval).store(static_cast<int16_t>(ColumnIntervalFor(tempo)));
}

}  // namespace orvane::composer
