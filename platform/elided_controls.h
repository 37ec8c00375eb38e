// Controls that never wrap a long text: a one-line label that ends in "…"
// (SS_ENDELLIPSIS) and a drop-down list whose entries lose their middle, so
// a device path keeps its start and its end (CBS_PATHELLIPSIS). Each shows
// the whole text on hover.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QString>

class ElidedLabel : public QLabel {
 public:
  using QLabel::QLabel;
  void setFullText(const QString& text);
  QString shownText() const;  // what fits its width
  // A second part at the right end, apart from the text and kept when the
  // text changes: at most half the width, the text elided in what is left.
  void setSideText(const QString& text);
  QString sideText() const { return side_; }
  QString shownSideText() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void updateToolTip();
  int sideWidth() const;  // with the gap before it; 0 without a side text
  QString sideGap() const;

  QString side_;
};

class PathComboBox : public QComboBox {
 public:
  explicit PathComboBox(QWidget* parent);
  QString shownText() const;  // the current entry as it fits the closed list
  void showPopup() override;  // the open list is as wide as its entries, up to the screen

 protected:
  void paintEvent(QPaintEvent* event) override;
};
