pragma Singleton

import QtQuick
import Quorvel.Dialogs
import Quorvel.Update

// Opens the update dialog for the version the check found:
//
//   UpdateDialogs.open(homePage, VersionCheckNotifier)
//
// The dialog shows the version as it is now, even if a later check changes the state. Returns
// the dialog route (AnimatedDialog.show), or null when the notifier has no version info.
// `onClosed`, when given, gets "ignore", "update", or undefined when dismissed from outside.
QtObject {
    function open(context, notifier, onClosed) {
        if (!notifier || !notifier.hasVersionInfo)
            return null
        return AnimatedDialog.show(context, _dialog, onClosed, {
                                       "notifier": notifier,
                                       "versionName": notifier.versionName,
                                       "updateMsg": notifier.updateMsg,
                                       "downloadUrl": notifier.downloadUrl
                                   })
    }

    property Component _dialog: Component {
        UpdateDialog {}
    }
}
