#pragma once
// The toolbar's button faces, drawn by this program: a symbol and a short
// caption on an 80 x 60 face. The key names the face's state
// ("tidalstreamsvis" / "tidalstreamshidden", "ptsnapon" / "ptsnap", ...), so
// a button's key says what it shows.
#include <QHash>
#include <QPixmap>
#include <QString>

namespace ToolbarPictures {

inline constexpr int kWidth = 80;
inline constexpr int kHeight = 60;

// The face for `key` with `caption` drawn into it; `symbol` chooses the
// drawing ("streams", "ports", "magnifier+", ...; anything else a plain
// frame). A key ending in "hidden", "off", or one of the off keys of the
// layer and mode buttons, is drawn struck through.
QPixmap Picture(const QString& key, const QString& caption, const QString& symbol);

// Whether the key is one of the "off" faces.
bool IsOffKey(const QString& key);

// The faces a toolbar has shown, each drawn once per key and kept.
class Faces {
public:
    QPixmap face(const QString& key, const QString& caption, const QString& symbol);
    int count() const { return static_cast<int>(kept_.size()); }

private:
    QHash<QString, QPixmap> kept_;
};

}  // namespace ToolbarPictures
