// Typing text into a widget key by key, as a user does.
#pragma once

#include <QTest>
#include <QWidget>

// Types a text into a widget key by key; characters without a key of their own (Cyrillic,
// accented letters) arrive as key events carrying their text, as an input method sends them.
inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() < 128)
            QTest::keyClicks(widget, QString(c));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}
