#pragma once

#include <QLatin1String>

namespace quorvel::TemplateType {

// The two kinds a template record holds.
inline constexpr QLatin1String userOptimize {"userOptimize"};
inline constexpr QLatin1String systemOptimize {"systemOptimize"};
// The list filter that selects every kind; never stored in a record.
inline constexpr QLatin1String all {"all"};

} // namespace quorvel::TemplateType
