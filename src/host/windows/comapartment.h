#pragma once

namespace quorvel::host::windows {

/// @brief COM for the calling thread as a single-threaded apartment, for the object's lifetime.
/// Created before the GUI application, so that every COM user on the main thread (the file
/// dialogs, drag and drop) finds the apartment kind it needs.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment &) = delete;
    ComApartment &operator=(const ComApartment &) = delete;

    [[nodiscard]] bool isInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

} // namespace quorvel::host::windows
