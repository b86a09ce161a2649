#pragma once
// The message seam of the capture procedures: the app shows a modal box titled
// "Orvane Quenlo" with an OK button; tests record the texts.
#include <string>

namespace orvane::recorder {

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  virtual void ShowMessage(const std::string& text) = 0;
};

}  // namespace orvane::recorder
