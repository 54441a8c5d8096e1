#pragma once

#include <QPoint>

#include <memory>

namespace quorvel::tools {

/// @brief Clicks and keys sent through the X server (the XTest extension), as a user's would
/// arrive: the program under test sees ordinary input events.
class XInput {
public:
    XInput();
    ~XInput();
    XInput(const XInput &) = delete;
    XInput &operator=(const XInput &) = delete;

    /// False when there is no display or no XTest on it.
    [[nodiscard]] bool isAvailable() const;
    void click(QPoint screenPosition);
    /// Types ASCII letters and spaces.
    void type(const char *text);
    /// Presses Ctrl+Return.
    void controlReturn();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace quorvel::tools
