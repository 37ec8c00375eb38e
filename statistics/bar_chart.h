// A bar chart drawn with QPainter: one bar a value, a few labels under the
// bars, the largest value beside the top. Sized by its font, so it reads
// the same at any scale; its values are its accessible description.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace statistics {

class BarChart : public QWidget {
 public:
  BarChart(const QString& title, QWidget* parent);

  // values, a label under every labelEvery-th bar (labels[i] for bar i),
  // and the text a screen reader gives for them.
  void setBars(std::vector<int> values, QStringList labels, int labelEvery, const QString& asText);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString title_;
  std::vector<int> values_;
  QStringList labels_;
  int labelEvery_ = 1;
};

}  // namespace statistics
