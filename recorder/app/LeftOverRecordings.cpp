/*
 * Goes through the spools found in the folder and settles each in turn: one marked as saved is
 * deleted, another is described in a question whose answer keeps, deletes or saves it. After a
 * save the spool is deleted only when the save reported success, so a failure or a cancelled
 * dialog leaves it on disk.
 */
#include "app/LeftOverRecordings.h"

#include "app/BackgroundWork.h"
#include "app/ProgrammedNotices.h"
#include "app/SavePathDialog.h"
#include "capture/NumberText.h"
#include "service/SpoolRecovery.h"

namespace orvane::recorder {

namespace {

std::string Describe(const LeftOverSpool& spool) {
  const PcmFormat& format = spool.format;
  // A rate of 0 gives a length of 0 instead of a division by zero.
  const double seconds =
      format.samplesPerSecond > 0 ? static_cast<double>(spool.frames) / format.samplesPerSecond : 0;
  // The cast cuts to hundredths instead of rounding: 100000 frames at 44100 per second are 2.2675
  // s, passed on as 2.26.
  return "A recording was not saved when the recorder last ended:\r\nLength recording " +
         NumberText(static_cast<double>(static_cast<long long>(seconds * 100)) / 100) + " s, " +
         (format.channels == 2 ? "Stereo" : "Mono") + " - " + std::to_string(format.bitsPerSample) +
         " bits - " + std::to_string(format.samplesPerSecond) +
         " samples per second\r\n\r\nSave it as a WAV file?";
}

}  // namespace

void OfferLeftOverRecordings(const std::string& spoolFolder, AppDialogs& dialogs) {
  for (const LeftOverSpool& spool : FindLeftOverSpools(spoolFolder)) {
    // Its take lives in the file it was saved to.
    if (spool.saved) {
      DiscardLeftOverSpool(spool.path);
      continue;
    }
    switch (dialogs.AskRecovery(Describe(spool))) {
      case AppDialogs::Recovery::kKeep:
        break;
      case AppDialogs::Recovery::kDiscard:
        if (DiscardLeftOverSpool(spool.path) != MediaResult::kOk) {
          dialogs.ShowMessage("The left-over recording " + spool.path + " could not be removed.");
        }
        break;
      case AppDialogs::Recovery::kSave: {
        const auto path = AskSavePath(dialogs, "Recovered recording.wav");
        if (!path) break;
        MediaResult saved = MediaResult::kOk;
        std::string converted;
        // The work writes saved and converted by reference and both are read right below, so this
        // call must not return before the work is done.
        RunInBackground("Saving the recording...",
                        [&] { saved = SaveLeftOverSpool(spool.path, *path, &converted); });
        if (saved == MediaResult::kOk) {
          DiscardLeftOverSpool(spool.path);
          if (!converted.empty()) dialogs.ShowMessage(ConvertedSaveMessage(*path, converted));
        } else {
          dialogs.ShowMessage("Saving file failed, file name was: " + *path +
                              "\r\nThe recording is kept for the next start.");
        }
        break;
      }
    }
  }
}

}  // namespace orvane::recorder
