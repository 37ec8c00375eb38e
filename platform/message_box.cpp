// Message boxes drawn with Qt and run from our own nested loop.
#include "platform/internal.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QWindow>

#include <optional>
#include <utility>
#include <vector>

using namespace platform::internal;

namespace {

using Button = std::pair<QMessageBox::StandardButton, int>;

// Maps the low four bits of flags to Qt buttons, each with the ID the caller gets back. Order
// matters: MessageBox makes the first entry the default button and reports its ID to Seam(). A
// value without a case gives a lone OK, so the list is never empty and front() is valid.
std::vector<Button> ButtonsOf(unsigned flags) {
  switch (flags & 0xF) {
    case MB_OKCANCEL:
      return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNOCANCEL:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
      return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
      return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
      return {{QMessageBox::Ok, IDOK}};
  }
}

QMessageBox::Icon IconOf(unsigned flags) {
  switch (flags & 0xF0) {
    case MB_ICONSTOP:
      return QMessageBox::Critical;
    case MB_ICONQUESTION:
      return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
      return QMessageBox::Warning;
    case MB_ICONINFORMATION:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

}  // namespace

namespace platform::internal {

void PlaceOverOwner(QWidget* box, HWND owner) {
  // winId() makes Qt create the native window; before that windowHandle() can be null, and
  // setTransientParent below needs both handles.
  box->winId();
  WindowObject* top = Find(TopLevelOf(owner));
  // With no live owner the box gets no transient parent and stays where Qt puts it.
  if (!top) return;
  top->widget->winId();
  box->windowHandle()->setTransientParent(top->widget->windowHandle());
  if (!box->testAttribute(Qt::WA_Resized)) box->adjustSize();  // a box given a size keeps it
  const QRect o = top->widget->frameGeometry();
  // Centres the box on the owner's frame: with the centre at (500, 400), a 300 by 100 box goes to
  // (350, 350).
  PlaceFrameAt(box, o.center() - QPoint(box->width() / 2, box->height() / 2));
}

}  // namespace platform::internal

int MessageBox(HWND owner, const std::string& text, const std::string& caption, unsigned flags) {
  const std::vector<Button> buttons = ButtonsOf(flags);
  QMessageBox box;
  box.setWindowFlags(DialogWindowFlags());
  box.setWindowTitle(QString::fromStdString(caption));
  box.setText(QString::fromStdString(text));
  box.setIcon(IconOf(flags));
  QMessageBox::StandardButtons set;
  for (const Button& b : buttons) set |= b.first;
  box.setStandardButtons(set);
  box.setDefaultButton(buttons.front().first);
  // A box closed without a button (its close box, a quit, a stop).
  const int closedAnswer = buttons.size() == 1 ? buttons.front().second : IDCANCEL;
  // Empty until a button, a close or the scripted click settles it; the loop below runs until it
  // holds a value.
  std::optional<int> answer;
  QObject::connect(&box, &QMessageBox::buttonClicked, &box, [&](QAbstractButton* clicked) {
    for (const Button& b : buttons)
      if (box.button(b.first) == clicked) answer = b.second;
  });
  PlaceOverOwner(&box, owner);
  box.show();

  // A test driver may click for the person, after a while of the box's loop.
  const std::optional<ScriptedClick> scripted =
      Seam().MessageBoxShown(owner, text, caption, flags, buttons.front().second);
  const std::uint64_t answerAt = NowMs() + (scripted ? scripted->afterMs : 0);
  // The wake gets a waiting loop to look at the clock again when the click is due. With afterMs 0
  // the first check already passes, so none is needed.
  if (scripted && scripted->afterMs) ScheduleWakeAt(static_cast<std::uint32_t>(answerAt));
  RunModalLoop(
      [&] {
        if (!answer && !box.isVisible()) answer = closedAnswer;
        if (!answer && scripted && NowMs() >= answerAt) {
          // click() runs the buttonClicked handler above at once, so answer is set before the next
          // test.
          for (const Button& b : buttons)
            if (b.second == scripted->button) box.button(b.first)->click();
          if (!answer) answer = scripted->button;  // a button the box does not have
        }
        return answer.has_value();
      },
      owner);
  box.hide();
  // A quit or stop can end the loop with answer still empty. A yes/no box then gives IDCANCEL,
  // though it has no such button; a lone OK gives IDOK.
  return answer.value_or(closedAnswer);
}
