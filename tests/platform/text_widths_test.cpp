// Widths from the letter and kerning tables are the widths Qt lays the same
// text out at, whatever the text holds.
#include "platform/text_widths.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>

namespace {

QFont Font(int points, bool bold) {
  QFont font("DejaVu Sans");
  font.setPointSize(points);
  font.setBold(bold);
  return font;
}

TEST(TextWidthsTest, MatchQtsLayoutOfTheSameText) {
  const QString texts[] = {
      "",
      "01/02/99",
      " 9:05 am",
      "555-123-4567",
      "AVATAR TOYOTA WAVY",              // kerned pairs
      "LT. YVONNE P. FAWKES",
      "O'REILLY, T.J.",
      "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890#.",
      QString::fromUtf8("JOS\u00c9 N\u00da\u00d1EZ \u00c5S"),   // Latin-1 letters
      QString::fromUtf8("CAFE\u0301"),                         // a combining accent
      QString::fromUtf8("\u041f\u0415\u0422\u0420\u041e\u0412"),  // Cyrillic
      QString::fromUtf8("\u5c71\u7530"),                       // not in the font
      QString::fromUtf8("AB\u00adCD"),                         // a soft hyphen
      QString("A\x01" "B"),                                   // a control byte
  };
  for (const QFont& font : {Font(8, false), Font(13, true)}) {
    const platform_internal::TextWidths widths(font);
    const QFontMetricsF metrics(font);
    for (const QString& text : texts) {
      EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text)) << text.toStdString() << " at " << font.pointSize();
    }
  }
}

}  // namespace
