#pragma once

#include <optional>

#include <QFont>

namespace qm {

/// Loads MS Sans Serif from fonts-wine once, or finds the system's own (Windows); true when it is available.
bool loadWindowFont();

/// The window font: MS Sans Serif, 11-pixel characters (its 13-pixel bitmap face), or a scalable sans
/// face of the same size when the bitmap face is missing or the screen is scaled (windowFaceScalable).
QFont windowFont(bool bold = false);

/// Whether the window's texts take the scalable face: on a screen scaled above 100 %, where the bitmap
/// face would be drawn at its 1x size with its spacing scaled. The compiler's widths never change.
bool windowFaceScalable();
/// Makes windowFaceScalable answer `scalable` whatever the screen (the layout tests check both faces);
/// nullopt asks the screen again.
void setWindowFaceScalable(std::optional<bool> scalable);

/// A scalable sans face at a character height in pixels, for the captions larger than the window
/// font (13, 16, 19 px). Liberation Sans (metrics of Arial) where installed.
QFont captionFont(int pixelSize, bool bold = false);

} // namespace qm
