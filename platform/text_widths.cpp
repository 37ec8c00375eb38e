/*
 * Measures and places text from per-letter tables. The constructor fills those for single letters;
 * kerning adds each pair when it is first asked for, so even const calls write to the object.
 * width and glyphs both put the text through allPlain first, which keeps the table indexes below
 * 256.
 */
#include "platform/text_widths.h"

#include <QChar>

#include <cmath>
#include <limits>

namespace platform::internal {
namespace {
// Not 0, which is a real answer for a pair without kerning.
constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TextWidths::TextWidths(const QFont& font) : metrics_(font), raw_(QRawFont::fromFont(font)) {
  for (char16_t c = 0; c < 256; ++c) {
    const QChar ch(c);
    quint32 glyph = 0;
    int glyphs = 1;
    // Glyph 0 stands for a character the font lacks, so such a letter is left to shaping.
    const bool found =
        raw_.isValid() && raw_.glyphIndexesForChars(&ch, 1, &glyph, &glyphs) && glyphs == 1 && glyph != 0;
    // Controls and the soft hyphen are not drawn as their glyphs.
    plain_[c] = found && ch.isPrint() && c != 0xAD;
    glyph_[c] = glyph;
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
    // Shaped as a pair, as Qt's layout kerns it (the font's kerning table
    // can differ from the positioning rules the layout follows).
    const QChar pair[2] = {QChar(left), QChar(right)};
    // Letters 7 and 6 wide that measure 12.5 together give -0.5.
    known =
        static_cast<float>(metrics_.horizontalAdvance(QString(pair, 2)) - advance_[left] - advance_[right]);
  }
  return known;
}

bool TextWidths::allPlain(QStringView text, bool tabs) const {
  for (QChar ch : text)
    if (!(tabs && ch == QLatin1Char('\t')) && (ch.unicode() >= 256 || !plain_[ch.unicode()])) return false;
  return true;
}

qreal TextWidths::width(QStringView text) const {
  // A tab also ends up here, since no tab stops are given.
  if (!allPlain(text, false)) return metrics_.horizontalAdvance(text.toString());
  qreal x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    x += advance_[c];
    if (i > 0) x += kerning(text[i - 1].unicode(), c);
  }
  return x;
}

std::optional<QGlyphRun> TextWidths::glyphs(QStringView text,
                                            const std::function<qint64(qint64)>& tabTo) const {
  if (!allPlain(text, true)) return std::nullopt;
  QList<quint32> indexes;
  QList<QPointF> positions;
  indexes.reserve(text.size());
  positions.reserve(text.size());
  qint64 x = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if (c == u'\t') {
      // A tab adds no glyph, so indexes and positions stay paired.
      x = tabTo(x);
      continue;
    }
    // Each step is rounded to whole 64ths before it is added: after an advance of 7 (448), kerning
    // of -0.5 (-32) puts the next glyph at 416, or 6.5 pixels. A letter after a tab starts exactly
    // at the stop, unkerned.
    if (i > 0 && text[i - 1] != QLatin1Char('\t')) x += std::llround(kerning(text[i - 1].unicode(), c) * 64);
    indexes.append(glyph_[c]);
    positions.append(QPointF(static_cast<qreal>(x) / 64, 0));
    x += std::llround(advance_[c] * 64);
  }
  QGlyphRun run;
  run.setRawFont(raw_);
  run.setGlyphIndexes(indexes);
  run.setPositions(positions);
  return run;
}

}  // namespace platform::internal
