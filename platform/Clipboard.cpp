/*
 * Reads and writes the system clipboard's plain text through the application's QClipboard object.
 */
#include "platform/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

namespace platform {

QString clipboardText() { return QGuiApplication::clipboard()->text(); }

void setClipboardText(const QString &text) { QGuiApplication::clipboard()->setText(text); }

} // namespace platform
