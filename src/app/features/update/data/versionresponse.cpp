/*
 * Turns the update server's JSON into version structs. Each field's presence and type are checked,
 * and the first mismatch throws FormatError naming its key. member, text and wholeNumber are the
 * checked readers; VersionResponse::fromJson descends into "Quorvel", and QuorvelVersion::fromJson
 * reads its four keys.
 */
#include "versionresponse.h"

#include "network/httperror.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace quorvel {

namespace {

const nlohmann::json &member(const nlohmann::json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        throw FormatError(QStringLiteral("The version entry lacks \"%1\"").arg(QLatin1String(key)));
    return *found;
}

QString text(const nlohmann::json &object, const char *key)
{
    const nlohmann::json &value = member(object, key);
    if (!value.is_string())
        throw FormatError(QStringLiteral("The version entry's \"%1\" is not a text").arg(QLatin1String(key)));
    return QString::fromStdString(value.get_ref<const std::string &>());
}

qint64 wholeNumber(const nlohmann::json &object, const char *key)
{
    const nlohmann::json &value = member(object, key);
    const auto invalid = [key] {
        return FormatError(
            QStringLiteral("The version entry's \"%1\" is not a number").arg(QLatin1String(key)));
    };
    // The library reads non-negative integers as unsigned, so one above the qint64 maximum, such
    // as 2^64 - 1, is rejected here instead of wrapping.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            throw invalid();
        return value.get<qint64>();
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    if (!value.is_number_float())
        throw invalid();
    // Floats are cut toward zero: 7.9 gives 7 and -7.9 gives -7.
    const double truncated = std::trunc(value.get<double>());
    // 2^63 itself is out of range; every double below it converts exactly.
    if (!(truncated >= -9223372036854775808.0 && truncated < 9223372036854775808.0))
        throw invalid();
    return static_cast<qint64>(truncated);
}

} // namespace

QuorvelVersion QuorvelVersion::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        throw FormatError(QStringLiteral("The version entry is not an object"));
    // A braced list is evaluated left to right, so a missing "versionCode" is reported before any
    // of the text keys.
    return {wholeNumber(json, "versionCode"), text(json, "versionName"), text(json, "downloadUrl"),
        text(json, "updateMsg")};
}

VersionResponse VersionResponse::fromJson(const nlohmann::json &json)
{
    if (!json.is_object())
        throw FormatError(QStringLiteral("The version answer is not an object"));
    return {QuorvelVersion::fromJson(member(json, "Quorvel"))};
}

} // namespace quorvel
