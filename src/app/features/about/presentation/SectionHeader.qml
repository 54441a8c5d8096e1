import QtQuick
import Quorvel.Theme

// The caption above a group of rows: 13 px, semi-bold, muted.
Text {
    objectName: "sectionHeader"
    leftPadding: 16
    topPadding: 16
    bottomPadding: 8
    color: AppTheme.onSurfaceVariant
    font.pixelSize: 13
    font.weight: Font.DemiBold
    wrapMode: Text.Wrap
}
