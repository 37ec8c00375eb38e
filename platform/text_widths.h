// How wide a run of text is in a font, as Qt lays it out (kerning included).
// Shaping each row of a long call log when it is read costs seconds; for the
// Latin-1 letters such rows are made of the width is the sum of the letters'
// advances and the kerning of each pair, looked up in tables filled as they
// are first needed. Any other text is shaped as usual. The same tables lay
// such a row out for drawing: its glyphs placed where Qt's layout places
// them, without shaping it.
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QRawFont>
#include <QStringView>

#include <array>
#include <functional>
#include <memory>
#include <optional>

namespace platform::internal {

class TextWidths {
 public:
  explicit TextWidths(const QFont& font);
  qreal width(QStringView text) const;
  // The glyphs of text from x 0 along the baseline, each after the advances
  // and kerning before it, a tab moving on to tabTo(x); positions are in
  // 64ths of a pixel, as Qt's layout keeps them. Nothing when text holds
  // anything but tabs and plain Latin-1 letters.
  std::optional<QGlyphRun> glyphs(QStringView text, const std::function<qint64(qint64)>& tabTo) const;

 private:
  // Every letter of text below 256 and drawn as its glyph alone (tabs too
  // when tabs is set).
  bool allPlain(QStringView text, bool tabs) const;
  // The kerning between two letters, each below 256.
  qreal kerning(char16_t left, char16_t right) const;

  QFontMetricsF metrics_;
  QRawFont raw_;
  std::array<qreal, 256> advance_{};
  std::array<quint32, 256> glyph_{};
  std::array<bool, 256> plain_{};  // laid out as its glyph alone: no control, mark or missing glyph
  // By left letter, then right; NaN until looked up. A row of the table is
  // made when its left letter first comes.
  mutable std::array<std::unique_ptr<std::array<float, 256>>, 256> kerning_;
};

}  // namespace platform::internal
