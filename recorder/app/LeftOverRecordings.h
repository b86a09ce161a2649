#pragma once
// Recordings left in the spool folder by a recorder that did not end normally (a crash, a
// power cut), or kept there by one that was closed with a take not saved. A recording that was
// saved before it was left is removed without a word. At start-up each other one is offered:
// "Save..." asks for a WAV file through the save dialog and removes the recording once it is saved;
// "Discard" removes it; Cancel (or a cancelled save dialog, or a failed save) keeps it for the next
// start.
#include <string>

#include "app/AppDialogs.h"

namespace orvane::recorder {

void OfferLeftOverRecordings(const std::string& spoolFolder, AppDialogs& dialogs);

}  // namespace orvane::recorder
