import QtQuick
import Quorvel.Theme

// One icon of the Material icon font, named by its ligature ("check_circle", "chevron_right").
Text {
    id: icon

    property string name
    property real size: 24

    text: name
    color: AppTheme.onSurface
    font.family: AppTheme.iconFontFamily
    font.pixelSize: size
    // The glyph's box is square; keep the layout stable whatever the name.
    width: size
    height: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    renderType: Text.QtRendering
    Accessible.ignored: true
}
