pragma Singleton

import QtQuick
import Quorvel.Toast
import Quorvel.Theme

// The look of a notice by its type: background, content colour (text, spinner, countdown fill,
// button) and icon. Light and dark values blend while the theme changes.
QtObject {
    function _mix(light, dark) {
        return AppTheme.mix(light, dark, AppTheme.darkness)
    }

    function backgroundColor(type) {
        switch (type) {
        case ToastType.Success:
            return "#43A047"
        case ToastType.Info:
            return AppTheme.primary
        case ToastType.Warning:
            return _mix("#FFF3E0", "#5D4037")
        case ToastType.Error:
            return _mix(AppTheme.lightColors.error, AppTheme.darkColors.errorContainer)
        default:
            return _mix(AppTheme.lightColors.surfaceContainerHighest, AppTheme.darkColors.surface)
        }
    }

    function contentColor(type) {
        switch (type) {
        case ToastType.Success:
        case ToastType.Info:
            return "#FFFFFF"
        case ToastType.Warning:
            return _mix("#EF6C00", "#FFCC80")
        case ToastType.Error:
            return _mix(AppTheme.lightColors.onError, AppTheme.darkColors.onErrorContainer)
        default:
            return AppTheme.onSurface
        }
    }

    // An icon name of the icon font, or "" for none.
    function icon(type) {
        switch (type) {
        case ToastType.Success:
            return "check_circle"
        case ToastType.Info:
            return "info"
        case ToastType.Warning:
            return "warning"
        case ToastType.Error:
            return "error"
        default:
            return ""
        }
    }

    function iconColor(type) {
        return contentColor(type)
    }
}
