/*
 * Supplies the row labels, instrument labels and track colours that the rest of the composer looks
 * up by index. The labels are put together from the literal tables below on the first request and
 * then kept for the rest of the run, so callers share one array by reference. The colours come
 * straight from two constant tables and are returned by value. The test for a sharp row reads the
 * finished label instead of working from the key, so it depends on how the labels are spelled. No
 * lookup checks its index: rows must be 0..127 and tracks 0..7.
 */
#include "model/Tables.h"

namespace orvane::composer {

namespace {

// Indexed by key modulo 12, starting at C because MIDI key 0 is a C. A sharp is spelled with a
// trailing '#', and IsSharpRow relies on that character being the last one of the label.
const char* const kNoteLetters[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                      "F#", "G",  "G#", "A",  "A#", "B"};

// The position in this table is the program number: BuildInstrumentList puts the index in front of
// the name, and songs store the index, so moving an entry would label existing songs wrongly.
// Exactly 128 names are needed. One too many does not compile, but one too few compiles and leaves
// a null pointer at the end, which must not be appended to a std::string.
const char* const kProgramNames[128] = {"Acoustic Grand Piano",
                                        "Bright Acoustic Piano",
                                        "Electric Grand Piano",
                                        "Honky-Tonk Piano",
                                        "Electric Piano 1",
                                        "Electric Piano 2",
                                        "Harpsichord",
                                        "Clav",
                                        "Celesta",
                                        "Glockenspiel",
                                        "Music Box",
                                        "Vibraphone",
                                        "Marimba",
                                        "Xylophone",
                                        "Tubular Bells",
                                        "Dulcimer",
                                        "Drawbar Organ",
                                        "Percussive Organ",
                                        "Rock Organ",
                                        "Church Organ",
                                        "Reed Organ",
                                        "Accordian",
                                        "Harmonica",
                                        "Tango Accordian",
                                        "Nylon Guitar",
                                        "Steel Guitar",
                                        "Jazz Electric Guitar",
                                        "Clean Electric Guitar",
                                        "Muted Electric Guitar",
                                        "Overdriven Guitar",
                                        "Distortion Guitar",
                                        "Guitar Harmonics",
                                        "Acoustic Bass",
                                        "Finger Electric Bass",
                                        "Pick Electric Bass",
                                        "Fretless Bass",
                                        "Slap Bass 1",
                                        "Slap Bass 2",
                                        "Synth Bass 1",
                                        "Synth Bass 2",
                                        "Violin",
                                        "Viola",
                                        "Cello",
                                        "Contrabass",
                                        "Tremolo Strings",
                                        "Pizzicato Strings",
                                        "Orchestral Strings",
                                        "Timpani",
                                        "String Ensemble 1",
                                        "String Ensemble 2",
                                        "Synth Strings 1",
                                        "Synth Strings 2",
                                        "Choir Aahs",
                                        "Voice Oohs",
                                        "Synth Voice",
                                        "Orchestra Hit",
                                        "Trumpet",
                                        "Trombone",
                                        "Tuba",
                                        "Muted Trumpet",
                                        "French Horn",
                                        "Brass Section",
                                        "Synth Brass 1",
                                        "Synth Brass 2",
                                        "Soprano Sax",
                                        "Alto Sax",
                                        "Tenor Sax",
                                        "Baritone Sax",
                                        "Oboe",
                                        "English Horn",
                                        "Bassoon",
                                        "Clarinet",
                                        "Piccolo",
                                        "Flute",
                                        "Recorder",
                                        "Pan Flute",
                                        "Blown Bottle",
                                        "Shakuhachi",
                                        "Whistle",
                                        "Ocarina",
                                        "Lead 1 (square)",
                                        "Lead 2 (sawtooth)",
                                        "Lead 3 (calliope)",
                                        "Lead 4 (chiff)",
                                        "Lead 5 (charang)",
                                        "Lead 6 (voice)",
                                        "Lead 7 (fifths)",
                                        "Lead 8 (bass+lead)",
                                        "Pad 1 (new age)",
                                        "Pad 2 (warm)",
                                        "Pad 3 (polysynth)",
                                        "Pad 4 (choir)",
                                        "Pad 5 (bowed)",
                                        "Pad 6 (metallic)",
                                        "Pad 7 (halo)",
                                        "Pad 8 (sweep)",
                                        "FX 1 (rain)",
                                        "FX 2 (soundtrack)",
                                        "FX 3 (crystal)",
                                        "FX 4 (atmosphere)",
                                        "FX 5 (brightness)",
                                        "FX 6 (goblins)",
                                        "FX 7 (echoes)",
                                        "FX 8 (sci-fi)",
                                        "Sitar",
                                        "Banjo",
                                        "Shamisen",
                                        "Koto",
                                        "Kalimba",
                                        "Bagpipe",
                                        "Fiddle",
                                        "Shanai",
                                        "Tinkle Bell",
                                        "Agogo",
                                        "Steel Drums",
                                        "Woodblock",
                                        "Taiko Drum",
                                        "Melodic Tom",
                                        "Synth Drum",
                                        "Reverse Cymbal",
                                        "Guitar Fret Noise",
                                        "Breath Noise",
                                        "Seashore",
                                        "Bird Tweet",
                                        "Telephone Ring",
                                        "Helicopter",
                                        "Applause",
                                        "Gunshot"};

// Percussion keys 35..81 in key order.
const char* const kPercussionNames[47] = {"Acoustic Bass Drum",
                                          "Bass Drum 1",
                                          "Side Stick",
                                          "Acoustic Snare",
                                          "Hand Clap",
                                          "Electric Snare",
                                          "Low Floor Tom",
                                          "Closed High-Hat",
                                          "High Floor Tom",
                                          "Pedal High-Hat",
                                          "Low Tom",
                                          "Open High-Hat",
                                          "Low-Mid Tom",
                                          "High-Mid Tom",
                                          "Crash Cymbal 1",
                                          "High Tom",
                                          "Ride Cymbal 1",
                                          "Chinese Cymbal",
                                          "Ride Bell",
                                          "Tambourine",
                                          "Splash Cymbal",
                                          "Cowbell",
                                          "Crash Cymbal 2",
                                          "Vibraslap",
                                          "Ride Cymbal 2",
                                          "High Bongo",
                                          "Low Bongo",
                                          "Mute High Conga",
                                          "Open High Conga",
                                          "Low Conga",
                                          "High Timbale",
                                          "Low Timbale",
                                          "High Agogo",
                                          "Low Agogo",
                                          "Cabasa",
                                          "Maracas",
                                          "Short Whistle",
                                          "Long Whistle",
                                          "Short Guiro",
                                          "Long Guiro",
                                          "Claves",
                                          "High Wood Block",
                                          "Low Wood Block",
                                          "Mute Cuica",
                                          "Open Cuica",
                                          "Mute Triangle",
                                          "Open Triangle"};

// Indexed by track 0..7, as red, green and blue. The order is what ties a colour to a track, so
// swapping two entries recolours those tracks in existing songs too.
const Rgb kTrackColors[kTrackCount] = {{255, 0, 0},   {255, 128, 0}, {192, 192, 0},
                                       {0, 255, 0},   {0, 255, 255}, {128, 128, 255},
                                       {255, 0, 255}, {153, 102, 68}};
// Paler partners of kTrackColors in the same track order; a change to one table usually needs the
// matching entry changed here. No component is lower than its counterpart above: track 0 goes from
// 255, 0, 0 to 255, 192, 192, and track 7 from 153, 102, 68 to 238, 204, 170.
const Rgb kTrackLightColors[kTrackCount] = {{255, 192, 192}, {255, 224, 192}, {255, 255, 192},
                                            {192, 255, 192}, {192, 255, 255}, {192, 192, 255},
                                            {255, 192, 255}, {238, 204, 170}};

// Walks the keys upwards by octave and letter and stores each label at its row, which counts the
// other way. All 128 rows receive a label, so no string is left empty; IsSharpRow needs this,
// since back() on an empty string is undefined.
std::array<std::string, kRowCount> BuildNoteNames() {
  std::array<std::string, kRowCount> names;
  // The range is wider than the keyboard. Octave 10 is the last one with valid keys and stops at
  // G; octave 11 would start at key 132, so the check inside the loop drops all of it.
  for (int octave = 0; octave <= 11; ++octave)
    for (int letter = 0; letter < 12; ++letter) {
      // Octaves are numbered from 0 at key 0, so middle C, key 60 = 12 * 5 + 0, is labelled "5C"
      // here, where other programs may write C4 or C3.
      const int key = 12 * octave + letter;
      // Row 0 is the highest pitch, hence 127 - key, the inverse of KeyOfRow. Key 127 = 12 * 10 +
      // 7 gives row 0 the label "10G", and key 0 gives row 127 the label "0C". Without the bound,
      // key 128 (octave 10, letter 8) would write to index -1.
      if (key < kRowCount) names[127 - key] = std::to_string(octave) + kNoteLetters[letter];
    }
  return names;
}

// Fills one list from two tables: the programs first, then the percussion sounds, so that the
// position in the list equals the index stored in InstrumentGrid and TrackInstrument. The two
// tables must together hold kInstrumentCount names: 128 + 47 = 175.
std::array<std::string, kInstrumentCount> BuildInstrumentList() {
  std::array<std::string, kInstrumentCount> list;
  // The number shown is the zero-based program number as it is sent in a program change, so the
  // first entry reads "0 Acoustic Grand Piano" and the last one here "127 Gunshot".
  for (int i = 0; i < 128; ++i) list[i] = std::to_string(i) + " " + kProgramNames[i];
  // Percussion labels show the list index, not the MIDI key. Index 128 reads "128 Acoustic Bass
  // Drum" and sounds key 128 - 93 = 35; index 174 takes name 46, "Open Triangle", and sounds key
  // 81. Raising kInstrumentCount without adding names would read past the end of kPercussionNames.
  for (int i = 128; i < kInstrumentCount; ++i)
    list[i] = std::to_string(i) + " " + kPercussionNames[i - 128];
  return list;
}

}  // namespace

const std::array<std::string, kRowCount>& NoteNames() {
  // A function-local static is built once, on the first call, and the language makes other threads
  // wait if they call meanwhile. It also lets code that runs during static initialisation in
  // another source file ask for the names without depending on the order of initialisation. The
  // returned reference stays valid until the program's static objects are destroyed.
  static const auto names = BuildNoteNames();
  return names;
}

// Looks at the last character of the row's label: row 66 is key 61, "5C#", and gives true, while
// row 67 is key 60, "5C", and gives false. A label format that put anything after the letter, such
// as the octave number, would make this false for all rows.
bool IsSharpRow(int row) { return NoteNames()[row].back() == '#'; }

const std::array<std::string, kInstrumentCount>& InstrumentList() {
  // Built on first use and shared, in the same way as the note names; callers that keep the
  // reference see the same 175 strings, which never change afterwards.
  static const auto list = BuildInstrumentList();
  return list;
}

// The track indexes the array directly, so a caller holding a "no track" value such as -1 must
// test it before asking for a colour.
Rgb TrackColor(int track) { return kTrackColors[track]; }
Rgb TrackLightColor(int track) { return kTrackLightColors[track]; }

}  // namespace orvane::composer
