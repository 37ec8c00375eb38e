#include "platform/text_widths.h"

#include <QChar>

#include <cmath>
#include <limits>

namespace platform_internal {
namespace {
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TextWidths::TextWidths(const QFont& font) : metrics_(font), raw_(QRawFont::fromFont(font)) {
  for (char16_t c = 0; c < 256; ++c) {
    const QChar ch(c);
    quint32 glyph = 0;
    int glyphs = 1;
    const bool found = raw_.isValid() && raw_.glyphIndexesForChars(&ch, 1, &glyph, &glyphs) && glyphs == 1 && glyph != 0;
    // Controls and the soft hyphen are not drawn as their glyphs.
    plain_[c] = found && ch.isPrint() && c != 0xAD;
    advance_[c] = metrics_.horizontalAdvance(ch);
  }
}

qreal TextWidths::kerning(char16_t left, char16_t right) const {
  auto& row = kerning_[left];
  if (!row) {
    row = std::make_unique<std::array<float, 256>>();
    row->fill(kUnknown);
  }
  float& known = (*row)[right];
  if (std::isnan(known)) {
    const QChar pair[2] = {QChar(left), QChar(right)};
    quint32 glyphs[2];
    int count = 2;
    QPointF advances[2];
    raw_.glyphIndexesForChars(pair, 2, glyphs, &count);
    raw_.advancesForGlyphIndexes(glyphs, advances, 2, QRawFont::KernedAdvances);
    known = static_cast<float>(advances[0].x() - advance_[left]);
  }
  return known;
}

qreal TextWidths::width(QStringView text) const {
  for (QChar ch : text)
    if (ch.unicode() >= 256 || !plain_[ch.unicode()]) return metrics_.horizontalAdvance(text.toString());
  qreal x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    x += advance_[c];
    if (i > 0) x += kerning(text[i - 1].unicode(), c);
  }
  return x;
}

}  // namespace platform_internal
