/*
 * Holds the shared connection and creates each table's access object on its first request. Each
 * object is handed this database, and the object is owned here from then on.
 */
#include "appdatabase.h"

#include "daos/aiappconfigdao.h"
#include "daos/apiconfigdao.h"
#include "daos/historydao.h"
#include "daos/templatedao.h"

namespace quorvel {

namespace {

// The first call fills the slot, and later calls return the same object. References therefore stay
// valid for as long as the database lives.
template <class Dao> Dao &lazily(std::unique_ptr<Dao> &slot, AppDatabase &database)
{
    if (!slot)
        slot = std::make_unique<Dao>(database);
    return *slot;
}

} // namespace

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection)
    : connection_(std::move(connection))
{ }

// Defined here, where the access object types are complete, because unique_ptr needs a complete
// type to delete them.
AppDatabase::~AppDatabase() = default;

AIAppConfigDao &AppDatabase::aIAppConfigDao()
{
    return lazily(aIAppConfigDao_, *this);
}
ApiConfigDao &AppDatabase::apiConfigDao()
{
    return lazily(apiConfigDao_, *this);
}
TemplateDao &AppDatabase::templateDao()
{
    return lazily(templateDao_, *this);
}
HistoryDao &AppDatabase::historyDao()
{
    return lazily(historyDao_, *this);
}

} // namespace quorvel
