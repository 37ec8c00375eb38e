/*
 * Draws a label and a closed combo box whose text is cut to the width at hand, with the full text
 * in the tool tip. The label keeps its main text in QLabel and the side text in side_; sideWidth()
 * settles the room for the side text, and shownText(), shownSideText() and the painting all build
 * on it. The cut strings are not stored but made from the current font and contentsRect() when
 * asked for. A change of text or size therefore has to reach updateToolTip(), which compares them
 * with the full ones.
 */
#include "platform/elided_controls.h"

#include <QAbstractItemView>
#include <QScreen>
#include <QStyleOptionComboBox>
#include <QStylePainter>

#include <algorithm>

// Use this and not setText(), which would leave the tool tip of the old text.
void ElidedLabel::setFullText(const QString& text) {
  setText(text);
  updateToolTip();
}

void ElidedLabel::setSideText(const QString& text) {
  if (text == side_) return;
  side_ = text;
  updateToolTip();
  update();
}

namespace {

constexpr const char* kSideGap = "  |  ";

}  // namespace

// The gap shown before the side text: none when it stands alone.
QString ElidedLabel::sideGap() const { return text().isEmpty() ? QString() : QString(kSideGap); }

int ElidedLabel::sideWidth() const {
  if (side_.isEmpty()) return 0;
  // With a width of 200, a side text that needs 60 leaves 140 for the main text; one that needs
  // 130 is held to 100.
  const int most = text().isEmpty() ? contentsRect().width() : contentsRect().width() / 2;
  return std::min(fontMetrics().horizontalAdvance(sideGap() + side_), most);
}

QString ElidedLabel::shownSideText() const {
  if (side_.isEmpty()) return QString();
  const QFontMetrics fm = fontMetrics();
  return fm.elidedText(side_, Qt::ElideRight, sideWidth() - fm.horizontalAdvance(sideGap()));
}

QString ElidedLabel::shownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width() - sideWidth());
}

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect all = contentsRect();
  const int side = sideWidth();
  const QRect main(all.left(), all.top(), all.width() - side, all.height());
  style()->drawItemText(&painter, main, static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                        foregroundRole());
  if (side == 0) return;
  // QRect::right() is the last column inside, hence the + 1: for left 0, width 200 and side 60,
  // the part starts at 199 + 1 - 60 = 140, just where the main text's room ends.
  const QRect part(text().isEmpty() ? all.left() : all.right() + 1 - side, all.top(), side, all.height());
  const int align = (text().isEmpty() ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter;
  style()->drawItemText(&painter, part, align, palette(), isEnabled(), sideGap() + shownSideText(),
                        foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  updateToolTip();
}

void ElidedLabel::updateToolTip() {
  const bool whole = shownText() == text() && shownSideText() == side_;
  setToolTip(whole ? QString() : side_.isEmpty() ? text() : text() + "\n" + side_);
}

PathComboBox::PathComboBox(QWidget* parent) : QComboBox(parent) {
  view()->setTextElideMode(Qt::ElideMiddle);
  connect(this, &QComboBox::currentIndexChanged, this, [this] { setToolTip(currentText()); });
}

QString PathComboBox::shownText() const {
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  const QRect field = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
  return fontMetrics().elidedText(currentText(), Qt::ElideMiddle, field.width() - 2);
}

void PathComboBox::showPopup() {
  const int margins = 2 * view()->frameWidth() + 16;  // the list's frame and a scroll bar's room
  const int widest = view()->sizeHintForColumn(0) + margins;
  const int screen = this->screen() ? this->screen()->availableGeometry().width() : widest;
  view()->setMinimumWidth(std::min(widest, screen));
  QComboBox::showPopup();
}

void PathComboBox::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  painter.drawComplexControl(QStyle::CC_ComboBox, opt);
  // The frame is drawn with the style option as Qt fills it; only the label gets the cut text, so
  // currentText() stays whole.
  opt.currentText = shownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
