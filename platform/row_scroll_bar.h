// The list box's vertical scroll bar. When rows are added or the list
// scrolls, only the slider moves: this bar repaints the slider's old and new
// places and its arrows instead of the whole bar, so a new row in a long list
// costs a strip of a few pixels rather than the groove's full height (whose
// tall fills Qt's raster engine hands to a pool of drawing threads).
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

  QRect paintedSlider_;  // where the slider was drawn last
};

}  // namespace platform_internal
