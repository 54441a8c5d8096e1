import QtQuick
import QtQuick.Layouts
import Quorvel.Theme

// A small section heading of the gallery.
Text {
    Layout.topMargin: 8
    Layout.leftMargin: 4
    color: AppTheme.onSurfaceVariant
    font.pixelSize: 13
    font.weight: Font.Medium
}
