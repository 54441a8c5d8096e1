/*
 * Builds immutable, shared API configuration values. Each constructor wraps one Fields block in a
 * shared pointer to const. copyWith builds a new block rather than touching the shared one, so
 * entities sharing a block never see a change.
 */
#include "apiconfigentity.h"

#include "tables/apiconfig.h"

namespace quorvel {

ApiConfigEntity::ApiConfigEntity()
    : d_(std::make_shared<const Fields>())
{ }

ApiConfigEntity::ApiConfigEntity(Fields fields)
    : d_(std::make_shared<const Fields>(std::move(fields)))
{ }

ApiConfigEntity ApiConfigEntity::fromRow(const ApiConfig &row)
{
    // needsApiKey is not set from the row; it keeps its default false and is decided by the
    // repository.
    return ApiConfigEntity({
        .id = row.id,
        .name = row.name,
        .apiKey = row.apiKey,
        .baseUrl = row.baseUrl,
        .modelId = row.modelId,
        .isEnabled = row.isEnabled,
        .createdAt = row.createdAt,
    });
}

QString ApiConfigEntity::truncatedBaseUrl() const
{
    // A 45-character address gives its first 30 characters plus "...", 33 in all; one of exactly
    // 30 is returned whole.
    if (d_->baseUrl.size() <= shownBaseUrlLength)
        return d_->baseUrl;
    return d_->baseUrl.left(shownBaseUrlLength) + QStringLiteral("...");
}

ApiConfigEntity ApiConfigEntity::copyWith(Patch patch) const
{
    // Copying the fields leaves the original entity unchanged; an empty optional keeps the old
    // value.
    Fields next = *d_;
    if (patch.name)
        next.name = std::move(*patch.name);
    if (patch.baseUrl)
        next.baseUrl = std::move(*patch.baseUrl);
    if (patch.modelId)
        next.modelId = std::move(*patch.modelId);
    if (patch.isEnabled)
        next.isEnabled = *patch.isEnabled;
    return ApiConfigEntity(std::move(next));
}

} // namespace quorvel
