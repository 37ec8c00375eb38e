// How wide a run of text is in a font, as Qt lays it out (kerning included).
// Shaping each row of a long call log when it is read costs seconds; for the
// Latin-1 letters such rows are made of the width is the sum of the letters'
// advances and the kerning of each pair, looked up in tables filled as they
// are first needed. Any other text is shaped as usual.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <memory>

namespace platform_internal {

class TextWidths {
 public:
  explicit TextWidths(const QFont& font);
  qreal width(QStringView text) const;

 private:
  // The kerning between two letters, each below 256.
  qreal kerning(char16_t left, char16_t right) const;

  QFontMetricsF metrics_;
  QRawFont raw_;
  std::array<qreal, 256> advance_{};
  std::array<bool, 256> plain_{};  // laid out as its glyph alone: no control, mark or missing glyph
  // By left letter, then right; NaN until looked up. A row of the table is
  // made when its left letter first comes.
  mutable std::array<std::unique_ptr<std::array<float, 256>>, 256> kerning_;
};

}  // namespace platform_internal
