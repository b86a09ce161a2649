#pragma once
// The window's editing controls: the tools, the clipboard and Insert Space buttons, Transpose,
// the instrument box, the track panel, the Extra menu's song transforms, the device menu and
// Use Alpha Blending. Each handler makes one call on the Composer, then shows its state.
#include <QObject>
#include <QString>
#include <functional>

namespace orvane::composer {

class BoardView;
class Composer;
class MainWindowUi;
class SettingsFile;
class TransportControls;

class EditControls : public QObject {
  Q_OBJECT
 public:
  struct Window {
    std::function<void()> SongEdited;           // the song may have changed
    std::function<void()> SongControlsChanged;  // the edit track changed the song's controls
    std::function<void(const QString&)> Tell;   // a message box, once the window shows
  };

  EditControls(Composer& core, const MainWindowUi& ui, BoardView& board,
               TransportControls& transport, SettingsFile& settings, Window window);

  // Tempo bar, instrument box, track panel and tool as the Composer has them.
  void ShowSongControls();
  void ShowTool();
  void ChooseDeviceEntry(int entry);  // device menu entry 0..10
  void InstrumentChosen(int index);   // instrument box entry 0..174
  void ShowAlphaBlending();

 private:
  void ChooseTool(int tool);
  void EditTrackClicked(int track);
  void HideClicked(int track);
  void RunCommand(void (Composer::*command)(), bool changesSong);
  void AlphaBlendingClicked();

  Composer& core_;
  const MainWindowUi& ui_;
  BoardView& board_;
  TransportControls& transport_;
  SettingsFile& settings_;
  Window window_;
};

}  // namespace orvane::composer
