#pragma once

#include "aiapprepository.h"
#include "appdatabase.h"
#include "boxstore.h"
#include "boxtestsupport.h"
#include "connection/databaseconnection.h"
#include "daos/aiappconfigdao.h"
#include "databasetesting.h"
#include "error/appexception.h"
#include "settingskeys.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace quorvel::test {

/// A real database file and a real box directory in a temporary folder; the database's clock stands
/// still at `now` until a test moves it.
struct AIAppFixture {
    QTemporaryDir dir;
    qint64 now = 1'700'000'000'000;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<BoxStore> boxes;
    std::shared_ptr<Box> enabledStates;
    std::shared_ptr<AIAppRepository> repository;

    /// With `brokenDatabase` the file cannot be created, so every statement fails.
    explicit AIAppFixture(bool brokenDatabase = false)
    {
        QString path = dir.filePath(QStringLiteral("quorvel.sqlite"));
        if (brokenDatabase) {
            QFile blocker(dir.filePath(QStringLiteral("blocker")));
            blocker.open(QIODevice::WriteOnly);
            path = dir.filePath(QStringLiteral("blocker/quorvel.sqlite"));
        }
        database = std::make_shared<AppDatabase>(
            std::make_shared<DatabaseConnection>(path, [this] { return now; }));
        openBoxes();
        repository = std::make_shared<AIAppRepository>(database, enabledStates);
    }

    void openBoxes()
    {
        boxes = std::make_shared<BoxStore>();
        boxes->init(dir.filePath(QStringLiteral("tessil_data")));
        enabledStates = openBox(*boxes, QString::fromLatin1(BoxNames::aiAppEnabledStates));
    }

    AIAppConfigDao &dao() const { return database->aIAppConfigDao(); }

    QList<AIAppConfig> rows() const { return testing::await(dao().getAllApps()); }
};

/// The message of the AppException that `task` fails with, or an empty text when it succeeds.
template <class T> QString appErrorOf(QCoro::Task<T> task)
{
    try {
        awaitTask(std::move(task));
    } catch (const AppException &error) {
        return error.message();
    }
    return {};
}

[[nodiscard]] inline QStringList namesOf(const QList<AIAppConfigModel> &apps)
{
    QStringList names;
    for (const AIAppConfigModel &app : apps)
        names << app.name;
    return names;
}

} // namespace quorvel::test
