#pragma once

#include <QFont>

namespace qm {

/// Loads MS Sans Serif from fonts-wine once, or finds the system's own (Windows); true when it is available.
bool loadWindowFont();

/// The window font: MS Sans Serif, 11-pixel characters (its 13-pixel bitmap face), or a sans face
/// of the same size when the bitmap face is missing.
QFont windowFont(bool bold = false);

/// A scalable sans face at a character height in pixels, for the captions larger than the window
/// font (13, 16, 19 px). Liberation Sans (metrics of Arial) where installed.
QFont captionFont(int pixelSize, bool bold = false);

} // namespace qm
