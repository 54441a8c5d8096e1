#pragma once

#include "di/providercontainer.h"
#include "toastcontroller.h"
#include "toasttimer.h"

namespace quorvel {

/// The timer behind the notices' auto-dismiss; tests replace it with a FakeToastTimer.
inline const Provider<ToastTimer> toastTimerProvider {"toastTimerProvider",
    [](Ref &) -> std::shared_ptr<ToastTimer> { return std::make_shared<QtToastTimer>(); }};

inline const Provider<ToastController> toastProvider {"toastProvider",
    [](Ref &ref) { return std::make_shared<ToastController>(ref.read(toastTimerProvider)); }};

} // namespace quorvel
