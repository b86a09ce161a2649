#pragma once
// Dialogs for window tests: answers come from the script in order, and every question and
// message is recorded. An unscripted question answers Cancel and an unscripted file dialog
// answers as cancelled (an empty name). For each box it also notes whether a main window was on
// screen to stand over.
#include <QApplication>
#include <QMainWindow>
#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

#include "board/Dialogs.h"

namespace orvane::composer::test {

struct FileDialogCall {
  QString Kind;  // "open" or "save"
  QString Title;
  QString FileName;
  QString Filter;
};

class ScriptedDialogs : public Dialogs {
 public:
  void ShowMessage(const QString& text) override {
    NoteWindow();
    Messages << text;
  }
  bool AskOkCancel(const QString& text) override {
    NoteWindow();
    Questions << text;
    if (OkCancelAnswers.empty()) return false;
    const bool answer = OkCancelAnswers.front();
    OkCancelAnswers.pop_front();
    return answer;
  }
  QString OpenFileName(const QString& title, const QString& fileName,
                       const QString& filter) override {
    return Answer({"open", title, fileName, filter});
  }
  QString SaveFileName(const QString& title, const QString& fileName,
                       const QString& filter) override {
    return Answer({"save", title, fileName, filter});
  }

  int AskChoice(const QString& text, const QStringList& buttons, int, int escapeButton) override {
    NoteWindow();
    Choices << text;
    ChoiceButtons = buttons;
    if (ChoiceAnswers.empty()) return escapeButton;
    const int answer = ChoiceAnswers.front();
    ChoiceAnswers.pop_front();
    return answer;
  }

  std::deque<bool> OkCancelAnswers;
  std::deque<int> ChoiceAnswers;  // unscripted: as if the box was closed
  QStringList Choices;
  QStringList ChoiceButtons;
  std::deque<QString> FileAnswers;
  QStringList Messages;
  QStringList Questions;
  std::vector<FileDialogCall> FileCalls;
  QList<bool> WindowShownAtBox;  // per message or question, in order

 private:
  void NoteWindow() {
    bool shown = false;
    for (QWidget* widget : QApplication::topLevelWidgets())
      shown = shown || (qobject_cast<QMainWindow*>(widget) && widget->isVisible());
    WindowShownAtBox << shown;
  }

  QString Answer(FileDialogCall call) {
    FileCalls.push_back(call);
    if (FileAnswers.empty()) return QString();
    QString answer = FileAnswers.front();
    FileAnswers.pop_front();
    return answer;
  }
};

}  // namespace orvane::composer::test
