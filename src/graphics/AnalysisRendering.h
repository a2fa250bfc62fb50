#pragma once
// The analysis window's drawing area drawn into a file, black as on the screen: a PNG, a
// PDF page or an enhanced metafile, by the file's extension. The page command and the
// screenshots of the pages use it.
#include "graphics/DrawingSurface.h"

#include <functional>
#include <string>

class QImage;

namespace exo {

// The drawing area of the analysis pages, in units: the square up to x = 197.
inline constexpr long double kAnalysisAreaUnits = 197;

// A black canvas `width` pixels across the area, `draw` run on it.
QImage RenderAnalysisImage(DrawingSurface& surface, int width,
                           const std::function<void(DrawingTarget&)>& draw);

// By the extension (.png, .pdf, .emf, any case); another extension raises
// std::invalid_argument, a failed write InOutError.
void RenderAnalysisFile(const std::string& path, DrawingSurface& surface, int width,
                        const std::function<void(DrawingTarget&)>& draw);

} // namespace exo
