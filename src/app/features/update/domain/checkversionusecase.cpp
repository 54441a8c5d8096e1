/*
 * Decides whether an update exists. It reads the own build number from the package info and
 * compares it with the server's versionCode. Any failure becomes an error result instead of an
 * exception.
 */
#include "checkversionusecase.h"

#include "error/appexception.h"
#include "platform/platformservices.h"
#include "versionrepository.h"

namespace quorvel {

CheckVersionUseCase::CheckVersionUseCase(
    std::shared_ptr<VersionRepository> repository, std::shared_ptr<PackageInfo> packageInfo)
    : repository_(std::move(repository))
    , packageInfo_(std::move(packageInfo))
{ }

qint64 CheckVersionUseCase::parseBuildNumber(const QString &text)
{
    bool ok = false;
    // Surrounding whitespace is ignored: " 42 " gives 42, while "1.2" or an empty text fails and
    // gives 0.
    const qint64 number = text.trimmed().toLongLong(&ok);
    return ok ? number : 0;
}

QCoro::Task<VersionCheckResult> CheckVersionUseCase::execute() const
{
    qint64 ownBuild = 0;
    try {
        ownBuild = parseBuildNumber(packageInfo_->buildNumber());
    } catch (const std::exception &error) {
        // execute itself is not a coroutine, so ready wraps an early result in a task.
        return ready(VersionCheckResult::error(errorText(error)));
    }
    // compare gets its own copy of the repository pointer, so the repository stays alive across
    // the awaited fetch.
    return compare(repository_, ownBuild);
}

QCoro::Task<VersionCheckResult> CheckVersionUseCase::ready(VersionCheckResult result)
{
    co_return result;
}

QCoro::Task<VersionCheckResult> CheckVersionUseCase::compare(
    std::shared_ptr<VersionRepository> repository, qint64 ownBuild)
{
    std::optional<QuorvelVersion> latest;
    try {
        QCoro::Task<std::optional<QuorvelVersion>> fetch = repository->fetchLatestVersion();
        std::optional<QuorvelVersion> fetched = co_await fetch;
        latest = std::move(fetched);
    } catch (const std::exception &error) {
        co_return VersionCheckResult::error(errorText(error));
    }
    if (!latest)
        co_return VersionCheckResult::error(networkFailureMessage);
    // Equal builds mean no update: own 42 against server 42 gives noUpdate, while own 41 against
    // server 42 gives withUpdate.
    if (ownBuild >= latest->versionCode)
        co_return VersionCheckResult::noUpdate;
    co_return VersionCheckResult::withUpdate(VersionInfo::fromResponse(*latest));
}

} // namespace quorvel
