/*
 * A fixture for the AI app launcher tests: a TemporaryDatabase plus a BoxStore in a tessil_data
 * folder inside the same temporary directory. The two launcher boxes are opened first, then an
 * AIAppRepository is built over the database and those boxes. openBoxes replaces the store and
 * boxes, and only reopenRepository hands the new ones to a new repository. rows reads the table
 * through the DAO directly, not through the repository. namesOf lists app names in the order
 * given.
 */
#pragma once

#include "aiapprepository.h"
#include "boxstore.h"
#include "boxtestsupport.h"
#include "daos/aiappconfigdao.h"
#include "databasetesting.h"
#include "settingskeys.h"

#include <memory>

namespace quorvel::test {

/// A real database file and a real box directory in one temporary folder.
struct AIAppFixture : TemporaryDatabase {
    std::shared_ptr<BoxStore> boxes;
    std::shared_ptr<Box> enabledStates;
    std::shared_ptr<Box> launcherState;
    std::shared_ptr<AIAppRepository> repository;

    /// With `brokenDatabase` the file cannot be created, so every statement fails.
    explicit AIAppFixture(bool brokenDatabase = false)
        : TemporaryDatabase(brokenDatabase ? File::unopenable : File::usable)
    {
        openBoxes();
        reopenRepository();
    }

    void reopenRepository()
    {
        repository = std::make_shared<AIAppRepository>(database, enabledStates, launcherState);
    }

    void openBoxes()
    {
        boxes = std::make_shared<BoxStore>();
        boxes->init(dir.filePath(QStringLiteral("tessil_data")));
        enabledStates = openBox(*boxes, QString::fromLatin1(BoxNames::aiAppEnabledStates));
        launcherState = openBox(*boxes, QString::fromLatin1(BoxNames::aiAppLauncherState));
    }

    AIAppConfigDao &dao() const { return database->aIAppConfigDao(); }

    QList<AIAppConfig> rows() const { return await(dao().getAllApps()); }
};

[[nodiscard]] inline QStringList namesOf(const QList<AIAppConfigModel> &apps)
{
    QStringList names;
    for (const AIAppConfigModel &app : apps)
        names << app.name;
    return names;
}

} // namespace quorvel::test
