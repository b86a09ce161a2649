/*
 * Looks controls up by object name, so the window must have built them before the call.
 */
#include "app/AccessKeys.h"

#include <QAbstractButton>
#include <QShortcut>

namespace orvane::recorder {

void SetAccessKeys(QWidget* window, std::span<const AccessKey> keys) {
  for (const AccessKey& access : keys) {
    auto* control = window->findChild<QWidget*>(access.control);
    if (control == nullptr) continue;
    const QKeySequence sequence(Qt::ALT | access.key);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
      button->setShortcut(sequence);
      continue;
    }
    // A child of its control, so both are deleted together and the lambda's pointer stays valid
    // while the shortcut exists.
    auto* shortcut = new QShortcut(sequence, control);
    QObject::connect(shortcut, &QShortcut::activated, control,
                     [control] { control->setFocus(Qt::ShortcutFocusReason); });
  }
}

}  // namespace orvane::recorder
