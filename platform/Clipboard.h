// The system clipboard's plain text.
#pragma once

#include <QString>

namespace platform {

// The system clipboard's plain text; empty when it holds none.
QString clipboardText();
void setClipboardText(const QString &text);

} // namespace platform
