#pragma once
// Dialogs that show nothing: messages, input boxes and file dialogs are recorded with what
// they were asked, and answered from queues the test fills (an empty queue answers Cancel).
// modalCount counts every box that would wait for the user (all but the notice).
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/AppDialogs.h"

namespace orvane::recorder::test {

struct AskedInput {
  std::string prompt;
  std::string title;
  std::string defaultText;
};

class ScriptedDialogs : public AppDialogs {
 public:
  void ShowMessage(const std::string& text) override {
    messages.push_back(text);
    Opened();
    // What happens while the box is open (a timer tick): run once.
    if (whileMessageOpen) std::exchange(whileMessageOpen, nullptr)();
  }

  std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                      const std::string& defaultText) override {
    inputs.push_back({prompt, title, defaultText});
    Opened();
    return Next(inputAnswers);
  }
  std::optional<std::string> OpenFile(const FileFilter& filter) override {
    filters.push_back(filter.description + "|" + filter.pattern);
    Opened();
    return Next(openAnswers);
  }
  // filters gets the offered filters as "description|pattern", one a line; saveFilters the one
  // offered first.
  std::optional<std::string> SaveFile(const std::string& defaultName,
                                      const std::vector<FileFilter>& offered,
                                      std::size_t* chosen) override {
    saveDefaults.push_back(defaultName);
    std::string lines;
    for (const FileFilter& filter : offered) {
      lines += (lines.empty() ? "" : "\n") + filter.description + "|" + filter.pattern;
    }
    filters.push_back(lines);
    saveFilters.push_back(*chosen < offered.size() ? offered[*chosen].description : "");
    Opened();
    if (!filterChoices.empty()) {
      *chosen = filterChoices.front();
      filterChoices.pop_front();
    }
    return Next(saveAnswers);
  }
  void ShowNotice(const std::string& text) override {
    notices.push_back(text);
    if (whenNoticeShown) whenNoticeShown();
  }
  Recovery AskRecovery(const std::string& text) override {
    recoveryQuestions.push_back(text);
    Opened();
    if (recoveryAnswers.empty()) return Recovery::kKeep;
    const Recovery answer = recoveryAnswers.front();
    recoveryAnswers.pop_front();
    return answer;
  }

  bool AskDiscard(const std::string& text) override {
    discardQuestions.push_back(text);
    Opened();
    if (discardAnswers.empty()) return false;
    const bool answer = discardAnswers.front();
    discardAnswers.pop_front();
    return answer;
  }

  std::vector<std::string> messages;
  std::vector<std::string> notices;  // boxes that did not wait for their OK
  std::vector<AskedInput> inputs;
  std::vector<std::string> filters;
  std::vector<std::string> saveDefaults;
  std::vector<std::string> saveFilters;
  std::vector<std::string> recoveryQuestions;
  std::deque<std::optional<std::string>> inputAnswers;
  std::deque<std::optional<std::string>> openAnswers;
  std::deque<std::optional<std::string>> saveAnswers;
  std::deque<std::size_t> filterChoices;  // the filter each save dialog ends on; none: as offered
  std::deque<Recovery> recoveryAnswers;
  std::vector<std::string> discardQuestions;
  std::deque<bool> discardAnswers;  // true: "Discard"
  std::function<void()> whileMessageOpen;
  // What happens while the next modal box of any kind is open: run once.
  std::function<void()> whileModalOpen;
  std::function<void()> whenNoticeShown;
  int modalCount = 0;

 private:
  void Opened() {
    ++modalCount;
    if (whileModalOpen) std::exchange(whileModalOpen, nullptr)();
  }

  static std::optional<std::string> Next(std::deque<std::optional<std::string>>& answers) {
    if (answers.empty()) return std::nullopt;
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace orvane::recorder::test
