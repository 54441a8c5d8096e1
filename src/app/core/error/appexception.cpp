/*
 * Defines the application's exception types and turns any exception into display text prefixed by
 * its kind. For example, AppException("Disk full") gives "Exception: Disk full", and a plain
 * std::exception gives just its what() text.
 */
#include "appexception.h"

namespace quorvel {

AppException::AppException(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

UnimplementedError::UnimplementedError(const QString &message)
    : std::logic_error(message.toStdString())
{ }

InvalidDataError::InvalidDataError(const QString &message)
    : std::runtime_error(message.toStdString())
{ }

QString errorText(const std::exception &error)
{
    if (const auto *app = dynamic_cast<const AppException *>(&error))
        return app->toString();
    if (dynamic_cast<const UnimplementedError *>(&error))
        return QStringLiteral("UnimplementedError: ") + QString::fromUtf8(error.what());
    if (dynamic_cast<const InvalidDataError *>(&error))
        return QStringLiteral("InvalidDataException: ") + QString::fromUtf8(error.what());
    return QString::fromUtf8(error.what());
}

QString errorText(const std::exception_ptr &error)
{
    try {
        // Rethrowing recovers the concrete type so the overload above can choose the prefix.
        // Anything not derived from std::exception becomes "Unknown error".
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return errorText(e);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace quorvel
