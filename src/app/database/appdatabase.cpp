#include "appdatabase.h"

namespace quorvel {

AppDatabase::AppDatabase(std::shared_ptr<DatabaseConnection> connection)
    : connection_(std::move(connection))
{ }

AppDatabase::~AppDatabase() = default;

} // namespace quorvel
