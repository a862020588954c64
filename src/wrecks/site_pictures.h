#pragma once
// A dive site's photographs: the site's picture folder, the pictures listed
// from it, the turns and mirrors the picture viewer applies to the picture
// in memory (never to its file), the thumbnail and the zoom read-out.
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace SitePictures {

// PicturesFolder/Dive Sites/<site name, blanks at its ends removed>; empty
// when the name is no bare file name (blank, "..", "a/b"): the viewer then
// lists nothing rather than a folder outside the site's.
QString PictureFolder(const QString& picturesFolder, const QString& siteName);

// The ".jpg" pictures of `folder` (any case of the extension), in name
// order; none when the folder is missing or unreadable.
QStringList ListPictures(const QString& folder);

// Turns (v mod 4) quarter turns clockwise, then mirrors left to right when
// v is 4 or more (the seven turns and flips of the Rotate menu, 1 to 7).
QImage RotateFlip(const QImage& image, int v);

// Turns by `degrees` clockwise, smoothly, on a canvas large enough for the
// whole picture; the corners take `corners`.
QImage RotateBy(const QImage& image, double degrees, const QColor& corners);

// In proportion within 150 x 150 pixels.
QImage Thumbnail(const QImage& image);

// "Scale 50.0%" for a zoom of 0.5: one decimal, the desktop's decimal mark.
QString ZoomText(double zoom);

}  // namespace SitePictures
