// The designer's pictures for the README: the sample project's main form with a control selected,
// and the button action editor opened on its search button. The real windows run offscreen on a
// copy of the sample in a temporary documents folder; a TestHost answers the promotional window
// and the open dialog.
#include "Shots.h"

#include "tests/designer/InspectorInput.h"

#include "designer/editors/frm_ButtonAction.h"

#include <cstdio>

namespace {

int run(const QString &out)
{
    DesignerFixture f;
    TfrmMain *m = f.main();
    // Wide enough for the sample's main form beside the inspector.
    m->resize(1180, 760);
    shots::settle();

    const QString project = f.path(QStringLiteral("Documents/Corvina/Contacts"));
    if (!copyTree(shots::sampleFolder(), project)) {
        std::fprintf(stderr, "cannot copy the sample project\n");
        return 1;
    }
    const QString file = QDir(project).filePath(QStringLiteral("Contacts.crv"));

    // Open, as the tool bar's button does: the project's first form page comes up.
    f.host.fileAnswers.push_back(file);
    m->tbOpen->trigger();
    shots::settle();
    TPanelForm *form = m->GetActiveDesignPanelForm();
    auto *search = form ? form->findChild<QWidget *>(QStringLiteral("btnSearch")) : nullptr;
    if (!search || !f.host.messages.isEmpty()) {
        std::fprintf(stderr, "the sample did not open: %s\n",
                     qPrintable(f.host.messageTexts().join(QLatin1Char('|'))));
        return 1;
    }
    // A press on the button selects it, with its handles and its rows in the inspector.
    QTest::mousePress(search, Qt::LeftButton, {}, QPoint(2, 2));
    QTest::mouseRelease(search, Qt::LeftButton, {}, QPoint(2, 2));
    if (!shots::save(m, out, QStringLiteral("designer-form.png")))
        return 1;

    // The action editor behind the inspector's Action row, pictured while it is up.
    bool saved = false;
    const auto answerPromotional = f.host.onModal;
    f.host.onModal = [&](QDialog &dialog) -> std::optional<int> {
        if (dialog.objectName() != QLatin1String("frmButtonAction"))
            return answerPromotional(dialog);
        dialog.show();
        saved = shots::save(&dialog, out, QStringLiteral("designer-action.png"));
        dialog.hide();
        return QDialog::Rejected;
    };
    pressEditButton(m->Inspector, QStringLiteral("Action"));
    if (!saved) {
        std::fprintf(stderr, "the action editor did not open\n");
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return shots::takePictures(argc, argv, "the designer", run);
}
