pragma Singleton

import QtQuick

// Where the launcher's haptic pulses go. The desktop has no haptic motor, so this does nothing;
// a platform that has one plugs it in here.
QtObject {
    function pulse(strength) {
        // strength: "light" (add, remove) or "medium" (a drag starts)
    }
}
