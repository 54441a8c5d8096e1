#pragma once

#include "systemcolorscheme.h"

namespace quorvel {

/// @brief A system light/dark setting that tests switch by hand.
class FakeSystemColorScheme final : public SystemColorScheme {
    Q_OBJECT

public:
    explicit FakeSystemColorScheme(bool dark = false, QObject *parent = nullptr)
        : SystemColorScheme(parent)
        , dark_(dark)
    { }

    [[nodiscard]] bool isDark() const override { return dark_; }

    void setDark(bool dark)
    {
        if (dark_ == dark)
            return;
        dark_ = dark;
        Q_EMIT changed();
    }

private:
    bool dark_;
};

} // namespace quorvel
