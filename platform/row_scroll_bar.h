// The list box's vertical scroll bar. When rows are added or the list
// scrolls, only the slider moves: this bar repaints the slider's old and new
// places and its arrows instead of the whole bar, so a new row in a long list
// costs a strip of a few pixels rather than the groove's full height (whose
// tall fills Qt's raster engine hands to a pool of drawing threads). A
// slider that stays in place and arrows whose look cannot have changed
// (the bar reached neither end, nor left one) are not repainted at all.
// The bar paints every pixel of itself, so the frames beneath it are not
// painted first.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>

namespace platform_internal {

class RowScrollBar : public QScrollBar {
 public:
  explicit RowScrollBar(QWidget* parent);

 protected:
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect partRect(QStyle::SubControl part) const;

  // Which ends the value is at: the arrows are drawn enabled or not by it.
  int ends() const;

  QRect paintedSlider_;  // where the slider was drawn last
  int paintedEnds_ = -1;  // ends() as drawn; -1: not known
};

}  // namespace platform_internal
