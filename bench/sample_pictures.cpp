// Writes a project's picture package "graphics.dll" from the picture files its static pictures
// name, as the designer's Run packs them: sample_pictures <project folder>. Not a benchmark:
// it lives here to be built with everything else and run by hand (scripts/make-sample-pictures).

#include "formats/FormsFile.h"
#include "formats/PictureArchive.h"
#include "platform/Error.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

namespace {

// Every static picture of an element's controls whose file exists, in element order.
void collect(const QDir &project, const QString &form, const formats::TXmlElement &element,
             QStringList &files, QStringList &names)
{
    for (const formats::TXmlElement &child : element.children) {
        const QString stored = child.attribute(QStringLiteral("dbFileName"));
        if (child.name == QLatin1String("TdbImage") && !stored.isEmpty()) {
            const QString path = stored.contains(QLatin1String(":\\")) ? stored
                                                                       : project.filePath(stored);
            if (QFileInfo(path).isFile()) {
                const QString suffix = QFileInfo(path).suffix();
                files.append(path);
                names.append(QStringLiteral("Forms.") + form + QLatin1Char('.')
                             + child.attribute(QStringLiteral("Name"))
                             + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix));
            }
        }
        collect(project, form, child, files, names);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: sample_pictures <project folder>\n";
        return 2;
    }
    const QDir project(QString::fromLocal8Bit(argv[1]));
    const QString package = project.filePath(QStringLiteral("graphics.dll"));
    try {
        QStringList files;
        QStringList names;
        const formats::TFormsDocument document =
            formats::readFormsFile(project.filePath(QStringLiteral("forms.xml")));
        for (const formats::TXmlElement &form : document.forms)
            collect(project, form.name, form, files, names);
        QFile::remove(package);
        writePictureArchive(package, files, names);
        QTextStream(stdout) << names.size() << " pictures in " << package << '\n';
    } catch (const platform::Error &e) {
        err << e.message() << '\n';
        return 1;
    }
    return 0;
}
