// The database a runtime executable makes at its first start, read back as statements.
#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QTest>
#include <QUuid>

// Starts a runtime executable as a user starts it, offscreen, with its own folder as working
// folder (it reads the project beside itself), waits until the database it makes there holds
// `tables` tables and stops it. The statements of the tables as sqlite_master keeps them, in
// creation order; a text saying what went wrong when it did not start.
inline QStringList runtimeSchema(const QString &runtime, int tables)
{
    const QString folder = QFileInfo(runtime).absolutePath();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(runtime, {});
    if (!process.waitForStarted())
        return {QStringLiteral("runtime not started")};
    QStringList schema;
    const QString connection = QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("sqlite.db")));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        QElapsedTimer waited;
        waited.start();
        // The database is made when the main window is first shown; the tables come together.
        while (waited.elapsed() < 30000 && schema.size() < tables) {
            QTest::qWait(50);
            schema.clear();
            if (!QFile::exists(db.databaseName()) || !db.open())
                continue;
            QSqlQuery query(db);
            query.setForwardOnly(true);
            if (query.exec(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND "
                                          "name NOT LIKE 'sqlite%' ORDER BY rowid")))
                while (query.next())
                    schema.append(query.value(0).toString());
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    process.kill();
    process.waitForFinished();
    return schema;
}
