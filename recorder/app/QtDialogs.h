#pragma once
// The dialogs on Qt: modal boxes over their owner or the active window (the notice: a box that
// stands beside it), titled "Orvane Quenlo", no icon.
#include <QPointer>
#include <QWidget>

#include "app/AppDialogs.h"

namespace orvane::recorder {

class QtDialogs : public AppDialogs {
 public:
  // Boxes over owner; over the active window when owner is null (or has gone).
  explicit QtDialogs(QWidget* owner = nullptr);

  void ShowMessage(const std::string& text) override;
  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override;
  std::optional<std::string> OpenFile(const FileFilter& filter) override;
  std::optional<std::string> SaveFile(const std::string& defaultName,
                                      const std::vector<FileFilter>& filters,
                                      std::size_t* chosen) override;
  Recovery AskRecovery(const std::string& text) override;
  bool AskDiscard(const std::string& text) override;
  void ShowNotice(const std::string& text) override;
  std::unique_ptr<AppDialogs> Over(QWidget* window) override;

 private:
  QWidget* Owner() const;

  QPointer<QWidget> owner_;
};

}  // namespace orvane::recorder
