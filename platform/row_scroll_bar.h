// The list box's vertical scroll bar. When rows are added or the list
// scrolls, only the slider moves: this bar repaints the slider's old and new
// places and, when the bar reached an end or left one, its arrows instead of
// the whole bar, so a new row in a long list costs a strip of a few pixels
// rather than the groove's full height (whose tall fills Qt's raster engine
// hands to a pool of drawing threads). A slider that stays in place is not
// repainted at all.
// The bar paints every pixel of itself, so the frames beneath it are not
// painted first.
#pragma once

#include <QRect>
#include <QScrollBar>
#include <QStyle>

namespace platform::internal {

class RowScrollBar : public QScrollBar {
 public:
  explicit RowScrollBar(QWidget* parent);

 protected:
  bool event(QEvent* event) override;
  void sliderChange(SliderChange change) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect partRect(QStyle::SubControl part) const;

  // Which ends the value is at: the arrows are drawn enabled or not by it.
  int ends() const;
  // Repaints the arrows when ends() is not what they show.
  void checkArrows();

  QRect paintedSlider_;  // where the slider was drawn last
  int shownEnds_ = -1;   // ends() as the arrows show it once painted; -1: not known
  bool checkPosted_ = false;
};

}  // namespace platform::internal
