/*
 * Shows a caption with its access key underlined and emits the same signal, Clicked, for the mouse
 * and for the key, leaving what follows to whoever connects to it.
 */
#include "app/QuitLabel.h"

#include <QKeySequence>
#include <QMouseEvent>
#include <QShortcut>

namespace orvane::recorder {

QuitLabel::QuitLabel(const QString& caption, QWidget* parent) : QLabel(parent), caption_(caption) {
  const qsizetype key = caption.indexOf('&');
  QString shown = caption.toHtmlEscaped();
  if (key >= 0 && key + 1 < caption.size()) {
    // For "E&xit" key is 1: "E", an underlined "x" and "it". Each piece is escaped separately, so
    // that only the underline tags act as markup.
    shown = caption.left(key).toHtmlEscaped() + "<u>" + caption.mid(key + 1, 1).toHtmlEscaped() +
            "</u>" + caption.mid(key + 2).toHtmlEscaped();
    auto* shortcut = new QShortcut(QKeySequence::mnemonic(caption), parent);
    connect(shortcut, &QShortcut::activated, this, &QuitLabel::Clicked);
  }
  setTextFormat(Qt::RichText);
  setText(shown);
}

void QuitLabel::mouseReleaseEvent(QMouseEvent* event) {
  // Letting the button go outside the label does not count as a click.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    emit Clicked();
  }
  QLabel::mouseReleaseEvent(event);
}

}  // namespace orvane::recorder
