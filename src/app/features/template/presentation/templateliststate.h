#pragma once

#include "data/templateentity.h"
#include "data/templatetype.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

/// @brief What the template list shows: the templates of the current filter, newest lastModified first.
struct TemplateListState {
    /// Inputs of copyWith; what is absent keeps its value, clearError drops the message whatever
    /// errorMessage says.
    struct Patch {
        std::optional<QList<TemplateEntity>> templates;
        std::optional<bool> isLoading;
        std::optional<QString> filterType;
        std::optional<QString> errorMessage;
        bool clearError = false;
    };

    QList<TemplateEntity> templates;
    bool isLoading = false;
    /// "all", "userOptimize" or "systemOptimize".
    QString filterType = TemplateType::all;
    std::optional<QString> errorMessage;

    [[nodiscard]] TemplateListState copyWith(Patch patch) const;

    /// Field-wise; the templates compare by identity.
    friend bool operator==(const TemplateListState &, const TemplateListState &) = default;
    // A hidden friend, so it does not hide the other qHash overloads inside the namespace.
    [[nodiscard]] friend size_t qHash(const TemplateListState &state, size_t seed = 0) noexcept
    {
        return state.hash(seed);
    }

private:
    [[nodiscard]] size_t hash(size_t seed) const noexcept;
};

} // namespace quorvel
