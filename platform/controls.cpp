// The controls of a template, their own procedure and their helpers.
#include "platform/column_header.h"
#include "platform/elided_controls.h"
#include "platform/internal.h"
#include "platform/keys.h"
#include "platform/list_box_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <cctype>
#include <string>

using namespace platform::internal;

namespace {

// Reads back the handle that MakeControl stored on the widget. A widget without the property gives
// a null handle, because an empty QVariant converts to a null pointer.
HWND HandleOf(const QWidget* w) { return static_cast<HWND>(w->property("vantu_hwnd").value<void*>()); }

// A list box reports only with LBS_NOTIFY, every other kind without condition. PostNotify asks
// this before it posts.
bool Notifies(const WindowObject* control) {
  return control->kind != ControlKind::ListBox || (control->style & LBS_NOTIFY);
}

// Qt calls nextCheckState on a click, just before it emits clicked. Without the style bit the mark
// stays as it was, but BN_CLICKED is still posted, so the window can set the mark itself.
class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {
    WindowObject* h = Find(HandleOf(this));
    if (h && (h->style & BS_AUTOCHECKBOX)) QCheckBox::nextCheckState();
  }
};

// Qt's own exclusive groups are switched off in MakeCheckable, so a click goes through
// SetRadioChecked, which also clears the other buttons of the WS_GROUP run.
class RadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {
    HWND h = HandleOf(this);
    if (Live(h) && (Find(h)->style & BS_AUTORADIOBUTTON)) SetRadioChecked(h);
  }
};

// Builds rich text in which the character after a single '&' is underlined and "&&" is one literal
// ampersand. Everything else is escaped, so a '<' in a label shows as itself, and a lone '&' at
// the very end is kept.
QString MnemonicHtml(const std::string& text) {
  QString out;
  const QString in = QString::fromStdString(text);
  for (int i = 0; i < in.size(); ++i) {
    QChar c = in[i];
    if (c == '&' && i + 1 < in.size()) {
      ++i;
      if (in[i] == '&')
        out += QStringLiteral("&amp;");
      else
        out += QStringLiteral("<u>") + QString(in[i]).toHtmlEscaped() + QStringLiteral("</u>");
    } else if (c == '\n') {
      out += QStringLiteral("<br>");
    } else {
      out += QString(c).toHtmlEscaped();
    }
  }
  return out;
}

// Drops the '&' and keeps what follows it, so "Save && E&xit" becomes "Save & Exit". An '&' at the
// very end has nothing to mark and stays.
QString WithoutMnemonic(const std::string& text) {
  QString out;
  const QString in = QString::fromStdString(text);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&' && i + 1 < in.size()) ++i;
    out += in[i];
  }
  return out;
}

// Says when the focus moves on to another control of its window; the
// keyboard going to another window (a message box, a menu) is no leaving.
class EditField : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusOutEvent(QFocusEvent* event) override {
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
      PostNotify(HandleOf(this), EN_KILLFOCUS);
  }
};

// Turns a WM_KEYDOWN back into a Qt press and release for the control's widget. Bits 8 to 31 of
// lParam hold the serial of a recorded key, whose exact key, modifiers and text are preferred.
// Failing that, the key is built from vk, with lParam's bits 1, 2 and 4 as Alt, Shift and Control;
// a key unknown to Qt is dropped.
void ReplayKey(WindowObject* control, WPARAM vk, LPARAM lParam) {
  State& s = S();
  const std::uint32_t serial = static_cast<std::uint32_t>(lParam >> 8) & 0xFFFFFF;
  int key = 0;
  Qt::KeyboardModifiers mods;
  QString text;
  auto it = std::find_if(s.recentKeys.begin(), s.recentKeys.end(),
                         [&](const KeyRecord& r) { return r.serial == serial; });
  // The serial alone does not decide: the record must also map to the message's virtual key, or
  // the text of a different key would be typed.
  if (it != s.recentKeys.end() && VirtualKeyOf(it->key) == vk) {
    key = it->key;
    mods = Qt::KeyboardModifiers(it->modifiers);
    text = it->text;
  } else {
    QtKey k = QtKeyOf(vk, lParam & 2);
    if (k.key == Qt::Key_unknown) return;
    key = k.key;
    text = k.text;
    if (lParam & 1) mods |= Qt::AltModifier;
    if (lParam & 2) mods |= Qt::ShiftModifier;
    if (lParam & 4) mods |= Qt::ControlModifier;
  }
  // Copied before anything is sent, because handling the press may destroy the control. After that
  // only the handle may be asked, and the release goes out only while it is still live.
  const HWND handle = control->handle;
  QWidget* w = control->widget;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  // Set around both sends, so that code running inside them can tell a replayed key from one fresh
  // from the keyboard.
  s.replayingKey = true;
  QApplication::sendEvent(w, &press);
  if (Live(handle)) QApplication::sendEvent(w, &release);
  s.replayingKey = false;
}

// How each kind of control is made. The widgets belong to the window's client
// area; their signals become notifications in our queue.
QWidget* MakeListBox(QWidget* parent, unsigned st) {
  auto* list = new ListBoxView(parent);
  list->setFrameShape(st & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
  list->setVerticalScrollBarPolicy(st & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(st & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setFocusPolicy(Qt::StrongFocus);
  return list;
}

QWidget* MakeComboBox(QWidget* parent, unsigned st) {
  auto* combo = st & CBS_PATHELLIPSIS ? new PathComboBox(parent) : new QComboBox(parent);
  combo->setEditable(false);
  combo->setFocusPolicy(Qt::StrongFocus);
  // The activated signal comes from the user's choice and not from setCurrentIndex, so
  // ComboBox_SetCurSel and ComboBox_SelectString post no CBN_SELCHANGE.
  QObject::connect(combo, &QComboBox::activated, combo,
                   [combo](int) { PostNotify(HandleOf(combo), CBN_SELCHANGE); });
  return combo;
}

QWidget* MakeEdit(QWidget* parent, unsigned st) {
  auto* edit = new EditField(parent);
  edit->setFrame(st & WS_BORDER);
  if (st & ES_RIGHT) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  edit->setMaxLength(30000);
  // Unlike textEdited, textChanged also fires when the program sets the text, so ApplyControlText
  // leads to an EN_CHANGE whenever the text really changes.
  QObject::connect(edit, &QLineEdit::textChanged, edit,
                   [edit](const QString&) { PostNotify(HandleOf(edit), EN_CHANGE); });
  return edit;
}

QWidget* MakePushButton(QWidget* parent, unsigned st) {
  auto* button = new QPushButton(parent);
  // Inside a QDialog Qt would make the button auto-default by itself; with that off, the style
  // alone decides which button starts as the default.
  button->setAutoDefault(false);
  button->setDefault(st & BS_DEFPUSHBUTTON);
  button->setFocusPolicy(Qt::StrongFocus);
  QObject::connect(button, &QPushButton::clicked, button,
                   [button] { PostNotify(HandleOf(button), BN_CLICKED); });
  return button;
}

template <typename Button>
QWidget* MakeCheckable(QWidget* parent, unsigned) {
  auto* button = new Button(parent);
  button->setAutoExclusive(false);  // radio groups are ours (WS_GROUP)
  // Clicked, unlike toggled, is not emitted by setChecked, so marks set by the program, as in
  // SetRadioChecked, post no BN_CLICKED.
  QObject::connect(button, &QAbstractButton::clicked, button,
                   [button] { PostNotify(HandleOf(button), BN_CLICKED); });
  return button;
}

QWidget* MakeStatic(QWidget* parent, unsigned st) {
  Qt::Alignment a = Qt::AlignTop;
  // Centring wins when both SS_CENTER and SS_RIGHT are set; with neither, the text is
  // left-aligned.
  a |= st & SS_CENTER ? Qt::AlignHCenter : st & SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
  if (st & SS_ENDELLIPSIS) {
    auto* line = new ElidedLabel(parent);
    line->setTextFormat(Qt::PlainText);
    line->setAlignment(a);
    return line;
  }
  auto* label = new QLabel(parent);
  label->setWordWrap(true);
  label->setAlignment(a);
  return label;
}

QWidget* MakeGroupBox(QWidget* parent, unsigned) { return new QGroupBox(parent); }

QWidget* MakeShadedPanel(QWidget* parent, unsigned) {
  auto* panel = new QFrame(parent);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, FaceColor());
  panel->setPalette(pal);
  // A plain child widget lets its parent's background show through, so without this the Window
  // colour set above would not be painted.
  panel->setAutoFillBackground(true);
  return panel;
}

// The shape is a template argument so that panel and lines can share one function and still fit
// the table's make pointer. SS_ETCHEDFRAME replaces the shape with a box, even for a line.
template <int Shape>
QWidget* MakeFrame(QWidget* parent, unsigned st) {
  auto* frame = new QFrame(parent);
  frame->setFrameStyle((st & SS_ETCHEDFRAME ? QFrame::Box : Shape) | QFrame::Sunken);
  return frame;
}

struct ControlKindEntry {
  ControlKind kind;
  const char* name;
  QWidget* (*make)(QWidget* parent, unsigned style);
  ControlKindInfo info;  // decoration, takes input
};

// Each kind of control needs a row here: MakeControl takes its make function from it and KindInfo
// its flags.
constexpr ControlKindEntry kControlKinds[] = {
    {ControlKind::ListBox, "list box", MakeListBox, {false, true}},
    {ControlKind::ComboBox, "combo box", MakeComboBox, {false, true}},
    {ControlKind::Edit, "edit field", MakeEdit, {false, true}},
    {ControlKind::PushButton, "push button", MakePushButton, {false, true}},
    {ControlKind::CheckBox, "check box", MakeCheckable<CheckBox>, {false, true}},
    {ControlKind::RadioButton, "radio button", MakeCheckable<RadioButton>, {false, true}},
    {ControlKind::Static, "static text", MakeStatic, {false, false}},
    {ControlKind::GroupBox, "group box", MakeGroupBox, {true, false}},
    {ControlKind::ShadedPanel, "shaded panel", MakeShadedPanel, {true, false}},
    {ControlKind::Frame, "frame", MakeFrame<QFrame::Panel>, {true, false}},
    {ControlKind::HLine, "horizontal line", MakeFrame<QFrame::HLine>, {true, false}},
    {ControlKind::VLine, "vertical line", MakeFrame<QFrame::VLine>, {true, false}},
};

// Looks the row up by kind, not by position. The fallback after an unknown kind does go by
// position: it uses the enum value of Static as an index, so that row has to stand at that place
// in the table.
const ControlKindEntry& EntryOf(ControlKind kind) {
  for (const ControlKindEntry& e : kControlKinds)
    if (e.kind == kind) return e;
  ProgrammerError("a control of unknown kind " + std::to_string(static_cast<int>(kind)));
  return kControlKinds[static_cast<int>(ControlKind::Static)];
}

const char* KindName(ControlKind kind) { return EntryOf(kind).name; }

}  // namespace

namespace platform::internal {

// Posts to the control's parent, with the id in wParam and the code in lParam. As the message is
// queued, the window sees it after the widget's signal handler has returned, when the control may
// have changed again. An unknown handle posts nothing.
void PostNotify(HWND control, LPARAM code) {
  const WindowObject* c = Find(control);
  if (c && Notifies(c)) PostMessage(c->parent, WM_COMMAND, static_cast<WPARAM>(c->id), code);
}

// Gives the upper-case character after the first single '&', or 0 if there is none. "Save &&
// E&xit" gives 'X', since the pair is skipped as a whole. Testing i + 1 against the size copes
// with empty text and leaves out a trailing '&'.
char MnemonicOf(const std::string& text) {
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
  }
  return 0;
}

// A group runs from the nearest WS_GROUP control at or before this one up to the next WS_GROUP
// control. With A, B, C, D in order and the style on A and D, asking for B gives A, B and C.
// Without such a control before it, the group starts at the window's first one. The result is
// empty when the control or its parent is not found.
std::vector<HWND> RadioGroupOf(HWND control) {
  std::vector<HWND> group;
  const WindowObject* c = Find(control);
  const WindowObject* parent = c ? Find(c->parent) : nullptr;
  if (!parent) return group;
  const auto& all = parent->controls;
  auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return group;
  auto first = at;
  while (first != all.begin() && !(Find(*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != all.end(); ++it) {
    if (it != first && (Find(*it)->style & WS_GROUP)) break;
    group.push_back(*it);
  }
  return group;
}

// The group can hold other kinds as well, such as a static text, so the kind is tested before the
// cast to a button.
void SetRadioChecked(HWND radio) {
  for (HWND h : RadioGroupOf(radio))
    if (WindowObject* c = Find(h); c->kind == ControlKind::RadioButton)
      static_cast<QAbstractButton*>(c->widget.data())->setChecked(h == radio);
}

// Keeps the text as given, '&' included, in rawText, and shows it in the form the widget needs.
// ControlText and NameControlsByTheirLabels read rawText later, so text set on the widget directly
// would leave it out of date. Kinds without a case only store it.
void ApplyControlText(WindowObject* h, const std::string& text) {
  h->rawText = text;
  const QString q = QString::fromStdString(text);
  switch (h->kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(h->widget.data());
      b->setText(q);
      // Has to follow setText, which makes Qt derive a shortcut from the '&' each time.
      b->setShortcut(QKeySequence());  // mnemonics are the dialog keyboard's job
      // With the label "Folder" and the text "&Browse" the accessible name becomes "Folder
      // Browse". It is built anew with every text, so a changed caption keeps its label in front.
      if (!h->label.isEmpty()) b->setAccessibleName(h->label + QLatin1Char(' ') + WithoutMnemonic(text));
      break;
    }
    case ControlKind::Static:
      if (h->style & SS_ENDELLIPSIS) {
        static_cast<ElidedLabel*>(h->widget.data())->setFullText(WithoutMnemonic(text));
      } else {
        // Rich text only for a mnemonic's underline: Qt parses a rich label's
        // text anew at the paint after each change, and a label such as the
        // call count changes with every call.
        auto* label = static_cast<QLabel*>(h->widget.data());
        const bool plain = text.find('&') == std::string::npos;
        label->setTextFormat(plain ? Qt::PlainText : Qt::RichText);
        label->setText(plain ? q : MnemonicHtml(text));
      }
      break;
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(h->widget.data())->setTitle(WithoutMnemonic(text));
      break;
    case ControlKind::Edit:
      static_cast<QLineEdit*>(h->widget.data())->setText(q);
      break;
    default:
      break;
  }
}

// The user can change an edit field or a combo box, so their text is read from the widget. The
// other kinds return the text last applied, '&' marks included.
std::string ControlText(WindowObject* h) {
  switch (h->kind) {
    case ControlKind::Edit:
      return static_cast<QLineEdit*>(h->widget.data())->text().toStdString();
    case ControlKind::ComboBox:
      return static_cast<QComboBox*>(h->widget.data())->currentText().toStdString();
    default:
      return h->rawText;
  }
}

// Builds one control from its template, in a fixed order: widget, handle, template place, fitted
// size, text, enabled state. The widget becomes a child of the window's client area.
void MakeControl(WindowObject* window, WindowObject* h, const ControlTemplate& ct) {
  const ControlKindEntry& entry = EntryOf(ct.kind);
  QWidget* w = entry.make(window->client, ct.style);
  // Must come before any text is applied: the signal handlers find the control's handle through
  // this property, and an edit field's first text already fires one.
  w->setProperty("vantu_hwnd", QVariant::fromValue<void*>(h->handle));
  h->widget = w;
  // A control has no separate client area, so both pointers name the same widget.
  h->client = w;
  if (!entry.info.takesInput) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
  }
  // A line that hovers whole, and a group box, whose controls come to lie in it.
  if ((ct.style & SS_ENDELLIPSIS) || ct.kind == ControlKind::GroupBox)
    w->setAttribute(Qt::WA_TransparentForMouseEvents, false);
  // Dialog units differ by axis: x and width scale with unitX, y and height with unitY.
  auto px = [](int du, double unit) { return DialogUnitsToPixels(du, unit); };
  w->setGeometry(px(ct.x, window->unitX), px(ct.y, window->unitY), px(ct.cx, window->unitX),
                 px(ct.cy, window->unitY));
  // Recorded before the combo box and list box adjust their heights, since LayOutControls and
  // PutControlsInTheirGroups work from the template's own rectangle.
  h->templateRect = w->geometry();
  if (ct.kind == ControlKind::ComboBox) w->resize(w->width(), w->sizeHint().height());
  if (ct.kind == ControlKind::ListBox) {
    // For such a list the template's text holds the headings, parted by tabs: "Name\tSize" makes
    // two. The list owns the header as its child. The header reserves its strip at once, so it has
    // to exist before FitIntegralHeight counts the rows that fit.
    if ((ct.style & LBS_HEADINGS) && ct.text)
      new ColumnHeader(static_cast<ListBoxView*>(w), QString::fromUtf8(ct.text).split(QLatin1Char('\t')));
    w->setProperty("vantu_full_height", w->height());
    FitIntegralHeight(h);
  }
  if (ct.text) ApplyControlText(h, ct.text);
  if (ct.style & WS_DISABLED) w->setEnabled(false);
}

ControlKindInfo KindInfo(ControlKind kind) { return EntryOf(kind).info; }

// Pairs each static text with the control directly after it in template order, so that order
// matters. An edit field, combo box or list box takes the text as its accessible name, while a
// push button gets it in front of its caption.
void NameControlsByTheirLabels(WindowObject* window) {
  const std::vector<HWND>& all = window->controls;
  for (std::size_t i = 0; i + 1 < all.size(); ++i) {
    const WindowObject* label = Find(all[i]);
    WindowObject* next = Find(all[i + 1]);
    if (label->kind != ControlKind::Static || label->rawText.empty() || (label->style & SS_ENDELLIPSIS))
      continue;
    // Also folds line breaks and runs of spaces into single spaces, as a wrapped label may contain
    // them.
    const QString name = WithoutMnemonic(label->rawText).simplified();
    if (next->kind == ControlKind::Edit || next->kind == ControlKind::ComboBox ||
        next->kind == ControlKind::ListBox) {
      next->widget->setAccessibleName(name);
    } else if (next->kind == ControlKind::PushButton) {
      next->label = name;
      // Applies the unchanged caption again so that the accessible name is rebuilt with the label
      // just stored.
      ApplyControlText(next, next->rawText);
    } else {
      continue;
    }
    // The link assistive technology follows between the two. A label whose
    // text has an '&' left in it would make Qt take a shortcut of its own.
    auto* text = static_cast<QLabel*>(label->widget.data());
    if (!text->text().contains(QLatin1Char('&'))) text->setBuddy(next->widget);
  }
}

// Makes controls that lie wholly inside a group box children of that box. Only controls after the
// box in the window's order are considered.
void PutControlsInTheirGroups(WindowObject* window) {
  const std::vector<HWND>& all = window->controls;
  for (std::size_t g = 0; g < all.size(); ++g) {
    WindowObject* group = Find(all[g]);
    if (group->kind != ControlKind::GroupBox) continue;
    const QRect box = group->templateRect;
    for (std::size_t i = g + 1; i < all.size(); ++i) {
      WindowObject* c = Find(all[i]);
      // A control that an earlier box has taken no longer has the client area as its parent and is
      // passed over, so with nested boxes the first one keeps it.
      if (c->widget->parentWidget() != window->client || !box.contains(c->templateRect)) continue;
      // A widget's position is relative to its parent, so the place in the client area is read
      // before the change of parent and set again after it.
      const QRect place = PlaceInClient(c);
      c->widget->setParent(group->widget);
      SetPlaceInClient(c, place);
    }
  }
}

// Gives the place in the window's client area even for a control inside a group box. A control at
// (5, 8) in a box at (10, 20) gives (15, 28).
QRect PlaceInClient(const WindowObject* control) {
  const QWidget* w = control->widget;
  const QWidget* client = Find(control->parent)->client;
  return QRect(w->parentWidget()->mapTo(client, w->pos()), w->size());
}

// The reverse of PlaceInClient: for a holder at (10, 20), the place (15, 28) becomes (5, 8) within
// it.
void SetPlaceInClient(WindowObject* control, const QRect& place) {
  QWidget* w = control->widget;
  const QWidget* client = Find(control->parent)->client;
  const QWidget* holder = w->parentWidget();
  w->setGeometry(place.translated(holder == client ? QPoint() : -holder->mapTo(client, QPoint(0, 0))));
}

// Shrinks the list to a whole number of rows. With a full height of 110, a frame of 4 and rows of
// 16, 106 / 16 gives 6 rows and a height of 100. It starts from the stored full height, not the
// present one, so repeated calls do not shrink the list further. One row is kept even where none
// fits. The row height must not be zero.
void FitIntegralHeight(WindowObject* lb) {
  auto* list = static_cast<ListBoxView*>(lb->widget.data());
  const int full = list->property("vantu_full_height").toInt();
  const int frame = 2 * list->frameWidth() + list->reservedTop();  // and a header's strip
  const int row = list->rowHeight();
  const int rows = std::max(1, (full - frame) / row);
  list->resize(list->width(), rows * row + frame);
  list->relayout();
}

// Places every control for the present client size, starting from the template's rectangles, so
// repeated calls do not add up. The growth is held at zero or more: in a window smaller than its
// template the controls stay at their template places.
void LayOutControls(WindowObject* window) {
  const QSize base = window->templateClient;
  const int dx = std::max(0, window->client->width() - base.width());
  const int dy = std::max(0, window->client->height() - base.height());
  // What lies below the middle of the list keeps to the bottom edge.
  int bottomBand = base.height();
  for (HWND c : window->controls)
    if (const WindowObject* h = Find(c); h->kind == ControlKind::ListBox)
      bottomBand = std::min(bottomBand, h->templateRect.center().y());
  for (HWND c : window->controls) {
    WindowObject* h = Find(c);
    QRect g = h->templateRect;
    // A control that covers the template's whole client area, such as a background panel, grows
    // with the window in both directions.
    const bool covers = g.contains(QRect(QPoint(0, 0), base));
    if (h->kind == ControlKind::ListBox || covers) {
      g.adjust(0, 0, dx, dy);
    } else if (g.top() >= bottomBand) {
      // Everything in the bottom band moves down by dy. With a base width of 300, a control at
      // left 160 also moves right, one at left 10 and 200 wide grows wider, and one at left 10 and
      // 80 wide just moves down.
      g.translate(0, dy);
      if (g.left() >= base.width() / 2)
        g.translate(dx, 0);
      else if (g.width() > base.width() / 2)
        g.adjust(0, 0, dx, 0);
    }
    // The height MakeControl took from the size hint is kept, not the template's.
    if (h->kind == ControlKind::ComboBox) g.setHeight(h->widget->height());
    // A group box comes before its controls in this order, so it already stands at its new place
    // when theirs are worked out relative to it.
    SetPlaceInClient(h, g);
    if (h->kind == ControlKind::ListBox) {
      // The stretched height becomes the new full height, and must be stored before the fit reads
      // it.
      h->widget->setProperty("vantu_full_height", g.height());
      FitIntegralHeight(h);
    }
  }
}

// Acts on key presses alone. Alt+F4 is passed to the top-level window as a close command, Tab is
// left alone, and other keys are replayed into the Qt widget. Bit 1 of lParam is Alt here, as in
// ReplayKey.
LRESULT ControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_KEYDOWN) return 0;
  if (wParam == VK_F4 && (lParam & 1)) {
    SendMessage(TopLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (wParam == VK_TAB) return 0;  // moving the focus is the window's business
  if (WindowObject* h = Find(hwnd)) ReplayKey(h, wParam, lParam);
  return 0;
}

}  // namespace platform::internal

// ---- Helpers on controls -----------------------------------------------------

namespace {

// The control's widget when it is of that kind; a handle of another kind of
// control is a programmer's mistake.
template <typename Widget>
Widget* ControlOf(HWND hwnd, ControlKind kind) {
  // A handle that is no longer known gives nullptr without a report, and the helpers below then do
  // nothing or return their empty value. The cast is unchecked, so Widget must be a type that the
  // make function of this kind really creates, or a base of it.
  WindowObject* h = Find(hwnd);
  if (!h) return nullptr;
  if (h->isControl && h->kind == kind) return static_cast<Widget*>(h->widget.data());
  ProgrammerError(std::string("a ") + KindName(kind) + " operation on window \"" +
                  Find(TopLevelOf(hwnd))->templateName + "\" control " + std::to_string(h->id) +
                  ", which is not one");
  return nullptr;
}
ListBoxView* List(HWND h) { return ControlOf<ListBoxView>(h, ControlKind::ListBox); }
QComboBox* Combo(HWND h) { return ControlOf<QComboBox>(h, ControlKind::ComboBox); }

}  // namespace

// Rows added to a list that shows rows kept elsewhere would be lost.
void RefuseOwnRows(HWND lb) {
  ProgrammerError("rows added to list box control " + std::to_string(Find(lb)->id) +
                  ", which shows rows kept elsewhere");
}

// Returns the new row's index, or -1 when there is no such list or it refuses the row.
int ListBox_AddString(HWND lb, const std::string& text) {
  ListBoxView* list = List(lb);
  if (!list) return -1;
  if (!list->addRow(QString::fromStdString(text))) {
    RefuseOwnRows(lb);
    return -1;
  }
  return list->count() - 1;
}

void ListBox_AddStrings(HWND lb, const std::vector<std::string>& texts) {
  ListBoxView* list = List(lb);
  if (!list) return;
  std::vector<QString> rows;
  rows.reserve(texts.size());
  for (const std::string& text : texts) rows.push_back(QString::fromStdString(text));
  if (!list->addRows(std::move(rows))) RefuseOwnRows(lb);
}

void ListBox_ShowRows(HWND lb, const ListRows* rows) {
  if (ListBoxView* list = List(lb)) list->showSource(rows);
}

void ListBox_RowsAdded(HWND lb) {
  if (ListBoxView* list = List(lb)) list->sourceGrew();
}

void ListBox_RowsReplaced(HWND lb) {
  if (ListBoxView* list = List(lb)) list->sourceReplaced();
}

void ListBox_SetContextMenu(HWND lb, std::span<const MenuItemTemplate> items) {
  if (ListBoxView* list = List(lb)) list->setContextMenu(items);
}

int ListBox_GetCount(HWND lb) {
  ListBoxView* list = List(lb);
  return list ? list->count() : 0;
}

void ListBox_SetCurSel(HWND lb, int index) {
  if (ListBoxView* list = List(lb)) list->select(index, false);
}

int ListBox_GetCurSel(HWND lb) {
  ListBoxView* list = List(lb);
  return list ? list->current() : -1;
}

// Any index out of range gives an empty string, so the -1 of ListBox_GetCurSel can be passed
// straight in.
std::string ListBox_GetText(HWND lb, int index) {
  ListBoxView* list = List(lb);
  if (!list || index < 0 || index >= list->count()) return {};
  return list->text(index).toStdString();
}

void ListBox_ResetContent(HWND lb) {
  if (ListBoxView* list = List(lb)) list->clear();
}

void ListBox_SetTabStops(HWND lb, std::span<const int> stopsInDialogUnits) {
  if (ListBoxView* list = List(lb)) {
    // The stops are kept in dialog units on the window object and must be in place before
    // relayout, which is not handed them.
    Find(lb)->tabStops.assign(stopsInDialogUnits.begin(), stopsInDialogUnits.end());
    list->relayout();
    // New stops move the headings but not the strip itself, so a repaint is enough and fit() is
    // not needed.
    if (ColumnHeader* header = ColumnHeader::of(list)) header->update();
  }
}

void ListBox_UseVariablePitchFont(HWND lb) {
  if (ListBoxView* list = List(lb)) {
    // The font change also reaches a ColumnHeader through its event filter, so its strip is
    // refitted before the rows are counted below.
    list->setFont(TemplateFont("MS Sans Serif", 8));
    // Ten vertical dialog units of the list's window, so the rows keep the
    // spacing the layout was drawn for and the whole-row list ends above
    // whatever sits below it.
    WindowObject* h = Find(lb);
    h->minRowHeight = DialogUnitsToPixels(10, Find(h->parent)->unitY);
    list->relayout();  // the rows' height
    // Comes last, because it divides the list's height by the row height that the new font and
    // minimum affect.
    FitIntegralHeight(h);
  }
}

int ComboBox_AddString(HWND cb, const std::string& text) {
  QComboBox* combo = Combo(cb);
  if (!combo) return -1;
  const QString entry = QString::fromStdString(text);
  combo->addItem(entry);
  // A shortened path can still be read in full as the entry's tooltip.
  if (Find(cb)->style & CBS_PATHELLIPSIS) combo->setItemData(combo->count() - 1, entry, Qt::ToolTipRole);
  return combo->count() - 1;
}

// Searches from the entry after indexStart, wraps round and looks at indexStart itself last: with
// 4 entries and a start of 2 the order is 3, 0, 1, 2. An index out of range becomes -1, which
// gives 0, 1, 2, 3. Case is ignored and an empty prefix matches the first entry tried. Without a
// match the selection stays and -1 is returned.
int ComboBox_SelectString(HWND cb, int indexStart, const std::string& prefix) {
  QComboBox* combo = Combo(cb);
  if (!combo || combo->count() == 0) return -1;
  const QString p = QString::fromStdString(prefix);
  const int n = combo->count();
  const int start = indexStart < 0 || indexStart >= n ? -1 : indexStart;
  for (int k = 1; k <= n; ++k) {
    int i = (start + k) % n;
    if (combo->itemText(i).startsWith(p, Qt::CaseInsensitive)) {
      combo->setCurrentIndex(i);
      return i;
    }
  }
  return -1;
}

int ComboBox_GetCurSel(HWND cb) {
  QComboBox* combo = Combo(cb);
  return combo ? combo->currentIndex() : -1;
}

void ComboBox_SetCurSel(HWND cb, int index) {
  // For Qt an index of -1 means no selection, so any index out of range clears it.
  if (QComboBox* combo = Combo(cb)) combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

std::string ComboBox_GetLBText(HWND cb, int index) {
  QComboBox* combo = Combo(cb);
  if (!combo || index < 0 || index >= combo->count()) return {};
  return combo->itemText(index).toStdString();
}

void ComboBox_ResetContent(HWND cb) {
  if (QComboBox* combo = Combo(cb)) combo->clear();
}

int ComboBox_GetCount(HWND cb) {
  QComboBox* combo = Combo(cb);
  return combo ? combo->count() : 0;
}

// Zero or less brings back the limit that MakeEdit sets. Qt cuts text already longer than a new
// limit.
void Edit_LimitText(HWND edit, int maxChars) {
  if (QLineEdit* line = ControlOf<QLineEdit>(edit, ControlKind::Edit))
    line->setMaxLength(maxChars > 0 ? maxChars : 30000);
}

// Changes the look alone: setDown emits no clicked signal, so nothing is posted to the window.
void Button_SetPressedLook(HWND button, bool pressed) {
  auto* b = ControlOf<QPushButton>(button, ControlKind::PushButton);
  if (!b) return;
  b->setDown(pressed);
  // Paints at once, where update() would wait for the event loop. The events run below leave user
  // input queued, so no click can come in between.
  b->repaint();
  // Let the window system show it now: a blocking wait may follow.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
