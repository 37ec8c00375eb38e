// The controls of a template, their own procedure and their helpers.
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

using namespace platform_internal;

namespace {

const QColor kFaceColor(0xD4, 0xD0, 0xC8);  // the grey of three-dimensional surfaces

HWND HandleOf(const QWidget* w) { return static_cast<HWND>(w->property("vantu_hwnd").value<void*>()); }

bool Notifies(HWND control) { return control->kind != ControlKind::ListBox || (control->style & LBS_NOTIFY); }

class CheckBox : public QCheckBox {
 public:
  using QCheckBox::QCheckBox;

 protected:
  void nextCheckState() override {
    HWND h = HandleOf(this);
    if (Live(h) && (h->style & BS_AUTOCHECKBOX)) QCheckBox::nextCheckState();
  }
};

class RadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  void nextCheckState() override {
    HWND h = HandleOf(this);
    if (Live(h) && (h->style & BS_AUTORADIOBUTTON)) SetRadioChecked(h);
  }
};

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

QString WithoutMnemonic(const std::string& text) {
  QString out;
  const QString in = QString::fromStdString(text);
  for (int i = 0; i < in.size(); ++i) {
    if (in[i] == '&' && i + 1 < in.size()) ++i;
    out += in[i];
  }
  return out;
}

// A list without LBS_NOINTEGRALHEIGHT shows whole rows only.
void FitIntegralHeight(HWND lb) {
  auto* list = static_cast<ListBoxView*>(lb->widget);
  const int full = list->property("vantu_full_height").toInt();
  const int frame = 2 * list->frameWidth();
  const int row = list->rowHeight();
  const int rows = std::max(1, (full - frame) / row);
  list->resize(list->width(), rows * row + frame);
  list->relayout();
}

void ReplayKey(HWND control, WPARAM vk, LPARAM lParam) {
  State& s = S();
  const std::uint32_t serial = static_cast<std::uint32_t>(lParam >> 8) & 0xFFFFFF;
  int key = 0;
  Qt::KeyboardModifiers mods;
  QString text;
  auto it = std::find_if(s.recentKeys.begin(), s.recentKeys.end(), [&](const KeyRecord& r) { return r.serial == serial; });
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
  QWidget* w = control->widget;
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QKeyEvent release(QEvent::KeyRelease, key, mods, text);
  s.replayingKey = true;
  QApplication::sendEvent(w, &press);
  if (Live(control)) QApplication::sendEvent(w, &release);
  s.replayingKey = false;
}

}  // namespace

namespace platform_internal {

void PostNotify(HWND control, LPARAM code) {
  if (Live(control) && Notifies(control)) PostMessage(control->parent, WM_COMMAND, static_cast<WPARAM>(control->id), code);
}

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

std::vector<HWND> RadioGroupOf(HWND control) {
  std::vector<HWND> group;
  if (!Live(control) || !Live(control->parent)) return group;
  const auto& all = control->parent->controls;
  auto at = std::find(all.begin(), all.end(), control);
  if (at == all.end()) return group;
  auto first = at;
  while (first != all.begin() && !((*first)->style & WS_GROUP)) --first;
  for (auto it = first; it != all.end(); ++it) {
    if (it != first && ((*it)->style & WS_GROUP)) break;
    group.push_back(*it);
  }
  return group;
}

void SetRadioChecked(HWND radio) {
  for (HWND h : RadioGroupOf(radio))
    if (h->kind == ControlKind::RadioButton)
      static_cast<QAbstractButton*>(h->widget)->setChecked(h == radio);
}

void ApplyControlText(HWND h, const std::string& text) {
  h->rawText = text;
  const QString q = QString::fromStdString(text);
  switch (h->kind) {
    case ControlKind::PushButton:
    case ControlKind::CheckBox:
    case ControlKind::RadioButton: {
      auto* b = static_cast<QAbstractButton*>(h->widget);
      b->setText(q);
      b->setShortcut(QKeySequence());  // mnemonics are the dialog keyboard's job
      break;
    }
    case ControlKind::Static:
      static_cast<QLabel*>(h->widget)->setText(MnemonicHtml(text));
      break;
    case ControlKind::GroupBox:
      static_cast<QGroupBox*>(h->widget)->setTitle(WithoutMnemonic(text));
      break;
    case ControlKind::Edit:
      static_cast<QLineEdit*>(h->widget)->setText(q);
      break;
    default:
      break;
  }
}

std::string ControlText(HWND h) {
  switch (h->kind) {
    case ControlKind::Edit:
      return static_cast<QLineEdit*>(h->widget)->text().toStdString();
    case ControlKind::ComboBox:
      return static_cast<QComboBox*>(h->widget)->currentText().toStdString();
    default:
      return h->rawText;
  }
}

QWidget* MakeControl(HWND window, HWND h, const ControlTemplate& ct) {
  QWidget* parent = window->client;
  QWidget* w = nullptr;
  const unsigned st = ct.style;
  switch (ct.kind) {
    case ControlKind::ListBox: {
      auto* list = new ListBoxView(parent);
      list->setFrameShape(st & WS_BORDER ? QFrame::StyledPanel : QFrame::NoFrame);
      list->setVerticalScrollBarPolicy(st & WS_VSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      list->setHorizontalScrollBarPolicy(st & WS_HSCROLL ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
      list->setFocusPolicy(Qt::StrongFocus);
      w = list;
      break;
    }
    case ControlKind::ComboBox: {
      auto* combo = new QComboBox(parent);
      combo->setEditable(false);
      combo->setFocusPolicy(Qt::StrongFocus);
      QObject::connect(combo, &QComboBox::activated, combo, [combo](int) { PostNotify(HandleOf(combo), CBN_SELCHANGE); });
      w = combo;
      break;
    }
    case ControlKind::Edit: {
      auto* edit = new QLineEdit(parent);
      edit->setFrame(st & WS_BORDER);
      if (st & ES_RIGHT) edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      edit->setMaxLength(30000);
      QObject::connect(edit, &QLineEdit::textChanged, edit, [edit](const QString&) { PostNotify(HandleOf(edit), EN_CHANGE); });
      w = edit;
      break;
    }
    case ControlKind::PushButton: {
      auto* button = new QPushButton(parent);
      button->setAutoDefault(false);
      button->setDefault(st & BS_DEFPUSHBUTTON);
      button->setFocusPolicy(Qt::StrongFocus);
      QObject::connect(button, &QPushButton::clicked, button, [button] { PostNotify(HandleOf(button), BN_CLICKED); });
      w = button;
      break;
    }
    case ControlKind::CheckBox: {
      auto* box = new CheckBox(parent);
      QObject::connect(box, &QCheckBox::clicked, box, [box] { PostNotify(HandleOf(box), BN_CLICKED); });
      w = box;
      break;
    }
    case ControlKind::RadioButton: {
      auto* radio = new RadioButton(parent);
      radio->setAutoExclusive(false);
      QObject::connect(radio, &QRadioButton::clicked, radio, [radio] { PostNotify(HandleOf(radio), BN_CLICKED); });
      w = radio;
      break;
    }
    case ControlKind::Static: {
      auto* label = new QLabel(parent);
      label->setTextFormat(Qt::RichText);
      label->setWordWrap(true);
      Qt::Alignment a = Qt::AlignTop;
      a |= st & SS_CENTER ? Qt::AlignHCenter : st & SS_RIGHT ? Qt::AlignRight : Qt::AlignLeft;
      label->setAlignment(a);
      w = label;
      break;
    }
    case ControlKind::GroupBox:
      w = new QGroupBox(parent);
      break;
    case ControlKind::ShadedPanel: {
      auto* panel = new QFrame(parent);
      panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
      QPalette pal = panel->palette();
      pal.setColor(QPalette::Window, kFaceColor);
      panel->setPalette(pal);
      panel->setAutoFillBackground(true);
      w = panel;
      break;
    }
    case ControlKind::Frame: {
      auto* frame = new QFrame(parent);
      frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
      w = frame;
      break;
    }
    case ControlKind::HLine:
    case ControlKind::VLine: {
      auto* line = new QFrame(parent);
      line->setFrameStyle((ct.kind == ControlKind::HLine ? QFrame::HLine : QFrame::VLine) | QFrame::Sunken);
      w = line;
      break;
    }
  }
  w->setProperty("vantu_hwnd", QVariant::fromValue<void*>(h));
  h->widget = w;
  h->client = w;
  const bool decoration = ct.kind == ControlKind::GroupBox || ct.kind == ControlKind::ShadedPanel ||
                          ct.kind == ControlKind::Frame || ct.kind == ControlKind::HLine ||
                          ct.kind == ControlKind::VLine || ct.kind == ControlKind::Static;
  if (decoration) {
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    w->setFocusPolicy(Qt::NoFocus);
  }
  auto px = [window](int du, double unit) { return static_cast<int>(du * unit + 0.5); };
  w->setGeometry(px(ct.x, window->unitX), px(ct.y, window->unitY), px(ct.cx, window->unitX), px(ct.cy, window->unitY));
  if (ct.kind == ControlKind::ComboBox) w->resize(w->width(), w->sizeHint().height());
  if (ct.kind == ControlKind::ListBox) {
    w->setProperty("vantu_full_height", w->height());
    FitIntegralHeight(h);
  }
  if (ct.text) ApplyControlText(h, ct.text);
  if (st & WS_DISABLED) w->setEnabled(false);
  return w;
}

LRESULT ControlProc(HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg != WM_KEYDOWN) return 0;
  if (wParam == VK_F4 && (lParam & 1)) {
    SendMessage(TopLevelOf(h), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
  }
  if (wParam == VK_TAB) return 0;  // moving the focus is the window's business
  ReplayKey(h, wParam, lParam);
  return 0;
}

}  // namespace platform_internal

// ---- Helpers on controls -----------------------------------------------------

namespace {

ListBoxView* List(HWND h) { return Live(h) && h->kind == ControlKind::ListBox && h->isControl ? static_cast<ListBoxView*>(h->widget) : nullptr; }
QComboBox* Combo(HWND h) { return Live(h) && h->kind == ControlKind::ComboBox && h->isControl ? static_cast<QComboBox*>(h->widget) : nullptr; }

}  // namespace

int ListBox_AddString(HWND lb, const std::string& text) {
  ListBoxView* list = List(lb);
  if (!list) return -1;
  list->addRow(QString::fromStdString(text));
  return list->count() - 1;
}

void ListBox_AddStrings(HWND lb, const std::vector<std::string>& texts) {
  ListBoxView* list = List(lb);
  if (!list) return;
  std::vector<QString> rows;
  rows.reserve(texts.size());
  for (const std::string& text : texts) rows.push_back(QString::fromStdString(text));
  list->addRows(std::move(rows));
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
    lb->tabStops.assign(stopsInDialogUnits.begin(), stopsInDialogUnits.end());
    list->relayout();
  }
}

void ListBox_UseVariablePitchFont(HWND lb) {
  if (ListBoxView* list = List(lb)) {
    list->setFont(TemplateFont("MS Sans Serif", 8));
    // Ten vertical dialog units of the list's window, so the rows keep the
    // spacing the layout was drawn for and the whole-row list ends above
    // whatever sits below it.
    lb->minRowHeight = static_cast<int>(10 * lb->parent->unitY + 0.5);
    FitIntegralHeight(lb);
  }
}

int ComboBox_AddString(HWND cb, const std::string& text) {
  QComboBox* combo = Combo(cb);
  if (!combo) return -1;
  combo->addItem(QString::fromStdString(text));
  return combo->count() - 1;
}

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
  if (QComboBox* combo = Combo(cb)) combo->setCurrentIndex(index >= 0 && index < combo->count() ? index : -1);
}

std::string ComboBox_GetLBText(HWND cb, int index) {
  QComboBox* combo = Combo(cb);
  if (!combo || index < 0 || index >= combo->count()) return {};
  return combo->itemText(index).toStdString();
}

int ComboBox_GetCount(HWND cb) {
  QComboBox* combo = Combo(cb);
  return combo ? combo->count() : 0;
}

void Edit_LimitText(HWND edit, int maxChars) {
  if (Live(edit) && edit->kind == ControlKind::Edit && edit->isControl)
    static_cast<QLineEdit*>(edit->widget)->setMaxLength(maxChars > 0 ? maxChars : 30000);
}

void Button_SetPressedLook(HWND button, bool pressed) {
  if (!Live(button) || button->kind != ControlKind::PushButton || !button->isControl) return;
  auto* b = static_cast<QPushButton*>(button->widget);
  b->setDown(pressed);
  b->repaint();
  // Let the window system show it now: a blocking wait may follow.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
