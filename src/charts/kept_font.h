#pragma once
// The font a layer's store of laid-out texts was made with. The store is
// emptied when the font changes, and when it is full, so that it holds only
// texts of the present font and never grows without bound.
#include <QFont>
#include <cstddef>
#include <optional>

namespace ChartOverlays {

class KeptFont {
public:
    // Readies `store` (any container with size() and clear()) for texts in
    // `font`, holding at most `max` of them.
    template <typename Store>
    void Prepare(Store& store, const QFont& font, std::size_t max)
    {
        if (!font_ || *font_ != font) {
            store.clear();
            font_ = font;
        } else if (static_cast<std::size_t>(store.size()) >= max) {
            store.clear();
        }
    }

private:
    std::optional<QFont> font_;
};

}  // namespace ChartOverlays
