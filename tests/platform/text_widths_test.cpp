// Widths from the letter and kerning tables are the widths Qt lays the same
// text out at, whatever the text holds; rows laid out from them put each
// glyph where Qt's layout puts it and draw the same pixels.
#include "platform/text_widths.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QStaticText>
#include <QTextLayout>
#include <QTextOption>

#include <vector>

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
      "AVATAR TOYOTA WAVY",  // kerned pairs
      "To Yo Te",            // kerned otherwise by the font's table
      "LT. YVONNE P. FAWKES",
      "O'REILLY, T.J.",
      "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890#.",
      QString::fromUtf8("JOS\u00c9 N\u00da\u00d1EZ \u00c5S"),     // Latin-1 letters
      QString::fromUtf8("CAFE\u0301"),                            // a combining accent
      QString::fromUtf8("\u041f\u0415\u0422\u0420\u041e\u0412"),  // Cyrillic
      QString::fromUtf8("\u5c71\u7530"),                          // not in the font
      QString::fromUtf8("AB\u00adCD"),                            // a soft hyphen
      QString("A\x01"
              "B"),  // a control byte
  };
  for (const QFont& font : {Font(8, false), Font(13, true)}) {
    const platform::internal::TextWidths widths(font);
    const QFontMetricsF metrics(font);
    for (const QString& text : texts) {
      EXPECT_EQ(widths.width(text), metrics.horizontalAdvance(text))
          << text.toStdString() << " at " << font.pointSize();
    }
  }
}

// Tab stops as a list sets them: not whole pixels, then every `every`.
const QList<qreal> kStops = {31.25, 60.7, 101.9};
constexpr qreal kEvery = 23.4;

QTextOption RowOption() {
  QTextOption option(Qt::AlignLeft);
  option.setWrapMode(QTextOption::NoWrap);
  option.setTabArray(kStops);
  option.setTabStopDistance(kEvery);
  return option;
}

qint64 TabTo(qint64 x) {
  for (qreal stop : kStops)
    if (static_cast<qint64>(stop * 64) > x) return static_cast<qint64>(stop * 64);
  const auto every = static_cast<qint64>(kEvery * 64);
  return (x / every + 1) * every;
}

// The glyphs and their places along the baseline as Qt's layout gives them.
std::vector<std::pair<quint32, QPointF>> LaidOutByQt(const QString& text, const QFont& font) {
  QTextLayout layout(text, font);
  layout.setTextOption(RowOption());
  layout.beginLayout();
  QTextLine line = layout.createLine();
  line.setLeadingIncluded(true);
  layout.endLayout();
  std::vector<std::pair<quint32, QPointF>> glyphs;
  for (const QGlyphRun& run : layout.glyphRuns()) {
    for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
      glyphs.push_back({run.glyphIndexes()[i], run.positions()[i] - QPointF(0, line.ascent())});
  }
  return glyphs;
}

TEST(TextWidthsTest, RowGlyphsAreWhereQtPutsThemAndDrawTheSame) {
  const QString rows[] = {
      "01/02/99\t 9:05 am\t555-123-4567\tAVATAR TOYOTA WAVY",
      "12/31/26\t11:59 pm\tOUT OF AREA\tLT. YVONNE P. FAWKES",
      QString::fromUtf8("01/02/99\t\t\tJOS\u00c9 N\u00da\u00d1EZ \u00c5S"),                 // empty fields
      "     Paged 555-123-4567 with 000*555*4567*0102*0905*1234567890#.\tAV\tWA\tTo\tend",  // past the last
                                                                                            // stop
  };
  for (const QFont& font : {Font(8, false), Font(13, true)}) {
    const platform::internal::TextWidths widths(font);
    for (const QString& text : rows) {
      SCOPED_TRACE(text.toStdString() + " at " + std::to_string(font.pointSize()));
      const std::optional<QGlyphRun> run = widths.glyphs(text, TabTo);
      ASSERT_TRUE(run.has_value());
      std::vector<std::pair<quint32, QPointF>> ours;
      for (qsizetype i = 0; i < run->glyphIndexes().size(); ++i)
        ours.push_back({run->glyphIndexes()[i], run->positions()[i]});
      EXPECT_EQ(ours, LaidOutByQt(text, font));  // Qt draws no glyph for a tab either
      QImage drawn(600, 40, QImage::Format_RGB32), byQt(600, 40, QImage::Format_RGB32);
      drawn.fill(Qt::white);
      byQt.fill(Qt::white);
      {
        QPainter painter(&drawn);
        painter.drawGlyphRun(QPointF(2, 3 + QFontMetricsF(font).ascent()), *run);
      }
      {
        QStaticText layout(text);
        layout.setTextFormat(Qt::PlainText);
        layout.setTextOption(RowOption());
        QPainter painter(&byQt);
        painter.setFont(font);
        painter.drawStaticText(QPointF(2, 3), layout);
      }
      EXPECT_TRUE(drawn == byQt);
    }
  }
  EXPECT_FALSE(platform::internal::TextWidths(Font(8, false)).glyphs(QString::fromUtf8("CAFE\u0301"), TabTo));
  EXPECT_FALSE(platform::internal::TextWidths(Font(8, false))
                   .glyphs(QString("A\x01"
                                   "B"),
                           TabTo));
}

}  // namespace
