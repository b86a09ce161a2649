/*
 * Keeps the server's last source list in sources_ and builds the combo box from it, so selecting
 * another entry needs no new query; only index changes made outside Rebuild emit InputChosen.
 */
#include "app/InputList.h"

#include <QSignalBlocker>

namespace orvane::recorder {

InputList::InputList(QWidget* parent) : QComboBox(parent) {
  Rebuild({});
  connect(this, &QComboBox::currentIndexChanged, this, [this] { emit InputChosen(Chosen()); });
}

QString InputList::MissingCaption(const std::string& name) {
  return QString::fromStdString(name) + " (not available: recording from the default input)";
}

void InputList::Refresh(SoundSources* sources, const std::string& chosen) {
  if (sources != nullptr) sources_ = sources->List();
  Rebuild(chosen);
}

void InputList::Select(const std::string& chosen) { Rebuild(chosen); }

std::string InputList::Chosen() const { return currentData().toString().toStdString(); }

void InputList::Rebuild(const std::string& chosen) {
  // Without the blocker, clearing and refilling the box would emit index changes and report a
  // choice nobody made.
  const QSignalBlocker quiet(this);
  clear();
  addItem(kDefaultInputCaption, QString());
  if (sources_) {
    for (const SoundSource& source : *sources_) {
      addItem(QString::fromStdString(source.description), QString::fromStdString(source.name));
    }
  }
  QString tip;
  const QString name = QString::fromStdString(chosen);
  // Once this block has run, a named source has an entry, so findData below cannot return -1 for
  // it and leave the box without a selection.
  if (!chosen.empty() && findData(name) < 0) {
    // Without an answer from the server nobody knows whether the source is there.
    const QString caption = sources_ ? MissingCaption(chosen) : name;
    addItem(caption, name);
    if (sources_) tip = caption;
  }
  setCurrentIndex(findData(name));
  setToolTip(tip);
}

}  // namespace orvane::recorder
