// Checking that dialogs fit their texts and the screen.
#pragma once

#include <QDialog>
#include <QRect>
#include <QStringList>
#include <QTest>

// Shows each dialog and tells those smaller than their layouts need (a text would be cut) or
// reaching past the screen's free area; empty when all fit.
inline QStringList windowMisfits(const QList<QDialog *> &dialogs, const QRect &screen)
{
    QStringList misfits;
    for (QDialog *dialog : dialogs) {
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog))
            misfits.append(dialog->objectName() + QStringLiteral(" not shown"));
        const QSize needed = dialog->minimumSizeHint();
        if (dialog->width() < needed.width() || dialog->height() < needed.height())
            misfits.append(QStringLiteral("%1 %2x%3 needs %4x%5")
                               .arg(dialog->objectName())
                               .arg(dialog->width())
                               .arg(dialog->height())
                               .arg(needed.width())
                               .arg(needed.height()));
        if (!screen.contains(dialog->frameGeometry()))
            misfits.append(dialog->objectName() + QStringLiteral(" off the screen"));
        dialog->hide();
    }
    return misfits;
}
