#pragma once
// Work that may take longer than a frame (writing a long recording to disk) runs on a worker
// thread while the GUI thread keeps drawing. The user's input waits until it is done; after
// half a second an application-modal progress box with `label` shows that something goes on.
// The work must not touch widgets.
#include <functional>

#include <QString>

namespace orvane::recorder {

inline constexpr int kProgressDelayMs = 500;

void RunInBackground(const QString& label, const std::function<void()>& work);

}  // namespace orvane::recorder
