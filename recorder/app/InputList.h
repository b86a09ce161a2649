#pragma once
// The settings window's "Input" list: "Default input" first, then the sound server's capture
// sources by their descriptions, the monitors of the outputs among them ("Monitor of ...").
// Each entry carries the source's name (empty for the default input). A chosen source the
// server no longer offers keeps an entry of its own, marked as not available, so that opening
// the window neither loses the choice (a microphone may be plugged in again) nor hides that
// recordings now come from the default input.
#include <QComboBox>

#include <optional>
#include <string>
#include <vector>

#include "capture/SoundSources.h"

namespace orvane::recorder {

inline constexpr char kDefaultInputCaption[] = "Default input";

class InputList : public QComboBox {
  Q_OBJECT

 public:
  explicit InputList(QWidget* parent = nullptr);

  // Asks `sources` (none: no list to ask) for the sources afresh and shows them with `chosen`
  // selected.
  void Refresh(SoundSources* sources, const std::string& chosen);
  // Selects `chosen` among the sources last listed.
  void Select(const std::string& chosen);
  // The chosen source's name; empty for the default input.
  std::string Chosen() const;

  // The entry of a chosen source that the server did not list.
  static QString MissingCaption(const std::string& name);

 signals:
  // The user chose another entry.
  void InputChosen(const std::string& name);

 private:
  void Rebuild(const std::string& chosen);

  // The server's last answer; nullopt before the first and when none came.
  std::optional<std::vector<SoundSource>> sources_;
};

}  // namespace orvane::recorder
