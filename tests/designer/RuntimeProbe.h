// A saved project run by the built runtime's probe, its database read back.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <QTest>
#include <QUuid>

// A saved project carried out by the built runtime: tests/runtime/runtime_probe runs the steps
// on a project folder; its database is read back with plain queries.

// What the runtime printed, each opened document as its extension; the documents in `opened`.
inline QStringList runProbe(const QString &folder, const QStringList &steps,
                            QStringList *opened = nullptr)
{
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // What the runtime writes for the desktop's programs stays in the project's case.
    environment.insert(QStringLiteral("TMPDIR"), folder);
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(CORVINA_RUNTIME_PROBE), QStringList{folder} + steps);
    if (!probe.waitForFinished(60000))
        probe.kill();
    QStringList lines;
    for (const QString &line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n')) {
        if (line.isEmpty() || line.startsWith(QLatin1String("forms\t")))
            continue;
        if (line.startsWith(QLatin1String("opened\t"))) {
            if (opened)
                opened->append(line.mid(7));
            lines.append(QStringLiteral("opened\t*.") + QFileInfo(line.mid(7)).suffix());
        } else {
            lines.append(line);
        }
    }
    return lines;
}

// Every row of a query on the project's database, its values joined by "|".
inline QStringList databaseRows(const QString &folder, const QString &sql)
{
    QStringList rows;
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(folder + QStringLiteral("/sqlite.db"));
        if (!db.open())
            return {QStringLiteral("not opened")};
        QSqlQuery query(db);
        if (!query.exec(sql))
            return {query.lastError().text()};
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values.append(query.value(i).toString());
            rows.append(values.join(QLatin1Char('|')));
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return rows;
}
