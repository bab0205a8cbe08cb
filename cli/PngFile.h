#pragma once

#include <QImage>

#include <string>

// Writes `picture` as a PNG file at `path`, replacing an earlier file only
// once the new one is complete, like the foil. Raises EInOutError.
void WritePngFile(const QImage& picture, const std::string& path);
